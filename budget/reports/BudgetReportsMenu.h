#pragma once
// Registers the menu items of the budget reports: the food credit, the comparison of the
// forecast with the realised revenue, and the forecast and realised revenue reports.
#include <QString>

#include <array>

#include "budget/reports/BudgetReportFigures.h"
#include "stockcore/ui/ReportItem.h"

class QWidget;

namespace stock
{
class TdmMain;
struct MenuContext;
struct WorkingState;
void registerBudgetReportsMenuHandlers();
} // namespace stock

namespace budget
{
// The food credit window of the working date's daily sheet, made ready (nullptr after a
// message: no sheet of that date, or a read failure). The window fits the sheet: the newer
// one when its FCJ_CREDNOU is not 0.
class TfmVoirCreditNourriture;
TfmVoirCreditNourriture* openFoodCreditWindow(stock::WorkingState& state, stock::TdmMain& dm);

// The comparison report from the menu: G_009 without a forecast, DOT_001 without any daily
// sheet in the year; else "Visualiser l'édition ?" and the report.
stock::ReportItemRun printComparison(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
// The forecast report from the menu: "Visualiser l'édition ?", then the report when there is a
// forecast (G_009 otherwise).
stock::ReportItemRun printForecast(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);

// The food credit of the last daily sheet, printed before the year is closed: FDateCN becomes
// the latest sheet's date (kept when there is no sheet), FIN_005 is shown, and the report that
// fits the sheet with the highest number goes to the printer. Nothing is printed when the
// holder could not read its sheet.
report::PrintOutcome printFoodCreditBeforeClosing(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
// The food credit of the sheet dated FDateCN in the layout `source`, sent to the printer;
// nothing when the holder could not read its sheet. The year-end closing prints through it.
report::PrintOutcome printFoodCredit(
    stock::WorkingState& state, stock::TdmMain& dm, CreditSource source, QWidget* parent = nullptr);

// The realised revenue reports from the menu: "Visualiser l'édition ?", then reports 2 and 3
// of one reading (see TrbRecette::printSeries); nothing when there is no forecast (G_009) or
// a read failed.
std::array<report::PrintOutcome, 2> printRealised(
    stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
} // namespace budget
