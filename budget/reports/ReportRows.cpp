/*
 * Creates the styled labels, variables and frames from which report pages are put together, and
 * later sets them by item name. The creating functions give counts the Integer type and amounts
 * the Double type, and applyAmountFormat relies on that difference. gap and setGap form a pair:
 * the first lays out the items under a suffix, the second needs the same suffix to find them.
 */
#include "budget/reports/ReportRows.h"

namespace budget::rows
{

using report::Rect;

report::Shape& boxed(
    report::Band& band, const QString& name, double top, double height, double width)
{
    auto& s = band.addShape(name, Rect { 0, top, width, height });
    s.radius = 1;
    return s;
}

report::Label& caption(
    report::Band& band, const QString& name, const Column& col, double top, const QString& text)
{
    // The caption runs up to 2 mm before the count column: with the default Column that is 120 - 4
    // - 2 = 114 mm.
    auto& l = band.addLabel(name, Rect { col.caption, top, col.count - col.caption - 2, 4 }, text);
    l.font.color = QColor(Qt::darkBlue);
    return l;
}

report::Label& text(
    report::Band& band, const QString& name, const report::Rect& rect, const QString& caption)
{
    return band.addLabel(name, rect, caption);
}

report::Variable& count(report::Band& band, const QString& name, const Column& col, double top)
{
    auto& v = band.addVariable(
        name, Rect { col.count, top, 20, 4 }, report::Variable::DataType::Integer);
    v.displayFormat = kCount;
    v.align = report::Align::Right;
    v.value = 0;
    return v;
}

report::Variable& amountAt(report::Band& band, const QString& name, const report::Rect& rect)
{
    // The Double type marks the variable as an amount, so kAmount holds only until
    // applyAmountFormat replaces it.
    auto& v = band.addVariable(name, rect, report::Variable::DataType::Double);
    v.displayFormat = kAmount;
    v.align = report::Align::Right;
    v.value = 0.0;
    return v;
}

report::Variable& amount(report::Band& band, const QString& name, const Column& col, double top)
{
    return amountAt(band, name, Rect { col.amount, top, 40, 4 });
}

void gap(report::Band& band, const QString& suffix, const Column& col, double top,
    const QString& caption)
{
    auto& advance = band.addLabel(QStringLiteral("ppLblAvance") + suffix,
        Rect { col.caption, top, 18, 4 }, QStringLiteral("AVANCE"));
    advance.font.bold = true;
    advance.font.color = QColor(Qt::darkGreen);
    auto& delay = band.addLabel(QStringLiteral("ppLblRetard") + suffix,
        Rect { col.caption, top, 18, 4 }, QStringLiteral("RETARD"));
    delay.font.bold = true;
    delay.font.color = QColor(Qt::red);
    // Both labels occupy the same rectangle, so one has to start hidden; setGap then shows one or
    // the other.
    delay.visible = false;
    band.addLabel(
        QStringLiteral("lblEcart") + suffix, Rect { col.caption + 20, top, 80, 4 }, caption);
    amount(band, QStringLiteral("ppEcart") + suffix, col, top).font.bold = true;
}

void set(report::Report& r, const QString& name, double value)
{
    r.item<report::Variable>(name).value = value;
}

void set(report::Report& r, const QString& name, int value)
{
    // Separate from the double overload so that a count is stored as an int; the type of the
    // argument decides which one runs.
    r.item<report::Variable>(name).value = value;
}

void setGap(report::Report& r, const QString& suffix, const CreditGap& g)
{
    // The two visibilities are opposites, so the labels never print over each other. A gap for
    // which advance() is false counts as a delay, and the amount takes the colour of the label
    // shown.
    r.item<report::Label>(QStringLiteral("ppLblAvance") + suffix).visible = g.advance();
    r.item<report::Label>(QStringLiteral("ppLblRetard") + suffix).visible = !g.advance();
    auto& v = r.item<report::Variable>(QStringLiteral("ppEcart") + suffix);
    v.value = g.shown();
    v.font.color = g.advance() ? QColor(Qt::darkGreen) : QColor(Qt::red);
}

void setVisible(report::Report& r, const QString& name, bool visible)
{
    // The result of findItem is used without a test, so the name must be that of an existing item.
    r.findItem(name)->visible = visible;
}

void applyAmountFormat(report::Report& r, const QString& format)
{
    for (report::Item* item : r.items()) {
        if (auto* v = dynamic_cast<report::Variable*>(item)) {
            // Variables of other types stop at this branch and keep their format.
            if (v->dataType == report::Variable::DataType::Double)
                v->displayFormat = format;
        } else if (dynamic_cast<report::DBText*>(item) || dynamic_cast<report::DBCalc*>(item)) {
            auto* t = static_cast<report::TextItem*>(item);
            // A field or calculation without a format is left without one, so plain text is not
            // given a number format.
            if (!t->displayFormat.isEmpty())
                t->displayFormat = format;
        }
    }
}

} // namespace budget::rows
