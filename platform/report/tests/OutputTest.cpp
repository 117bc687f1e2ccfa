/*
 * Checks what happens to a report once it is laid out: printing, preview, PDF export and files
 * written through the system printer. The fixture installs a recording printer and notes the
 * report's handlers in a trace, so a test can compare the outcome, the jobs received and the order
 * of the handlers. Dialogs are modal and block the call that opens them; a test therefore scripts
 * its answers first and then calls print() or preview(). Tests of real files install a system
 * printer over the recording one and read the PDFs back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>

#include "platform/forms/testing/ModalScript.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/Report.h"
#include "platform/report/SystemPrinter.h"
#include "platform/report/testing/ReportTesting.h"

using namespace report;

namespace
{

// A two-page report that records its handlers.
class OutputTest : public ::testing::Test
{
protected:
    // Ten rows of 10 mm with 70 mm under the header give pages of 7 and 3 rows, which is where the
    // page count of 2 in the tests comes from. Amounts are multiples of 1000.5, so they show both
    // the thousands separator and the decimals.
    OutputTest()
    {
        r.caption = QStringLiteral("Edition test");
        r.page.paperHeight = 100;
        r.page.margins = Margins { 10, 10, 10, 10 };
        r.setPipeline(&rows);
        for (int i = 1; i <= 10; ++i)
            rows.addRow({ QStringLiteral("Pâté n°%1").arg(i), db::Value(i * 1000.5) });
        auto& header = r.pageHeader(10);
        header.addLabel("lblPage", { 150, 0, 10, 4 }, "Page");
        header.addSystemValue("sysPage", { 162, 0, 10, 4 }, SystemValue::Kind::PageNumber);
        auto& detail = r.detail(10);
        detail.addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
        detail.addDBText("txtMontant", { 100, 0, 30, 4 }, "MONTANT").displayFormat
            = "#,0.00;-#,0.00";
        // These handlers only note their name, so the trace tells which of them ran and in which
        // order.
        r.beforePrint = [this] { trace << "beforePrint"; };
        r.printJobSent = [this] { trace << "printJobSent"; };
        r.printingComplete = [this] { trace << "printingComplete"; };
        r.afterPrint = [this] { trace << "afterPrint"; };
    }

    // Declaration order matters: the report points to rows, and usePrinter is built on printer.
    // Reverse destruction then releases each user before the object it refers to.
    MemoryPipeline rows { QStringLiteral("rows"), { "ART", "MONTANT" } };
    Report r { QStringLiteral("ppReportTest") };
    QStringList trace;
    RecordingPrinter printer;
    UsePrinter usePrinter { printer };
};

// The answers given to the recording printer, with the outcome and the handler trace they must
// lead to.
struct PrintCase {
    const char* name;
    bool showDialog;
    bool cancelDialog;
    bool failJob;
    PrintOutcome expected;
    QStringList trace;
};

class PrintFacts : public OutputTest, public ::testing::WithParamInterface<PrintCase>
{
};

TEST_P(PrintFacts, ThePrinterReportsWhatBecameOfTheJob)
{
    const PrintCase& c = GetParam();
    r.showPrintDialog = c.showDialog;
    if (c.cancelDialog)
        printer.cancelNextDialog();
    if (c.failJob)
        printer.failNextJob();

    // Answers and failures are set on the printer beforehand, because print() runs from the dialog
    // to the end of the job in one call.
    const PrintOutcome o = r.print();

    EXPECT_EQ(o.dialogShown, c.expected.dialogShown);
    EXPECT_EQ(o.dialogCancelled, c.expected.dialogCancelled);
    EXPECT_EQ(o.jobSent, c.expected.jobSent);
    EXPECT_EQ(o.completed, c.expected.completed);
    EXPECT_EQ(o.pageCount, c.expected.pageCount);
    EXPECT_EQ(o.pagesPrinted, c.expected.pagesPrinted);
    EXPECT_EQ(trace, c.trace);
    // A cancelled dialog is recorded like an accepted one, while a failed job is not recorded at
    // all. The job count is fatal because the first job is read next.
    EXPECT_EQ(printer.dialogs().size(), c.showDialog ? 1u : 0u);
    ASSERT_EQ(printer.jobs().size(), c.expected.jobSent ? 1u : 0u);
    if (o.jobSent) {
        EXPECT_EQ(printer.jobs()[0].pageNumbers, (std::vector<int> { 1, 2 }));
        // The tenth row is on page 2, so finding it shows that the job holds the last page too.
        EXPECT_TRUE(printer.jobs()[0].text.contains("\"Pâté n°10\""));
        EXPECT_EQ(printer.jobs()[0].job.title, "Edition test");
    }
}

// A cancelled dialog gives a page count of 0 and an empty trace: the dialog comes before the
// layout. When the printer fails, the two pages were laid out but none printed, and afterPrint
// still runs without the two handlers that announce a sent and a completed job.
INSTANTIATE_TEST_SUITE_P(Cases, PrintFacts,
    ::testing::Values(
        PrintCase { "DialogAccepted", true, false, false, { false, true, false, true, true, 2, 2 },
            { "beforePrint", "printJobSent", "printingComplete", "afterPrint" } },
        // Cancelling the dialog prints nothing and runs no handler at all.
        PrintCase {
            "DialogCancelled", true, true, false, { false, true, true, false, false, 0, 0 }, {} },
        PrintCase { "WithoutDialog", false, false, false, { false, false, false, true, true, 2, 2 },
            { "beforePrint", "printJobSent", "printingComplete", "afterPrint" } },
        PrintCase { "PrinterFails", true, false, true, { false, true, false, false, false, 2, 0 },
            { "beforePrint", "afterPrint" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputTest, ThePrinterSetupChosenForOneReportCarriesToTheNextWithoutDialog)
{
    const PrinterSetup chosen { QStringLiteral("Economat"), 2, true, {}, 0 };
    // The answer restricts the job to pages 2 to 2, so a single page is printed out of the two
    // laid out.
    printer.answerDialog({ true, chosen, 2, 2 });
    const PrintOutcome first = r.print();
    // print() writes the accepted setup back into the report, which is what lets the caller hand
    // it on.
    EXPECT_EQ(r.printerSetup, chosen);
    EXPECT_EQ(first.pagesPrinted, 1);
    EXPECT_EQ(printer.jobs().at(0).pageNumbers, (std::vector<int> { 2 }));

    Report next(QStringLiteral("ppReportSuite"));
    next.detail(10).addLabel("lblX", { 0, 0, 10, 4 }, "x");
    // The setup does not travel by itself: the caller copies it and turns the dialog off for the
    // following report. The dialog count stays at 1.
    next.printerSetup = r.printerSetup;
    next.showPrintDialog = false;
    EXPECT_TRUE(next.print().completed);
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_EQ(printer.jobs()[1].job.setup, chosen);
    EXPECT_EQ(printer.jobs()[1].job.reportName, "ppReportSuite");
    EXPECT_EQ(printer.dialogs().size(), 1u);
}

TEST_F(OutputTest, AnAbortedReportPrintsNothing)
{
    r.detail().beforePrint = [this] { r.abort(); };
    const PrintOutcome o = r.print();
    EXPECT_TRUE(o.aborted);
    EXPECT_FALSE(o.jobSent);
    EXPECT_TRUE(printer.jobs().empty());
    // An abort during the layout ends the run before the job, and afterPrint does not run either,
    // unlike after a failed job.
    EXPECT_EQ(trace, (QStringList { "beforePrint" }));
}

TEST_F(OutputTest, APreviewClosedWithoutPrintingPrintsNothing)
{
    forms::ModalScript script;
    // The script is registered first because preview() returns only once the dialog is closed; the
    // lambda runs while the dialog is open and has to close it.
    script.dialog("PreviewDialog", [](QDialog& d) {
        auto* page = d.findChild<QLabel*>("lblPage");
        EXPECT_EQ(page->text(), "Page 1 / 2");
        d.findChild<QPushButton*>("btnNext")->click();
        EXPECT_EQ(page->text(), "Page 2 / 2");
        // On the last page there is nowhere further to go, so the button is disabled.
        EXPECT_FALSE(d.findChild<QPushButton*>("btnNext")->isEnabled());
        d.findChild<QPushButton*>("btnClose")->click();
    });
    const PrintOutcome o = r.preview();
    EXPECT_FALSE(o.jobSent);
    EXPECT_FALSE(o.completed);
    EXPECT_EQ(o.pageCount, 2);
    EXPECT_TRUE(printer.jobs().empty());
    // Opening a preview lays the report out, so beforePrint and afterPrint run even though nothing
    // was printed.
    EXPECT_EQ(trace, (QStringList { "beforePrint", "afterPrint" }));
}

// The page as shown, and the room the preview gives it.
struct Shown {
    QSize page;
    QSize room;
};

// Reads the sizes from the widgets at the time of the call, so it has to be called again after
// each zoom.
Shown shown(QDialog& d)
{
    return { d.findChild<QLabel*>("pageCanvas")->pixmap().size(),
        d.findChild<QScrollArea*>()->viewport()->size() };
}

// The preview covers the area, give or take its frame.
void expectOver(const QDialog& d, const QRect& area)
{
    // Positions and sizes are in pixels, each allowed to be off by 4.
    EXPECT_NEAR(d.x(), area.x(), 4);
    EXPECT_NEAR(d.y(), area.y(), 4);
    EXPECT_NEAR(d.width(), area.width(), 4);
    EXPECT_NEAR(d.height(), area.height(), 4);
}

TEST_F(OutputTest, ThePreviewOpensOverTheScreenWithAWholePageAndEachZoomChangesTheScale)
{
    // The fixture's short paper is replaced by A4 height, on which the expected ratio of 210 to
    // 297 depends.
    r.page.paperHeight = 297;
    forms::ModalScript script;
    script.dialog("PreviewDialog", [](QDialog& d) {
        expectOver(d, QGuiApplication::primaryScreen()->availableGeometry());
        // A whole A4 page, as high as the preview allows.
        const Shown whole = shown(d);
        EXPECT_LE(whole.page.height(), whole.room.height());
        // The page must fit and also nearly fill the height; a tiny page would pass the check
        // above alone.
        EXPECT_GE(whole.page.height(), whole.room.height() - 10);
        EXPECT_LE(whole.page.width(), whole.room.width());
        EXPECT_NEAR(double(whole.page.width()) / whole.page.height(), 210.0 / 297.0, 0.01);

        d.findChild<QPushButton*>("btnZoom100")->click();
        // Actual size turns 210 mm into pixels at 25.4 mm per inch: on a screen of 96 dpi, 210 *
        // 96 / 25.4 gives 793.
        const int actual = int(210 * d.logicalDpiX() / 25.4);
        EXPECT_NEAR(shown(d).page.width(), actual, 1);
        d.findChild<QPushButton*>("btnPageWidth")->click();
        // The page is 8 pixels narrower than the viewport, give or take one.
        EXPECT_NEAR(shown(d).page.width(), shown(d).room.width() - 8, 1);
        EXPECT_GT(shown(d).page.height(), shown(d).room.height()); // scrolls down the page
        d.findChild<QPushButton*>("btnWholePage")->click();
        // Back to exactly the first size: each zoom is computed from the page and the room, not
        // from the zoom before it.
        EXPECT_EQ(shown(d).page, whole.page);
        d.findChild<QPushButton*>("btnClose")->click();
    });
    r.preview();
}

TEST_F(OutputTest, ThePreviewOpensOverTheMainWindowsWorkArea)
{
    r.page.paperHeight = 297;
    QMainWindow main;
    main.setGeometry(40, 50, 640, 480);
    main.show();
    forms::ModalScript script;
    script.dialog("PreviewDialog", [&](QDialog& d) {
        // mapToGlobal gives the corner of the window's inside, so the preview is expected over the
        // contents and not over the title bar.
        expectOver(d, QRect(main.mapToGlobal(QPoint(0, 0)), main.size()));
        const Shown whole = shown(d);
        EXPECT_GE(whole.page.height(), whole.room.height() - 10);
        d.findChild<QPushButton*>("btnClose")->click();
    });
    r.preview(&main);
}

TEST_F(OutputTest, PrintingFromThePreviewSendsThePagesAlreadyLaidOut)
{
    forms::ModalScript script;
    script.dialog("PreviewDialog", [](QDialog& d) {
        d.findChild<QPushButton*>("btnPrint")->click();
        d.findChild<QPushButton*>("btnClose")->click();
    });
    const PrintOutcome o = r.preview();
    EXPECT_TRUE(o.dialogShown);
    EXPECT_TRUE(o.jobSent);
    EXPECT_TRUE(o.completed);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(printer.jobs()[0].pageNumbers, (std::vector<int> { 1, 2 }));
    // The pages exist before this dialog opens, so it is told their number.
    EXPECT_EQ(printer.dialogs().at(0).pageCount, 2);
    // A single beforePrint in the trace shows that printing did not lay the report out again.
    EXPECT_EQ(
        trace, (QStringList { "beforePrint", "printJobSent", "printingComplete", "afterPrint" }));
}

TEST_F(OutputTest, CancellingThePrintDialogOfThePreviewLeavesPrintingUndone)
{
    printer.cancelNextDialog();
    forms::ModalScript script;
    script.dialog("PreviewDialog", [](QDialog& d) {
        d.findChild<QPushButton*>("btnPrint")->click();
        // Cancelling the print dialog returns to the preview, which stays open and has to be
        // closed on its own.
        d.findChild<QPushButton*>("btnClose")->click();
    });
    const PrintOutcome o = r.preview();
    EXPECT_TRUE(o.dialogCancelled);
    EXPECT_FALSE(o.completed);
    EXPECT_TRUE(printer.jobs().empty());
    // Unlike a dialog cancelled in print(), the layout has already run here, so both handlers are
    // in the trace.
    EXPECT_EQ(trace, (QStringList { "beforePrint", "afterPrint" }));
}

TEST_F(OutputTest, ThePdfFileHoldsTheTextsInFrenchFormatWithTheirAccents)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    EXPECT_TRUE(r.exportPdf(path));
    // An export runs the layout handler but none of those that follow a printing, afterPrint
    // included.
    EXPECT_TRUE(trace == QStringList { "beforePrint" })
        << trace.join(',').toStdString(); // no printing facts
    EXPECT_TRUE(printer.jobs().empty());
    const QStringList pages = report_testing::pdfPages(path);
    ASSERT_GE(pages.size(), 2);
    // The space after the 1 tells this row from the tenth. The amounts are searched with plain
    // spaces because pdfPages folds the no-break ones.
    EXPECT_TRUE(pages[0].contains("Pâté n°1 ")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("1 000,50"));
    EXPECT_TRUE(pages[1].contains("Pâté n°10"));
    EXPECT_TRUE(pages[1].contains("10 005,00"));
    EXPECT_TRUE(pages[1].contains("Page 2")) << pages[1].toStdString();
}

TEST_F(OutputTest, APdfThatCannotBeWrittenIsReported)
{
    // A path that cannot be written gives false, which the caller has to test.
    EXPECT_FALSE(r.exportPdf(QStringLiteral("/nonexistent-folder/liste.pdf")));
}

TEST(SystemPrinter, ThePrintDialogRunsThroughTheModalSeamAndOffersAFile)
{
    SystemPrinter printer;
    const PrintJob job { QStringLiteral("ppReportTest"), QStringLiteral("Edition test"), {}, 1, 0 };
    forms::ModalScript script;
    // The answers are used in the order they are scripted: the first call meets the rejection and
    // returns no job, the second is accepted and returns one.
    script
        .dialog("PrintDialog",
            [](QDialog& d) {
                auto* dialog = qobject_cast<QPrintDialog*>(&d);
                ASSERT_NE(dialog, nullptr);
                EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
                // The upper page limit of the dialog comes from the page count passed to
                // printDialog.
                EXPECT_EQ(dialog->maxPage(), 3);
                d.reject();
            })
        .dialog("PrintDialog", [](QDialog& d) { d.accept(); });
    EXPECT_FALSE(printer.printDialog(job, 3, nullptr).has_value());
    const auto accepted = printer.printDialog(job, 3, nullptr);
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(accepted->reportName, "ppReportTest");
    EXPECT_GE(accepted->setup.copies, 1);
}

TEST(SystemPrinter, EachJobOfASeriesPrintedToAFileHasAFileOfItsOwn)
{
    struct Case {
        const char* file;
        int written;
        const char* expected;
    };
    // The suffix is the number of files written plus one, and the first file keeps its plain name.
    // It goes before the last extension only, so fcj.du.jour.pdf becomes fcj.du.jour-2.pdf, and a
    // dot in a folder name such as v1.2 is not taken for an extension. Without a file the result
    // stays empty, whatever the count.
    const Case cases[] = {
        { "", 0, "" },
        { "", 2, "" },
        { "/tmp/fcj.pdf", 0, "/tmp/fcj.pdf" },
        { "/tmp/fcj.pdf", 1, "/tmp/fcj-2.pdf" },
        { "/tmp/fcj.pdf", 2, "/tmp/fcj-3.pdf" },
        { "/tmp/v1.2/fcj", 1, "/tmp/v1.2/fcj-2" },
        { "/tmp/fcj.du.jour.pdf", 1, "/tmp/fcj.du.jour-2.pdf" },
    };
    for (const Case& c : cases) {
        PrinterSetup setup;
        setup.outputFile = QString::fromUtf8(c.file);
        setup.filesWritten = c.written;
        EXPECT_EQ(outputFileOf(setup), QString::fromUtf8(c.expected)) << c.file << c.written;
    }
}

TEST_F(OutputTest, PrintedToAFileASeriesWritesEachReportBesideTheFirstAndNeverOverIt)
{
    SystemPrinter system;
    // Takes the place of the fixture's recording printer until the end of this test, so real files
    // are written.
    UsePrinter useSystem { system };
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("liste.pdf"));
    forms::ModalScript script;
    script.dialog("PrintDialog", [&](QDialog& d) {
        // Without a printer on the machine the file is the only choice; pick it anyway.
        auto* printers = d.findChild<QComboBox*>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        // The file entry is the last of the list, after any real printers.
        printers->setCurrentIndex(printers->count() - 1);
        auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        file->setText(first);
        d.accept();
    });
    const PrintOutcome o = r.print();
    EXPECT_TRUE(o.completed);
    EXPECT_EQ(o.pagesPrinted, 2);
    // The setup keeps the name of the first file; later names are derived from it and from the
    // count of files written.
    EXPECT_EQ(r.printerSetup.outputFile, first);
    ASSERT_EQ(report_testing::pdfPages(first).size(), 2);
    EXPECT_TRUE(report_testing::pdfPages(first)[0].contains("Pâté n°1 "));

    // The next reports of the series follow without their dialog.
    const QByteArray firstBytes = [&] {
        // The bytes of the first file are kept to be compared at the end, when four more reports
        // have been printed.
        QFile f(first);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    PrinterSetup carried = r.printerSetup;
    for (const char* name : { "liste-2.pdf", "liste-3.pdf" }) {
        Report next { QStringLiteral("ppReportSuite") };
        next.setPipeline(&rows);
        next.detail(10).addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
        next.printerSetup = carried;
        next.showPrintDialog = false;
        EXPECT_TRUE(next.print().completed);
        // The setup has to be taken back after each print, since it carries the count. Handing on
        // the old copy would start again from the same number.
        carried = next.printerSetup;
        EXPECT_FALSE(report_testing::pdfPages(dir.filePath(QString::fromLatin1(name))).isEmpty())
            << name;
    }

    // A report with a print dialog of its own never proposes a file of the series, whether it
    // follows the series or starts again from its first file: confirming it replaces nothing.
    PrinterSetup fromFirst;
    // This setup knows the first file only, with no count of those that followed. Since liste-2 to
    // liste-4 are taken by then, the proposal must be liste-5.
    fromFirst.outputFile = first;
    for (const auto& [setup, name] :
        { std::pair { carried, "liste-4.pdf" }, std::pair { fromFirst, "liste-5.pdf" } }) {
        Report next { QStringLiteral("ppReportSuite") };
        next.setPipeline(&rows);
        next.detail(10).addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
        next.printerSetup = setup;
        QString proposed;
        script.dialog("PrintDialog", [&](QDialog& d) {
            auto* file = d.findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            // The proposal is read before accepting and left as it is, so the file written is the
            // one the dialog offered.
            proposed = file->text();
            d.accept();
        });
        EXPECT_TRUE(next.print().completed);
        EXPECT_EQ(proposed, dir.filePath(QString::fromLatin1(name)));
        EXPECT_FALSE(report_testing::pdfPages(dir.filePath(QString::fromLatin1(name))).isEmpty())
            << name;
    }
    QFile again(first);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Identical bytes show that none of the later reports wrote over the first file.
    EXPECT_EQ(again.readAll(), firstBytes);
    EXPECT_TRUE(script.done());
}

TEST_F(OutputTest, ADialogNeverProposesTheFileTheDialogOfAnEarlierReportWroteByItself)
{
    // Two reports of one title, neither handed the other's setup: the second dialog would
    // propose the file the first one wrote.
    r.caption = QStringLiteral("Feuille de correction du jour");
    const QString first = defaultPdfFile(r.caption);
    EXPECT_TRUE(first.endsWith(QStringLiteral("/Feuille de correction du jour.pdf")));
    PrinterSetup toFile;
    // The scripted answer accepts the very file the dialog would offer by default for this title.
    toFile.outputFile = first;
    printer.answerDialog({ true, toFile, 1, 0 });
    ASSERT_TRUE(r.print().completed);

    Report next { QStringLiteral("ppReportSuivant") };
    next.caption = r.caption;
    next.setPipeline(&rows);
    next.detail(10).addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
    ASSERT_TRUE(next.print().completed);
    ASSERT_EQ(printer.dialogs().size(), 2u);
    // For the first report nothing has been written yet, so the setup proposes no file and the
    // dialog uses its own default.
    EXPECT_TRUE(printer.dialogs()[0].proposed.setup.outputFile.isEmpty());
    // chopped(4) removes the .pdf extension, so the name expected ends in "du jour-2.pdf".
    EXPECT_EQ(printer.dialogs()[1].proposed.setup.outputFile,
        first.chopped(4) + QStringLiteral("-2.pdf"));
    // Another title keeps the dialog's own proposal.
    Report other { QStringLiteral("ppReportAutre") };
    other.caption = QStringLiteral("Autre édition");
    other.setPipeline(&rows);
    other.detail(10).addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
    ASSERT_TRUE(other.print().completed);
    EXPECT_TRUE(printer.dialogs()[2].proposed.setup.outputFile.isEmpty());
}

TEST_F(OutputTest, AFileThatCannotBeWrittenIsSaidAndThePrintingIsNotComplete)
{
    SystemPrinter system;
    UsePrinter useSystem { system };
    r.showPrintDialog = false;
    r.printerSetup.outputFile = QStringLiteral("/nonexistent-folder/liste.pdf");
    forms::ModalScript script;
    // The failure is told in a message box, which would block print() without an answer scripted
    // beforehand.
    script.answer(QMessageBox::Ok);
    const PrintOutcome o = r.print();
    EXPECT_FALSE(o.completed);
    // A file that could not be written is not counted, so the next attempt keeps the plain name
    // instead of moving on to -2.
    EXPECT_EQ(r.printerSetup.filesWritten, 0);
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("Le fichier /nonexistent-folder/liste.pdf n'a pas pu être écrit."));
}

} // namespace
