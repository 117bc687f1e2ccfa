// The demo installation's food stock database prints the forecast and realised revenue
// reports and the comparison once it has a daily sheet.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "budget/reports/BudgetReportsMenu.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/report/RecordingPrinter.h"
#include "stock/demo/DemoRevenue.h"
#include "stock/demo/tests/DemoTest.h"

namespace
{

class DemoReportsTest : public demotest::DemoTest
{
protected:
    void SetUp() override
    {
        globale::gUAJ = QStringLiteral("0999999Z");
        DemoTest::SetUp();
        stock::demo::seedDemoStock(*dm, state, demotest::kToday);
        stock::demo::seedDemoRevenue(
            *dm, state, dir.filePath(QStringLiteral("dovren")), globale::gUAJ);
    }
    QTemporaryDir dir;
};

TEST_F(DemoReportsTest, TheDemoPrintsItsRevenueReports)
{
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    script.answer(QMessageBox::No).answer(QMessageBox::No);
    EXPECT_TRUE(budget::printForecast(state, *dm).ready);
    const auto realised = budget::printRealised(state, *dm);
    EXPECT_TRUE(realised[1].completed);
    ASSERT_EQ(printer.jobs().size(), 3u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(QStringLiteral("PREVISIONS DE RECETTE")));
    EXPECT_TRUE(
        printer.jobs()[2].text.contains(QStringLiteral("DIFFERENCE AVEC PREVISIONS RECETTE")));

    // With a sheet of the working date the comparison prints too.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE, FCJ_CREDNOU) VALUES ('2026-10-06', 100)") });
    script.answer(QMessageBox::No);
    EXPECT_TRUE(budget::printComparison(state, *dm).ready);
    EXPECT_EQ(printer.jobs().size(), 4u);
    EXPECT_TRUE(script.done());
}

} // namespace
