// The realised revenue reports on a seeded year: both pages held against their references,
// the figures checked by hand, and the print run with the printer setup carried from the
// first report to the second, a cancelled print dialog and the preview.
#include <gtest/gtest.h>

#include <QPushButton>

#include "budget/reports/BudgetReportsMenu.h"
#include "budget/reports/TrbRecette.h"
#include "budget/reports/tests/BudgetReportsFixture.h"
#include "budget/reports/tests/ReportTestHelpers.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"

namespace
{

using budget::TrbRecette;
using budgetreportstest::BudgetReportsTest;
using budgetreportstest::n;
using budgetreportstest::reference;
using budgetreportstest::values;

class RealisedReportTest : public BudgetReportsTest
{
protected:
    void SetUp() override
    {
        BudgetReportsTest::SetUp();
        seedRevenue();
        // Real days of activity 1: 3 in January, 1 in February, 2 in the fifth column of
        // period 3, which has no month; another activity's row and a sixth rank do not count.
        // Real meals: 10 + 2 and 12 boarders', 150 + 30 half-boarders'.
        exec({ QStringLiteral("UPDATE RECETTE SET RCP_MNIIE = 2400, RCP_MNDP = 1800"),
            QStringLiteral("DELETE FROM JOURSREELS"),
            QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 1, 1, 3)"),
            QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 1, 2, 1)"),
            QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 3, 5, 2)"),
            QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 1, 6, 5)"),
            QStringLiteral("INSERT INTO JOURSREELS VALUES (2, 1, 1, 9)"),
            QStringLiteral("DELETE FROM EFFECTIF"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI, EFF_NBRSOIR) VALUES ('J', 3, 1, '2026-05-14', 10, 2)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI) VALUES ('J', 7, 1, '2026-05-15', 12)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI) VALUES ('J', 2, 1, '2026-05-15', 150)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI) VALUES ('J', 21, 1, '2026-05-15', 30)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI) "
                           "VALUES ('T', 2, 1, 999)") });
        globale::gParamImpression = {};
    }
};

TEST_F(RealisedReportTest, TheYearTableTheRealisedRevenueAndItsSpreadAgainstTheForecast)
{
    TrbRecette holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    EXPECT_EQ(state.FImpressionAnnulee, QStringLiteral("N"));
    // Net 4 850 - 240 - 130 - 45; accounts 10 to 70 and 80 + 90, with the fixed 22; less
    // "Autres CUCF" 55: 4 435 - 472 - 55. Per meal 2 400 / 24 and 1 800 / 180.
    EXPECT_EQ(values(holder.report2(),
                  { "ppTOTMB", "ppTOTnet", "ppTotCUCF2", "ppvalcptreste", "ppTotcpt", "ppTotal",
                      "ppTotRepas_I", "ppTotRepas_DP" }),
        (QStringList { n("ppvalcptreste: 170,00"), n("ppTOTMB: 4 850,00"), n("ppTOTnet: 4 435,00"),
            n("ppTotCUCF2: 55,00"), n("ppTotcpt: 472,00"), n("ppTotal: 3 908,00"),
            n("ppTotRepas_I: 100,00"), n("ppTotRepas_DP: 10,00") }));
    // Real days: 3 + 1 in period 1, and the 2 of a column of period 3 without a month; 6 in
    // the year.
    EXPECT_EQ(values(holder.report2(), { "ppm1p1", "ppm2p1", "ppm5p3", "ppp1", "ppp3", "ppannee" }),
        (QStringList {
            "ppm1p1: 3", "ppm2p1: 1", "ppp1: 4", "ppm5p3: 2", "ppp3: 2", "ppannee: 6" }));
    // 3 908 / 6 x 3 and x 1, the fifth column of period 3 hidden yet in the sums; the forecast
    // 19 380 - 1 700 - 4 500 - 200 - 80 = 12 900 over its 8 days, 4 in each of January and
    // February; the year's difference 3 908 - 12 900.
    EXPECT_DOUBLE_EQ(holder.forecastTotal(), 12900);
    EXPECT_EQ(values(holder.report3(),
                  { "ppm1p1_MP", "ppm2p1_MP", "ppm5p3_MP", "ppp3_MP", "ppannee_MP", "ppm1p1_C",
                      "ppm2p1_C", "ppannee_C" }),
        (QStringList { n("ppm1p1_MP: 1 954,00"), n("ppm2p1_MP: 651,33"), n("ppp3_MP: 1 302,67"),
            n("ppannee_MP: 3 908,00"), n("ppm1p1_C: -4 496,00"), n("ppm2p1_C: -5 798,67"),
            n("ppannee_C: -8 992,00") }));
    holder.annule();
}

