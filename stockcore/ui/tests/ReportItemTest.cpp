// The report items of the main menu: the question, the holder's readiness, the device
// chosen and the printing fact.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include "platform/forms/Form.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/Report.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/ReportItem.h"

namespace
{

// A holder of one report with one page; its creation fails when asked to.
class TrbEssai : public forms::Form
{
public:
    // The modal result is set here without showing the form: it is how the holder says whether it
    // is ready. `created` counts constructions from outside, since runReportItem builds the holder
    // itself. The text "ESSAI" is what the tests look for in the recorded job.
    explicit TrbEssai(bool ready, int* created = nullptr)
        : report_(QStringLiteral("ppReportEssai"))
    {
        if (created)
            ++*created;
        report_.caption = QStringLiteral("Essai");
        report_.title(10).addLabel(
            QStringLiteral("pplblTitre"), { 0, 0, 50, 5 }, QStringLiteral("ESSAI"));
        setModalResult(ready ? forms::mrOk : forms::mrAbort);
    }
    report::Report& report() { return report_; }

private:
    report::Report report_;
};

} // namespace

TEST(ReportItem, AsksTheQuestionWithItsLineBreakInAYesNoBox)
{
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    // The question is whether to view the edition on screen, so "No" means the printer.
    EXPECT_EQ(stock::askVisualiserEdition(), report::Device::Printer);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, QStringLiteral("Visualiser l'édition ?\r\n"));
    EXPECT_EQ(script.boxes()[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Question);
}

TEST(ReportItem, NoSendsTheReportToThePrinterAndKeepsThePrintingFact)
{
    report::RecordingPrinter printer;
    // Declared after the printer it refers to, so it is destroyed before it.
    report::UsePrinter use(printer);
    stock::WorkingState state;
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    // The arguments after nullptr go to the holder's constructor: here `true` makes it ready.
    const auto run = stock::runReportItem<TrbEssai>(state, nullptr, true);
    EXPECT_TRUE(run.ready);
    EXPECT_EQ(run.device, report::Device::Printer);
    // Printing passes through the print dialog first, then sends a single job; both are counted.
    ASSERT_EQ(printer.dialogs().size(), 1u);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(QStringLiteral("ESSAI")));
    EXPECT_TRUE(run.printed());
    EXPECT_TRUE(state.FEditionImprimee);
}

// The two ways to end without paper must look the same to the caller: the holder was ready, but
// nothing counts as printed.
TEST(ReportItem, APrintDialogCancelledOrAFailedJobLeavesNothingPrinted)
{
    for (bool cancel : { true, false }) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed job");
        report::RecordingPrinter printer;
        report::UsePrinter use(printer);
        if (cancel)
            printer.cancelNextDialog();
        else
            printer.failNextJob();
        stock::WorkingState state;
        // Starting from true shows that the run clears the flag itself; starting from false, the
        // check below would pass even if nobody touched it.
        state.FEditionImprimee = true; // left over from an earlier edition
        forms::ModalScript script;
        script.answer(QMessageBox::No);
        const auto run = stock::runReportItem<TrbEssai>(state, nullptr, true);
        // Readiness speaks of the holder alone and stays true whatever becomes of the printing.
        EXPECT_TRUE(run.ready);
        EXPECT_FALSE(run.printed());
        EXPECT_FALSE(state.FEditionImprimee);
    }
}

TEST(ReportItem, YesShowsThePreviewAndOnlyPrintingFromItCountsAsPrinted)
{
    for (bool printFromPreview : { false, true }) {
        SCOPED_TRACE(printFromPreview ? "printed from the preview" : "preview closed");
        report::RecordingPrinter printer;
        report::UsePrinter use(printer);
        stock::WorkingState state;
        forms::ModalScript script;
        // The steps are played in order: Yes for the question, then this handler for the preview
        // window. Printing does not close the preview, so btnClose is clicked in both cases;
        // without it the modal window would stay open.
        script.answer(QMessageBox::Yes).dialog([&](QDialog& preview) {
            if (printFromPreview)
                preview.findChild<QAbstractButton*>(QStringLiteral("btnPrint"))->click();
            preview.findChild<QAbstractButton*>(QStringLiteral("btnClose"))->click();
        });
        const auto run = stock::runReportItem<TrbEssai>(state, nullptr, true);
        EXPECT_EQ(run.device, report::Device::Screen);
        // The device is Screen in both cases, so only the job count and the flag tell a preview
        // that was printed from one that was just read.
        EXPECT_EQ(printer.jobs().size(), printFromPreview ? 1u : 0u);
        EXPECT_EQ(state.FEditionImprimee, printFromPreview);
        // Shows that both steps were used, so the preview did open.
        EXPECT_TRUE(script.done());
    }
}

// Run with both answers, because neither the preview nor the printer may be reached when the
// holder aborts.
TEST(ReportItem, AHolderThatIsNotReadyPrintsNothing)
{
    for (auto answer : { QMessageBox::Yes, QMessageBox::No }) {
        report::RecordingPrinter printer;
        report::UsePrinter use(printer);
        stock::WorkingState state;
        // As a left-over value, it must be cleared even though the run stops before any printing.
        state.FEditionImprimee = true;
        int created = 0;
        forms::ModalScript script;
        script.answer(answer);
        const auto run = stock::runReportItem<TrbEssai>(state, nullptr, false, &created);
        EXPECT_EQ(created, 1); // the question comes first, then the holder
        EXPECT_FALSE(run.ready);
        // No dialog either: the user is not asked to choose a printer for an edition that will not
        // come.
        EXPECT_TRUE(printer.dialogs().empty());
        EXPECT_TRUE(printer.jobs().empty());
        EXPECT_FALSE(state.FEditionImprimee);
    }
}
