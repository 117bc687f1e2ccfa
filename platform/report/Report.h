#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/report/Band.h"
#include "platform/report/Document.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Printer.h"

class QWidget;

namespace report
{

// What came of one output of a report: the printing facts that holders act upon.
struct PrintOutcome {
    bool aborted = false; // a handler stopped the run (Report::abort)
    bool dialogShown = false; // the print dialog was shown
    bool dialogCancelled = false; // ... and cancelled: nothing printed
    bool jobSent = false; // a job reached the printer
    bool completed = false; // printing completed
    int pageCount = 0; // pages of the report (laid out)
    int pagesPrinted = 0; // pages sent to the printer
};

enum class Device { Screen, Printer };

// A band report, defined in code.
//
//   report::Report r("ppReportListe");
//   r.page.orientation = report::Orientation::Landscape;
//   r.setPipeline(&pipeline);
//   auto& header = r.pageHeader(20);
//   header.addLabel("pplblTitre", {60, 2, 90, 6}, "LISTE DES ENTREES").font.bold = true;
//   header.addSystemValue("ppPage", {180, 2, 15, 4}, report::SystemValue::Kind::PageNumber);
//   auto& g = r.addGroup("grpFou", "FOU_LIBELLE");
//   g.footer().height = 6;
//   g.footer().addDBCalc("ppsomTTC", {150, 1, 25, 4}, "TOTAL", report::DBCalc::Kind::Sum, &g);
//   auto& d = r.detail(5);
//   d.addDBText("ppDBTxtLib", {0, 0, 60, 4}, "ART_LIBELLE");
//   d.beforePrint = [&] { ... };
//   r.preview();           // or r.print(), r.exportPdf(path), r.renderText()
//
// Layout runs the handlers: report beforePrint, then for every page its header, the
// title on the first page, group headers, detail bands, group footers, the summary, and
// every page's footer. Pages are laid out once per output and replayed by it; with
// twoPass the layout runs twice so that handlers can read pageCount() of the first pass.
// Handlers must therefore give the same result when run again.
class Report
{
public:
    explicit Report(const QString& name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }
    QString caption; // title of the preview window and of the print job
    PageSetup page;

    void setPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }
    Pipeline* pipeline() const { return pipeline_; }

    // The bands, made on first call (height in mm).
    Band& title(double height = 0);
    Band& pageHeader(double height = 0);
    Band& detail(double height = 0);
    Band& summary(double height = 0);
    Band& pageFooter(double height = 0);
    Band* band(BandType type) const; // title, page header, detail, summary, page footer
    // Groups nest in the order they are added, the first outermost.
    Group& addGroup(const QString& name, const QString& keyField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    // Every item of every band, and one by name (throws std::logic_error when missing or
    // of another type).
    std::vector<Item*> items() const;
    Item* findItem(const QString& name) const;
    template <class T> T& item(const QString& name) const
    {
        auto* t = dynamic_cast<T*>(findItem(name));
        if (!t)
            throw std::logic_error(
                ("report " + name_ + " has no item " + name + " of that kind").toStdString());
        return *t;
    }

    bool twoPass = false;
    bool showPrintDialog = true;
    PrinterSetup printerSetup; // updated by the print dialog; carried to the next report

    // Handlers of the report.
    std::function<void()> beforePrint; // before each layout
    std::function<void()> afterPrint; // after printing, or when the preview closes
    std::function<void()> printJobSent; // a job reached the printer
    std::function<void()> printingComplete; // printing completed

    // While laying out: the number printed on the current page and its rank in the document.
    int pageNumber() const { return pageNumber_; }
    int absolutePageNumber() const { return absolutePage_; }
    // The pages of the last layout; while laying out, those of the previous pass (0 in the
    // first pass).
    int pageCount() const { return pageCount_; }
    // Stops the layout from a handler: nothing is printed or shown.
    void abort() { aborted_ = true; }
    bool aborted() const { return aborted_; }

    // Lays the pages out (runs the handlers). An aborted run gives no pages.
    Document layout();
    // Outputs. Each lays the pages out anew.
    PrintOutcome print(QWidget* parent = nullptr); // print dialog unless showPrintDialog is false
    PrintOutcome preview(QWidget* parent = nullptr); // modal preview, from which one may print
    PrintOutcome run(Device device, QWidget* parent = nullptr);
    // Writes a PDF file without any dialog; false when the file cannot be written.
    bool exportPdf(const QString& path);
    // The text rendering of the pages: one line per item with its band, place and text.
    QString renderText();

    // The facts of the last output.
    const PrintOutcome& lastOutcome() const { return outcome_; }

    // Used by the preview: prints pages already laid out.
    PrintOutcome printDocument(const Document& document, bool showDialog, QWidget* parent);

private:
    friend class Engine;
    void noteFileWritten();
    Band& makeBand(
        std::unique_ptr<Band>& slot, BandType type, const char* defaultName, double height);

    QString name_;
    Pipeline* pipeline_ = nullptr;
    std::unique_ptr<Band> title_, pageHeader_, detail_, summary_, pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    int pageNumber_ = 0;
    int absolutePage_ = 0;
    int pageCount_ = 0;
    bool aborted_ = false;
    bool running_ = false;
    PrintOutcome outcome_;
};

} // namespace report
