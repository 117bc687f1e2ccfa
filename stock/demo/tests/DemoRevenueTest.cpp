/*
 * Runs the demo's stock and revenue seeds twice on one database, then checks the stored revenue
 * figures, the two import files and the realised revenue dialog against each other. The stock seed
 * goes first and leaves confirmed daily sheets for the month before the working day, whose count
 * the real days must match. The files are read back from the temporary folder and put through the
 * import's own column and record checks. At the end the dialog opens on the seeded data and is
 * confirmed, and the totals it stores must equal those the seed had stored.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

#include "budget/revenue/RevenueImport.h"
#include "budget/revenue/TfmRecetteTALVO.h"
#include "platform/dbase/DbfTable.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/testing/ModalScript.h"
#include "stock/demo/DemoRevenue.h"
#include "stock/demo/tests/DemoTest.h"

namespace
{

// The seed and the record check are given this same code, so the files are judged for the
// establishment they were seeded for.
const QString kUaj = QStringLiteral("0999999Z");

class DemoRevenueTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        globale::gUAJ = kUaj;
        DemoTest::SetUp();
    }
    // Hides the base class's seed, which adds neither a past month nor revenue. The module and the
    // working state are local, so a second call shares nothing with the first but the database and
    // the folder.
    void seed()
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(
            module, runState, demotest::kToday, stock::demo::DemoPast::LastMonth);
        stock::demo::seedDemoRevenue(module, runState, folder(), kUaj);
    }
    QString folder() const { return dir.filePath(QStringLiteral("dovren")); }
    double value(const QString& sql) { return scalar(sql).toDouble(); }

    // The folder and its contents are removed with the fixture, so a test never finds the files of
    // another.
    QTemporaryDir dir;
};

TEST_F(DemoRevenueTest, TheDemoHoldsAForecastAMonthOfRevenueAndTheFilesToImport)
{
    seed();
    seed();
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(count(QStringLiteral("COMPTE")), 1);
    EXPECT_EQ(count(QStringLiteral("RECETTE")), 2);
    // The real days are those of the confirmed daily sheets, in September (the first month of
    // the third period), the month before the day: nothing was added to January.
    const int sheets = count(QStringLiteral("FCJ"));
    // Without a sheet the comparisons below would hold as 0 against 0 and prove nothing.
    EXPECT_GT(sheets, 0);
    // The sum over all months equals the number of sheets, and the next query finds the same
    // number in month 1 of period 3, so the other months add up to nothing.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")), double(sheets));
    EXPECT_EQ(value(QStringLiteral("SELECT JRF_NBJRMOIS FROM JOURSREELS WHERE ACT_ID = 1 "
                                   "AND JRF_NUMPER = 3 AND JRF_NUMMOIS = 1")),
        double(sheets));
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE WHERE RCP_NUMPER = 0")), 5900.0);
    // 52000 + 31000 + 4000 - 3000 - 2000 - 1500 = 80500 over 167 days.
    EXPECT_EQ(
        value(QStringLiteral("SELECT ACT_BUDNOUJOUR FROM ACTIVITE WHERE ACT_ID = 1")), 482.04);
    for (const char* name : { "FTTORVEL.DBF", "CBTORVEL.DBF" }) {
        const dbase::DbfTable table
            = dbase::DbfTable::read(QDir(folder()).filePath(QString::fromLatin1(name)));
        const bool forecastFile = QLatin1String(name) == QLatin1String("FTTORVEL.DBF");
        const budget::ImportMode mode
            = forecastFile ? budget::ImportMode::Forecast : budget::ImportMode::Realised;
        EXPECT_EQ(budget::missingColumn(mode, table, forecastFile), std::nullopt) << name;
        EXPECT_EQ(budget::recordRefusal(mode, table, forecastFile, 2026, kUaj), std::nullopt)
            << name;
    }

    // The realised revenue dialog stores again what the demo stored.
    const double difference
        = value(QStringLiteral("SELECT ACT_DIFFBUDREC FROM ACTIVITE WHERE ACT_ID = 1"));
    const double recette
        = value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1"));
    EXPECT_NEAR(recette, 8970.0, 1e-6); // every real day falls in a month of the periods
    stock::WorkingState state;
    state.FAnneeExercice = QStringLiteral("2026");
    state.setNbDecimales(2);
    forms::ModalScript script;
    budget::TfmRecetteTALVO dialog(state, *dm);
    // Asked before OK is clicked: any result but mrOk after construction stops the test here.
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    // Its monthly page puts the whole food revenue in September, none in January.
    dialog.pcRecette->setCurrentIndex(1);
    // The array counts from 0, so index 2 is the third period, the one that begins in September.
    const budget::PeriodGroup& first = dialog.recettes.periods[0];
    const budget::PeriodGroup& third = dialog.recettes.periods[2];
    ASSERT_EQ(first.grid->cell(1, 1), QStringLiteral("janvier"));
    EXPECT_EQ(first.grid->cell(2, 1), QStringLiteral("0,00"));
    ASSERT_EQ(third.grid->cell(1, 1), QStringLiteral("septembre"));
    EXPECT_EQ(third.grid->cell(2, 1), QStringLiteral("8970,00"));
    EXPECT_EQ(dialog.recettes.totalAn->text(), QStringLiteral("8970,00"));
    dialog.btnOKClick();
    // Both figures were read before the dialog was built, so a difference here would come from
    // what btnOKClick stored.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT ACT_DIFFBUDREC FROM ACTIVITE WHERE ACT_ID = 1")), difference);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1")), recette);
}

} // namespace
