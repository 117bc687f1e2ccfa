// The food credit situation: its two reports held against their references with the figures
// checked by hand, the holder that finds no sheet, and the two windows opened side by side
// from the menu item.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "budget/reports/BudgetReportsMenu.h"
#include "budget/reports/TfmVoirCreditNourriture.h"
#include "budget/reports/TrbCreditNourriture.h"
#include "budget/reports/tests/BudgetReportsFixture.h"
#include "budget/reports/tests/ReportTestHelpers.h"
#include "platform/forms/MainFrame.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"

namespace
{

using budget::CreditSource;
using budget::TrbCreditNourriture;
using budgetreportstest::BudgetReportsTest;
using budgetreportstest::n;
using budgetreportstest::reference;
using budgetreportstest::values;

// The credit is not read from one column here: report 1 adds up the seven line credits of the
// 14/05 sheet, and both the consumption and the entries are measured against that sum.
TEST_F(BudgetReportsTest, FoodCreditReportOneSumsTheSevenLineCredits)
{
    // The holder takes its sheet from this date, so it has to be set before the holder is built.
    state.FDateCN = QDate(2026, 5, 14);
    TrbCreditNourriture holder(state, *dm);
    // An ASSERT, because the reports below are only worth reading once the holder has found its
    // sheet.
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    report::Report& r = holder.report1();
    // The helper answers with an empty string when the text matches the reference, otherwise with
    // what went wrong, which the next line prints.
    const QString problem = reference("credit_nourriture_1.txt", r.renderText());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // 30 000 + 1 200.50 + 3 400 + 850.25 + 6 000 + 420 + 1 300 = 43 170.75, printed twice;
    // consumption 43 020: an advance of 150.75; entries 40 000 + 2 000.10: an advance of
    // 1 170.65; a stock of 0 prints minus the initial stock.
    EXPECT_EQ(values(r,
                  { "ppCreditOuvert", "ppCreditOuvert2", "ppEcartConso", "ppEntrees",
                      "ppEcartEntrees", "ppVariation" }),
        (QStringList { n("ppCreditOuvert: 43 170,75"), n("ppCreditOuvert2: 43 170,75"),
            n("ppEcartConso: 150,75"), n("ppVariation: -5 200,40"), n("ppEntrees: 42 000,10"),
            n("ppEcartEntrees: 1 170,65") }));
    // Both labels are asked for and one comes back: an element that is not printed is left out of
    // the list, so this also proves that RETARD is hidden.
    EXPECT_EQ(values(r, { "ppLblAvanceConso", "ppLblRetardConso" }),
        QStringList { "ppLblAvanceConso: AVANCE" });
    holder.annule();
}

TEST_F(BudgetReportsTest, FoodCreditReportTwoTakesTheWholeCreditAndFollowsTheDecimals)
{
    state.FDateCN = QDate(2026, 5, 15);
    // Three decimals make a credit of 71 448.52 print as 71 448,520, while the count of days
    // remains 26.
    state.setNbDecimales(3);
    TrbCreditNourriture holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    report::Report& r = holder.report2();
    const QString problem = reference("credit_nourriture_2.txt", r.renderText());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // 71 448.52 - 71 265.91 = 182.61 ahead; 71 448.52 - 71 500 = 51.48 behind, without its
    // sign; the stock 6 100.90 - 5 200.40; no line rows; day counts stay whole.
    EXPECT_EQ(values(r,
                  { "ppCreditOuvert", "ppEcartConso", "ppEcartEntrees", "ppVariation", "ppNbJDate",
                      "ppCredit1" }),
        (QStringList { n("ppNbJDate: 26"), n("ppCreditOuvert: 71 448,520"),
            n("ppEcartConso: 182,610"), n("ppVariation: 900,500"), n("ppEcartEntrees: 51,480") }));
    // The entries gap is 71 448.52 - 71 500, below zero. The figure prints without its sign, so
    // this label alone tells the reader that the entries are behind.
    EXPECT_EQ(values(r, { "ppLblAvanceEntrees", "ppLblRetardEntrees" }),
        QStringList { "ppLblRetardEntrees: RETARD" });
    // The same sheet through report 1 ignores FCJ_CREDNOU: its one line credit.
    EXPECT_EQ(values(holder.report1(), { "ppCreditOuvert" }),
        QStringList { n("ppCreditOuvert: 99 999,000") });
    holder.annule();
}

// The failure shows up during construction: the holder gives its message, ends on mrAbort, and the
// printer is never asked for anything.
TEST_F(BudgetReportsTest, AFoodCreditHolderWithoutItsSheetPrintsNothing)
{
    forms::ModalScript script;
    // Queued before the holder is built, since the message box opens inside the constructor and
    // waits for its answer there.
    script.answer(QMessageBox::Ok);
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    state.FDateCN = QDate(2026, 5, 13);
    TrbCreditNourriture holder(state, *dm);
    EXPECT_EQ(holder.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { stocktest::msg("G_009") });
    EXPECT_TRUE(printer.dialogs().empty());
}

TEST_F(BudgetReportsTest, TheMenuItemOpensTheWindowThatFitsEachSheetSideBySide)
{
    std::vector<QWidget*> opened;
    forms::MainFrame main;
    main.show();
    stock::registerBudgetReportsMenuHandlers();
    auto run = [&] {
        const stock::MenuHandler* handler
            = stock::menuHandler(QStringLiteral("mitVDCreditnourriture"));
        // A failed ASSERT in a lambda leaves the lambda only, not the test; the check on the size
        // of opened further down is what stops the test then.
        ASSERT_NE(handler, nullptr);
        stock::MenuContext c { &main, state, *dm,
            [&](QWidget* w) {
                opened.push_back(w);
                main.addChild(w);
            },
            refresh };
        (*handler)(c);
    };
    run(); // 15/05: a newer sheet
    // The working date, as dd/MM/yyyy text, picks the sheet and with it the layout, so it must
    // change between the two runs.
    state.FDateTravail = QStringLiteral("14/05/2026");
    run(); // an older one
    ASSERT_EQ(opened.size(), 2u);
    // Both layouts are the same class, which is why one cast serves for the two; the object names
    // checked below tell them apart.
    auto* newer = static_cast<budget::TfmVoirCreditNourriture*>(opened[0]);
    auto* older = static_cast<budget::TfmVoirCreditNourriture*>(opened[1]);
    EXPECT_EQ(newer->objectName(), QStringLiteral("fmVoirCreditNourritureTALVO"));
    EXPECT_EQ(older->objectName(), QStringLiteral("fmVoirCreditNourriture"));
    EXPECT_EQ(main.childCount(), 2);
    EXPECT_TRUE(newer->isVisible() && older->isVisible());
    // The window is embedded in the main frame, not a top-level window of its own.
    EXPECT_FALSE(newer->isWindow());
    forms::expectNothingClipped(newer);
    forms::expectNothingClipped(older);

    EXPECT_EQ(newer->shown(QStringLiteral("lblCreditOuvert")), n("71 448,52"));
    EXPECT_EQ(newer->shown(QStringLiteral("lblEcartConso")), n("182,61"));
    EXPECT_TRUE(newer->findChild<QLabel*>(QStringLiteral("lblAvanceConso"))->isVisible());
    EXPECT_EQ(newer->shown(QStringLiteral("lblEcartEntrees")), n("51,48"));
    EXPECT_TRUE(newer->findChild<QLabel*>(QStringLiteral("lblRetardEntrees"))->isVisible());
    EXPECT_FALSE(newer->findChild<QLabel*>(QStringLiteral("lblAvanceEntrees"))->isVisible());
    // The newer layout has no line credit labels at all, so the lookup gives null where a hidden
    // label would still be found.
    EXPECT_EQ(newer->findChild<QLabel*>(QStringLiteral("lblCredit1")), nullptr);
    EXPECT_EQ(newer->shown(QStringLiteral("lblDate2")), QStringLiteral("15/05/2026"));

    EXPECT_EQ(older->shown(QStringLiteral("lblCredit2")), n("1 200,50"));
    EXPECT_EQ(older->shown(QStringLiteral("lblCreditOuvert")), n("43 170,75"));
    // A stock of 0: no variation in the window.
    EXPECT_EQ(older->shown(QStringLiteral("lblVariation")), QStringLiteral("0,00"));

    // Each window prints its own report of its own sheet.
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    // The order of the clicks fixes the order of the jobs: job 0 belongs to the 15/05 sheet, job 1
    // to the 14/05 one.
    newer->findChild<QPushButton*>(QStringLiteral("btnImprimer"))->click();
    older->findChild<QPushButton*>(QStringLiteral("btnImprimer"))->click();
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(n("71 448,52")));
    EXPECT_FALSE(printer.jobs()[0].text.contains(QStringLiteral("ELEVES AU FORFAIT")));
    EXPECT_TRUE(printer.jobs()[1].text.contains(n("43 170,75")));
    EXPECT_TRUE(printer.jobs()[1].text.contains(QStringLiteral("ELEVES AU FORFAIT")));
    // The shared date ends on the sheet of the window printed last.
    EXPECT_EQ(state.FDateCN, QDate(2026, 5, 14));
    EXPECT_TRUE(state.FEditionImprimee);
    // Fermer closes one window; the other stays.
    newer->findChild<QPushButton*>(QStringLiteral("btnFermer"))->click();
    // Qt holds back deferred deletions until control returns to an event loop, and processEvents
    // alone does not deliver them here. Without this call the closed window could still be
    // counted. The pointer newer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.childCount(), 1);
    EXPECT_TRUE(older->isVisible());
}

