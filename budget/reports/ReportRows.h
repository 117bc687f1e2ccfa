#pragma once
// The small pieces of the budget reports' pages: captioned rows of amounts and day counts in
// framed blocks, the advance/delay gap, and the amount format applied before each output.
#include <QString>

#include "budget/reports/BudgetReportFigures.h"
#include "platform/report/Report.h"

namespace budget::rows
{

// Where a block places its captions, its day counts and its amounts (left edges, mm).
struct Column {
    double caption = 4;
    double count = 120;
    double amount = 150;
};

// The designed format of amounts, replaced by the establishment's before each output.
inline const QString kAmount = QStringLiteral("#,0.00;-#,0.00");
inline const QString kCount = QStringLiteral("#,0;-#,0");

report::Shape& boxed(
    report::Band& band, const QString& name, double top, double height, double width);
report::Label& caption(
    report::Band& band, const QString& name, const Column& col, double top, const QString& text);
report::Label& text(
    report::Band& band, const QString& name, const report::Rect& rect, const QString& caption = {});
report::Variable& count(report::Band& band, const QString& name, const Column& col, double top);
report::Variable& amount(report::Band& band, const QString& name, const Column& col, double top);
report::Variable& amountAt(report::Band& band, const QString& name, const report::Rect& rect);
// "AVANCE" (green) and "RETARD" (red) at the same place (ppLblAvance<suffix>,
// ppLblRetard<suffix>), `caption`, and the gap's amount (ppEcart<suffix>).
void gap(report::Band& band, const QString& suffix, const Column& col, double top,
    const QString& caption);

void set(report::Report& r, const QString& name, double value);
void set(report::Report& r, const QString& name, int value);
void setGap(report::Report& r, const QString& suffix, const CreditGap& g);
void setVisible(report::Report& r, const QString& name, bool visible);

// Every amount of `r` (a variable of type Double, a field or calculation with a format) takes
// `format`; day counts, dates and post codes keep theirs.
void applyAmountFormat(report::Report& r, const QString& format);

} // namespace budget::rows
