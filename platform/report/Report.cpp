/*
 * Holds a report's definition and takes it through its outputs. Each output first has the engine
 * lay out the pages, then hands the finished document to a printer, the preview, a PDF file or the
 * text rendering. The page counters, the abort flag and the outcome are shared between these
 * steps: handlers may abort during layout, and the outputs test the flag before they send or show
 * anything. The printer setup is carried over too, with its count of files written.
 */
#include "platform/report/Report.h"

#include "platform/report/Engine.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Preview.h"
#include "platform/report/TextOutput.h"

namespace report
{

namespace
{

// Marks a report as laying out or printing, so that a handler cannot start it again.
class Running
{
public:
    explicit Running(bool& flag)
        : flag_(flag)
    {
        // When this throws, the destructor does not run, so the flag set by the outer run stays
        // set.
        if (flag_)
            throw std::logic_error("a report cannot be run from its own handlers");
        flag_ = true;
    }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

void call(const std::function<void()>& handler)
{
    // Calling an empty std::function would throw, so a handler that was not set is skipped.
    if (handler)
        handler();
}

} // namespace

Report::Report(const QString& name)
    : name_(name)
{
}

Report::~Report() = default;

Band& Report::makeBand(
    std::unique_ptr<Band>& slot, BandType type, const char* defaultName, double height)
{
    // A later call returns the same band, and changes its height only when given one above 0;
    // calling detail() alone thus leaves it as it was.
    if (!slot)
        slot = std::make_unique<Band>(*this, type, QString::fromLatin1(defaultName), height);
    else if (height > 0)
        slot->height = height;
    return *slot;
}

Band& Report::title(double height)
{
    return makeBand(title_, BandType::Title, "Title", height);
}
Band& Report::pageHeader(double height)
{
    return makeBand(pageHeader_, BandType::PageHeader, "PageHeader", height);
}
Band& Report::detail(double height)
{
    return makeBand(detail_, BandType::Detail, "Detail", height);
}
Band& Report::summary(double height)
{
    return makeBand(summary_, BandType::Summary, "Summary", height);
}
Band& Report::pageFooter(double height)
{
    return makeBand(pageFooter_, BandType::PageFooter, "PageFooter", height);
}

Band* Report::band(BandType type) const
{
    switch (type) {
    case BandType::Title:
        return title_.get();
    case BandType::PageHeader:
        return pageHeader_.get();
    case BandType::Detail:
        return detail_.get();
    case BandType::Summary:
        return summary_.get();
    case BandType::PageFooter:
        return pageFooter_.get();
    // Group bands belong to their Group and there may be several of each, so a type alone cannot
    // name one and the answer is null.
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        break;
    }
    return nullptr;
}

Group& Report::addGroup(const QString& name, const QString& keyField)
{
    groups_.push_back(std::make_unique<Group>(*this, name, keyField));
    return *groups_.back();
}

std::vector<Item*> Report::items() const
{
    std::vector<Item*> out;
    auto collect = [&out](Band* b) {
        if (b)
            for (auto& i : b->items())
                out.push_back(i.get());
    };
    // Items come in the order of the bands on paper: group headers from the outermost inwards,
    // then the detail, then group footers from the innermost outwards. With groups A and B that is
    // A, B, detail, B, A.
    collect(title_.get());
    collect(pageHeader_.get());
    for (auto& g : groups_)
        collect(&g->header());
    collect(detail_.get());
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it)
        collect(&(*it)->footer());
    collect(summary_.get());
    collect(pageFooter_.get());
    return out;
}

Item* Report::findItem(const QString& name) const
{
    // When two items share a name, the first in the order of items() is found.
    for (Item* i : items())
        if (i->name() == name)
            return i;
    return nullptr;
}

Document Report::layout()
{
    // The mark covers the layout alone and is cleared even when a handler throws. The handlers
    // that print calls afterwards run without it.
    Running running(running_);
    // Cleared for each layout, so an earlier abort does not stop this one.
    aborted_ = false;
    pageCount_ = 0;
    const int passes = twoPass ? 2 : 1;
    Document doc;
    for (int pass = 0; pass < passes; ++pass) {
        try {
            doc = Engine(*this).run();
        } catch (const Engine::Aborted&) {
            // An abort in either pass drops the pages, including those of a finished first pass,
            // and sets the counters back to 0.
            pageCount_ = 0;
            pageNumber_ = absolutePage_ = 0;
            return Document {};
        }
        // Set after each pass, so that handlers in a second pass read the total of the first.
        pageCount_ = doc.pageCount();
    }
    return doc;
}

PrintOutcome Report::print(QWidget* parent)
{
    outcome_ = {};
    PrintJob job { name_, caption.isEmpty() ? name_ : caption, printerSetup, 1, 0 };
    if (showPrintDialog) {
        outcome_.dialogShown = true;
        job.setup = dialogProposal(printerSetup, job.title);
        // The page count is passed as 0 because the layout comes after the dialog; cancelling then
        // runs no layout and no handler.
        auto settled = printer().printDialog(job, 0, parent);
        if (!settled) {
            outcome_.dialogCancelled = true;
            return outcome_;
        }
        job = *settled;
        // Kept even if the layout is aborted or the job fails later, so the next report starts
        // from the user's choice.
        printerSetup = job.setup;
    }
    const Document doc = layout();
    outcome_.pageCount = doc.pageCount();
    if (aborted_) {
        outcome_.aborted = true;
        return outcome_;
    }
    const bool sent = printer().print(doc, job);
    if (sent) {
        const int last = job.toPage > 0 ? std::min(job.toPage, doc.pageCount()) : doc.pageCount();
        outcome_.jobSent = outcome_.completed = true;
        // For 5 pages and a range of 2 to 9, last is 5 and the count is 5 - 2 + 1 = 4. A range
        // that starts past the end counts 0.
        outcome_.pagesPrinted = std::max(0, last - std::max(1, job.fromPage) + 1);
        // Done before the handlers, so that one which copies printerSetup to the next report
        // passes on the raised file count.
        noteFileWritten();
        call(printJobSent);
        call(printingComplete);
    }
    // Called whether or not the job was sent, but not after a cancelled dialog or an aborted
    // layout, which return earlier.
    call(afterPrint);
    return outcome_;
}

PrintOutcome Report::printDocument(const Document& document, bool showDialog, QWidget* parent)
{
    // outcome_ is not reset here, as it belongs to the preview that is open and already holds its
    // page count.
    PrintJob job { name_, document.title, printerSetup, 1, 0 };
    if (showDialog) {
        outcome_.dialogShown = true;
        job.setup = dialogProposal(printerSetup, job.title);
        auto settled = printer().printDialog(job, document.pageCount(), parent);
        if (!settled) {
            outcome_.dialogCancelled = true;
            return outcome_;
        }
        job = *settled;
        printerSetup = job.setup;
    }
    if (printer().print(document, job)) {
        const int last
            = job.toPage > 0 ? std::min(job.toPage, document.pageCount()) : document.pageCount();
        outcome_.jobSent = outcome_.completed = true;
        // Adds up, since the user may print several times from one preview: 3 pages and then 2
        // give 5. afterPrint is left to preview, which calls it once on closing.
        outcome_.pagesPrinted += std::max(0, last - std::max(1, job.fromPage) + 1);
        noteFileWritten();
        call(printJobSent);
        call(printingComplete);
    }
    return outcome_;
}

void Report::noteFileWritten()
{
    // The next report printed on this setup writes a file of its own, and no print dialog of
    // this run proposes this one again.
    if (!printerSetup.outputFile.isEmpty()) {
        // The name depends on filesWritten, so it must be noted before the count goes up;
        // otherwise the first file would be noted as "name-2.pdf".
        report::noteFileWritten(outputFileOf(printerSetup));
        ++printerSetup.filesWritten;
    }
}

PrintOutcome Report::preview(QWidget* parent)
{
    outcome_ = {};
    const Document doc = layout();
    outcome_.pageCount = doc.pageCount();
    if (aborted_) {
        outcome_.aborted = true;
        return outcome_;
    }
    // The call blocks until the preview closes, which keeps doc alive for the dialog and lets the
    // returned outcome include what was printed from it.
    showPreview(*this, doc, parent);
    call(afterPrint);
    return outcome_;
}

PrintOutcome Report::run(Device device, QWidget* parent)
{
    return device == Device::Screen ? preview(parent) : print(parent);
}

bool Report::exportPdf(const QString& path)
{
    prepareForManyPages();
    outcome_ = {};
    const Document doc = layout();
    outcome_.pageCount = doc.pageCount();
    if (aborted_) {
        outcome_.aborted = true;
        return false;
    }
    // Does not use printerSetup, and calls none of printJobSent, printingComplete and afterPrint.
    return writePdf(doc, path);
}

QString Report::renderText()
{
    outcome_ = {};
    const Document doc = layout();
    outcome_.pageCount = doc.pageCount();
    // An aborted run is not an early return here: the text is that of a document without pages,
    // and the outcome tells the two cases apart.
    outcome_.aborted = aborted_;
    return report::renderText(doc);
}

} // namespace report
