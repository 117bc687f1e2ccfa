#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "budget/revenue/RevenueImport.h"
#include "budget/revenue/TfmRecetteTALVO.h"
#include "platform/dbase/DbfTable.h"
#include "platform/forms/testing/ModalScript.h"
#include "stock/demo/DemoRevenue.h"
#include "stock/demo/tests/DemoTest.h"

namespace
{

const QString kUaj = QStringLiteral("0999999Z");

class DemoRevenueTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        globale::gUAJ = kUaj;
        DemoTest::SetUp();
    }
    void seed()
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, demotest::kToday);
        stock::demo::seedDemoRevenue(module, runState, folder(), kUaj);
    }
    QString folder() const { return dir.filePath(QStringLiteral("dovren")); }
    double value(const QString& sql) { return scalar(sql).toDouble(); }

    QTemporaryDir dir;
};

TEST_F(DemoRevenueTest, TheDemoHoldsAForecastAMonthOfRevenueAndTheFilesToImport)
{
    seed();
    seed();
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(count(QStringLiteral("COMPTE")), 1);
    EXPECT_EQ(count(QStringLiteral("RECETTE")), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")), 17.0);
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
    EXPECT_EQ(recette, 8970.0);
    stock::WorkingState state;
    state.FAnneeExercice = QStringLiteral("2026");
    state.setNbDecimales(2);
    forms::ModalScript script;
    budget::TfmRecetteTALVO dialog(state, *dm);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    dialog.btnOKClick();
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT ACT_DIFFBUDREC FROM ACTIVITE WHERE ACT_ID = 1")), difference);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1")), recette);
}

} // namespace
