// The forecast report on a seeded year: held against its reference, with the totals, the
// accounts, the amounts per meal and the monthly spread checked by hand.
#include <gtest/gtest.h>

#include "budget/reports/BudgetReportsMenu.h"
#include "budget/reports/TrbBudget.h"
#include "budget/reports/tests/BudgetReportsFixture.h"
#include "budget/reports/tests/ReportTestHelpers.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"

namespace
{

using budget::TrbBudget;
using budgetreportstest::BudgetReportsTest;
using budgetreportstest::n;
using budgetreportstest::reference;
using budgetreportstest::values;

class ForecastReportTest : public BudgetReportsTest
{
protected:
    void SetUp() override
    {
        BudgetReportsTest::SetUp();
        seedRevenue();
        // Theoretical headcounts: 40 + 50 boarders' meals (category 3), 700 half-boarders'
        // (category 2); the real ones and those of another activity do not count.
        exec({ QStringLiteral("DELETE FROM EFFECTIF"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI, "
                           "EFF_NBTSOIR) VALUES ('T', 3, 1, 40, 50)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI) "
                           "VALUES ('T', 2, 1, 700)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_NBTMIDI) "
                           "VALUES ('T', 2, 2, 999)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI) VALUES ('J', 2, 1, '2026-05-15', 650)") });
    }
};

TEST_F(ForecastReportTest, TheForecastWithItsAccountsAmountsPerMealAndMonthlySpread)
{
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    const stock::ReportItemRun run = budget::printForecast(state, *dm);
    ASSERT_TRUE(run.ready);
    EXPECT_EQ(state.FTypeEditionBudget, QLatin1Char('I'));
    ASSERT_EQ(printer.jobs().size(), 1u);
    const QString problem = reference("previsions.txt", printer.jobs()[0].text);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    TrbBudget holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    report::Report& r = holder.report();
    // Gross 19 380; net 19 380 - 1 000 - 500 - 200; accounts 100 to 700 and 800 + 900; other
    // deductions 4 500 + 80; final 17 680 - 4 580 - 200; per meal 9 000 / 90 and 7 000 / 700.
    EXPECT_EQ(values(r,
                  { "ppTOTMB", "ppTOTnet", "ppTotCUCF2", "ppTotcpt", "ppTotal", "ppvalcptreste",
                      "ppcptreste", "ppTotRepas_I", "ppTotRepas_DP" }),
        (QStringList { n("ppcptreste: Autres Cptes"), n("ppvalcptreste: 1 700,00"),
            n("ppTOTMB: 19 380,00"), n("ppTOTnet: 17 680,00"), n("ppTotCUCF2: 200,00"),
            n("ppTotcpt: 4 580,00"), n("ppTotal: 12 900,00"), n("ppTotRepas_I: 100,00"),
            n("ppTotRepas_DP: 10,00") }));
    // 8 days in the year, 4 in each of January and February: half of 12 900 each; the months
    // without days print nothing.
    EXPECT_EQ(values(r, { "pplblm1p1", "pplblm4p3", "ppm1p1", "ppm2p1", "ppm3p1", "ppannee" }),
        (QStringList {
            "pplblm1p1: janvier", "ppm1p1: 4", "ppm2p1: 4", "pplblm4p3: décembre", "ppannee: 8" }));
    EXPECT_EQ(values(r, { "ppm1p1_prev", "ppm2p1_prev", "ppm3p1_prev", "ppannee_prev" }),
        (QStringList { n("ppm1p1_prev: 6 450,00"), n("ppm2p1_prev: 6 450,00"),
            n("ppannee_prev: 12 900,00") }));
    holder.annule();
}

TEST_F(ForecastReportTest, NullGrossLinesNetsAtZeroAndAPeriodOverTheNewYear)
{
    exec({ QStringLiteral("UPDATE BUDGET SET BUD_MBAR = NULL, BUD_MNIIE = 0, BUD_MNDP = 0, "
                          "BUD_MNPE = 0, BUD_MNCO = 0, BUD_MNRF = 0, BUD_MNVF = 0"),
        QStringLiteral("UPDATE PARAMETRE SET PAR_PERIODE1DEBUT = '2025-11-01', "
                       "PAR_PERIODE1FIN = '2026-02-28'") });
    TrbBudget holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    report::Report& r = holder.report();
    // AR NULL: 0 on its line, left out of the gross total; no net entered: ON and AR nets 0
    // and no amount per meal; period 1 runs over the new year: no month, no day, no spread.
    EXPECT_EQ(values(r,
                  { "ppAR", "ppTOTMB", "ppnet_ON", "ppnet_AR", "ppTotRepas_I", "pplblm1p1",
                      "ppm1p1", "ppannee", "ppannee_prev" }),
        (QStringList { "pplblm1p1: ", "ppannee: 0", n("ppnet_ON: 0,00"), n("ppAR: 0,00"),
            n("ppnet_AR: 0,00"), n("ppTOTMB: 19 350,00"), n("ppannee_prev: 0,00") }));
    holder.annule();
}

TEST_F(ForecastReportTest, WithoutAForecastNothingIsPrinted)
{
    state.FPrevisionRecette = QStringLiteral("N");
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    script.answer(QMessageBox::Ok);
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    EXPECT_FALSE(budget::printForecast(state, *dm).ready);
    EXPECT_EQ(script.texts().last(), stocktest::msg("G_009"));
    EXPECT_TRUE(printer.dialogs().empty());
}

} // namespace
