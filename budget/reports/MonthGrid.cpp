/*
 * Lays out fifteen month cells with their period and year totals on a report band, then fills
 * them. addMonthGrid creates the items and fillMonthGrid finds them again by name, so the grid
 * must be added first and both calls need a layout with the same prefixes and suffix. columnName
 * gives the part of the name that captions and cells share.
 */
#include "budget/reports/MonthGrid.h"

#include "budget/reports/ReportRows.h"

namespace budget
{

namespace
{

const char* const kPeriodCaptions[3] = { "1ère période", "2ème période", "3ème période" };

QString cell(const MonthGridLayout& l, const QString& column)
{
    return l.cellPrefix + column + l.suffix;
}

// Day counts become Integer variables, amounts go through rows::amountAt and become Double ones.
// The type matters later: rows::applyAmountFormat rewrites the format of Double variables and
// leaves Integer ones alone.
report::Variable& value(
    report::Band& band, const MonthGridLayout& l, const QString& name, const report::Rect& rect)
{
    if (!l.integer)
        return rows::amountAt(band, name, rect);
    auto& v = band.addVariable(name, rect, report::Variable::DataType::Integer);
    v.displayFormat = rows::kCount;
    v.align = report::Align::Right;
    v.value = 0;
    return v;
}

} // namespace

QString columnName(int period, int rank)
{
    // The rank comes first: period 2, rank 0 gives m1p3.
    return QStringLiteral("m%1p%2").arg(rank + 1).arg(period + 1);
}

void addMonthGrid(report::Band& band, const MonthGridLayout& l, double width)
{
    using report::Rect;
    const QString totalName = l.cellPrefix + QStringLiteral("annee") + l.suffix;
    band.addLabel(
            QStringLiteral("lblTitre") + l.suffix, Rect { 4, l.headingTop, 150, 4 }, l.heading)
        .font.bold
        = true;
    if (!l.stacked) {
        // Fifteen equal columns between 4 mm margins. A width of 278 gives a step of 18, so period
        // 1, rank 2 is column 7 and starts at 4 + 7 * 18 = 130; cells are 1 mm narrower than the
        // step to keep neighbours apart.
        const double step = (width - 8) / 15;
        for (int p = 0; p < 3; ++p) {
            for (int k = 0; k < 5; ++k) {
                const double left = 4 + (p * 5 + k) * step;
                auto& c = band.addLabel(l.captionPrefix + columnName(p, k) + l.suffix,
                    Rect { left, l.top, step - 1, 4 });
                c.align = report::Align::Right;
                c.font.bold = true;
                value(band, l, cell(l, columnName(p, k)), Rect { left, l.top + 4, step - 1, 4 });
            }
            const double left = 4 + p * 5 * step;
            band.addLabel(QStringLiteral("lblPeriode%1").arg(p + 1) + l.suffix,
                    Rect { left, l.top + 10, 2 * step - 1, 4 },
                    QString::fromUtf8(kPeriodCaptions[p]))
                .font.bold
                = true;
            value(band, l, l.cellPrefix + QStringLiteral("p%1").arg(p + 1) + l.suffix,
                Rect { left, l.top + 14, 2 * step - 1, 4 });
        }
        band.addLabel(QStringLiteral("lblTotalAnnee") + l.suffix,
                Rect { width - 2 * step - 4, l.top + 10, 2 * step, 4 },
                QStringLiteral("Total Année   "))
            .font.bold
            = true;
        value(band, l, totalName, Rect { width - 2 * step - 4, l.top + 14, 2 * step, 4 });
        return;
    }
    // The last 60 mm are kept for the year total. A caption and its amount take 28 + 40 = 68 mm,
    // so the blocks stay clear of each other from a width of 264 upwards.
    const double block = (width - 60) / 3;
    for (int p = 0; p < 3; ++p) {
        const double left = 4 + p * block;
        for (int k = 0; k < 5; ++k) {
            band.addLabel(l.captionPrefix + columnName(p, k) + l.suffix,
                    Rect { left, l.top + k * 5, 28, 4 })
                .font.bold
                = true;
            value(band, l, cell(l, columnName(p, k)), Rect { left + 28, l.top + k * 5, 40, 4 });
        }
        band.addLabel(QStringLiteral("lblPeriode%1").arg(p + 1) + l.suffix,
                Rect { left, l.top + 27, 28, 4 }, QString::fromUtf8(kPeriodCaptions[p]))
            .font.bold
            = true;
        value(band, l, l.cellPrefix + QStringLiteral("p%1").arg(p + 1) + l.suffix,
            Rect { left + 28, l.top + 27, 40, 4 });
    }
    band.addLabel(QStringLiteral("lblTotalAnnee") + l.suffix,
            Rect { width - 60, l.top + 27, 20, 4 }, QStringLiteral("TOTAL ANNEE"))
        .font.bold
        = true;
    value(band, l, totalName, Rect { width - 42, l.top + 27, 40, 4 });
}

void fillMonthGrid(report::Report& r, const MonthGridLayout& l, const MonthCaptions& captions,
    const MonthValues& values, bool hideZero)
{
    // Returns the variable's address so that the month loop can go on to set its visibility. With
    // an integer layout the cast drops the fraction: 2.9 is stored as 2.
    auto set = [&](const QString& name, double v) {
        auto& var = r.item<report::Variable>(name);
        if (l.integer)
            var.value = int(v);
        else
            var.value = v;
        return &var;
    };
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 5; ++k) {
            const QString& caption = captions[size_t(p)][size_t(k)];
            r.item<report::Label>(l.captionPrefix + columnName(p, k) + l.suffix).caption = caption;
            // Visibility is written on each fill, so a cell hidden by one fill can come back in
            // the next. With hideZero the caption plays no part; without it a 0 still shows under
            // a captioned month.
            const double v = values[size_t(p)][size_t(k)];
            set(cell(l, columnName(p, k)), v)->visible = hideZero ? v != 0 : !caption.isEmpty();
        }
        set(l.cellPrefix + QStringLiteral("p%1").arg(p + 1) + l.suffix, periodSum(values, p));
    }
    set(l.cellPrefix + QStringLiteral("annee") + l.suffix, yearSum(values));
}

} // namespace budget