TEST_F(RealisedReportTest, TheObservedRevenueByMonthAndPeriod)
{
    // Ticket lines by month: January 100 + 20 + 10 + 5, February 50, and a row of a column
    // without a month, left out; flat-rate lines by period.
    exec({ QStringLiteral("INSERT INTO RECETTEMENSUELLE VALUES (1, 1, 100, 20, 5, 10)"),
        QStringLiteral("INSERT INTO RECETTEMENSUELLE (RCM_NUMPER, RCM_NUMMOIS, RCM_MBPE) "
                       "VALUES (1, 2, 50)"),
        QStringLiteral("INSERT INTO RECETTEMENSUELLE (RCM_NUMPER, RCM_NUMMOIS, RCM_MBPE) "
                       "VALUES (3, 5, 999)"),
        QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE, RCP_MTDP, RCP_MTVF, "
                       "RCP_MTON) VALUES (1, 1000, 800, 30, 7)"),
        QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE) VALUES (2, 500)") });
    TrbRecette holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("recette_constatee.txt", holder.report1().renderText());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Period 1: 150 + 20 + 10 + 5 + 1 000 + 800 + 30 + 7; the year adds period 2's 500.
    EXPECT_EQ(
        values(holder.report1(),
            { "ppm1p1_tot", "ppp1_pe", "ppp1_tot", "ppm5p3_pe", "ppannee_IIE", "ppannee_tot" }),
        (QStringList { n("ppp1_pe: 150,00"), n("ppm1p1_tot: 135,00"), n("ppp1_tot: 2 022,00"),
            n("ppm5p3_pe: 0,00"), n("ppannee_IIE: 1 500,00"), n("ppannee_tot: 2 522,00") }));
    holder.annule();
}

TEST_F(RealisedReportTest, OnThePrinterTheSecondReportFollowsOnTheSetupOfTheFirst)
{
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    printer.answerDialog(
        { true, report::PrinterSetup { QStringLiteral("Salle 2"), 2, true, {}, 0 } });
    const auto outcomes = budget::printRealised(state, *dm);
    EXPECT_EQ(script.texts(), QStringList { stock::kVisualiserEdition });
    ASSERT_EQ(printer.dialogs().size(), 1u); // the second report asks nothing
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_EQ(printer.jobs()[1].job.setup.printerName, QStringLiteral("Salle 2"));
    EXPECT_EQ(printer.jobs()[1].job.setup.copies, 2);
    EXPECT_EQ(globale::gParamImpression.printerName, QStringLiteral("Salle 2"));
    EXPECT_EQ(state.FImpressionAnnulee, QStringLiteral("N"));
    EXPECT_TRUE(outcomes[1].completed);
    for (const auto& [job, file] :
        { std::pair { 0, "recette_realisee_1.txt" }, std::pair { 1, "recette_realisee_2.txt" } }) {
        const QString problem = reference(file, printer.jobs()[size_t(job)].text);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    }
    EXPECT_EQ(printer.jobs()[0].pageNumbers, std::vector<int> { 1 });
}

TEST_F(RealisedReportTest, ACancelledPrintDialogPrintsNeitherReport)
{
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    printer.cancelNextDialog();
    const auto outcomes = budget::printRealised(state, *dm);
    EXPECT_TRUE(outcomes[0].dialogCancelled);
    EXPECT_EQ(printer.dialogs().size(), 1u);
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(state.FImpressionAnnulee, QStringLiteral("N"));
    EXPECT_FALSE(state.FEditionImprimee);
}

TEST_F(RealisedReportTest, InPreviewTheTwoReportsShowOneAfterTheOther)
{
    globale::gParamImpression.printerName = QStringLiteral("Ancienne");
    forms::ModalScript script;
    QStringList titles;
    auto close = [&](QDialog& preview) {
        titles << preview.windowTitle();
        preview.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    };
    script.answer(QMessageBox::Yes)
        .dialog(QStringLiteral("PreviewDialog"), close)
        .dialog(QStringLiteral("PreviewDialog"), close);
    budget::printRealised(state, *dm);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(titles.size(), 2);
    // The setup left by the first report, not an older one.
    EXPECT_EQ(globale::gParamImpression, report::PrinterSetup {});
}

TEST_F(RealisedReportTest, WithoutAForecastNothingIsShown)
{
    state.FPrevisionRecette = QStringLiteral("N");
    forms::ModalScript script;
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    budget::printRealised(state, *dm);
    EXPECT_EQ(script.texts().last(), stocktest::msg("G_009"));
}

} // namespace