TEST_F(BudgetReportsTest, BeforeTheYearIsClosedTheLastSheetsCreditIsPrinted)
{
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    // The latest sheet, 15/05, holds its whole credit: report 2.
    script.answer(QMessageBox::Ok);
    // The function finds the sheet itself and leaves its date in the state; the test sets none
    // beforehand.
    EXPECT_TRUE(budget::printFoodCreditBeforeClosing(state, *dm).completed);
    EXPECT_EQ(state.FDateCN, QDate(2026, 5, 15));
    // The sheet numbered last decides the report, whatever its date: report 1 of 15/05.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE, FCJ_CREDNOU) VALUES ('2026-05-10', 0)") });
    script.answer(QMessageBox::Ok);
    budget::printFoodCreditBeforeClosing(state, *dm);
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(n("71 448,52")));
    EXPECT_FALSE(printer.jobs()[0].text.contains(QStringLiteral("ELEVES AU FORFAIT")));
    // Report 1 ignores FCJ_CREDNOU, so the 15/05 sheet now shows its single line credit of 99 999
    // instead of 71 448,52.
    EXPECT_TRUE(printer.jobs()[1].text.contains(n("99 999,00")));
    // Without any sheet the date stays, and nothing is printed.
    exec({ QStringLiteral("DELETE FROM FCJ") });
    // Two answers this time: the usual FIN_005 message, then G_009 because no sheet is found.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    EXPECT_FALSE(budget::printFoodCreditBeforeClosing(state, *dm).completed);
    EXPECT_EQ(state.FDateCN, QDate(2026, 5, 15));
    // The script gathers the messages of all three calls: one FIN_005 for each, and G_009 from the
    // last.
    EXPECT_EQ(script.texts(),
        (QStringList { stocktest::msg("FIN_005"), stocktest::msg("FIN_005"),
            stocktest::msg("FIN_005"), stocktest::msg("G_009") }));
    EXPECT_EQ(printer.jobs().size(), 2u);
}

TEST_F(BudgetReportsTest, TheWindowFollowsTheDecimalsAndWantsAPrintedSheet)
{
    forms::ModalScript script;
    state.setNbDecimales(0);
    std::unique_ptr<budget::TfmVoirCreditNourriture> window(
        budget::openFoodCreditWindow(state, *dm));
    ASSERT_TRUE(window);
    // With no decimals 71 448.52 rounds up to 71 449, and the gap of 51.48 rounds down to 51.
    EXPECT_EQ(window->shown(QStringLiteral("lblCreditOuvert")), n("71 449"));
    EXPECT_EQ(window->shown(QStringLiteral("lblEcartEntrees")), n("51"));

    script.answer(QMessageBox::Ok);
    state.FDateTravail = QStringLiteral("16/05/2026");
    // No sheet exists for 16/05: the caller gets a null pointer after the message, and must test
    // for it.
    EXPECT_EQ(budget::openFoodCreditWindow(state, *dm), nullptr);
    // Only one text is recorded, so the first window opened without a message. The space that ends
    // the expected text is part of the comparison.
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral(
            "LA FEUILLE DE CONSOMMATION JOURNALIERE N'A PAS ENCORE ETE EDITEE ! ") });
}

} // namespace
