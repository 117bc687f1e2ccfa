/*
 * Adds labels, database fields and computed numbers to a report band, all in the shared type size.
 * Each helper returns the item by reference so that the caller can adjust it further. Table
 * headings are built from a column list through the same helpers.
 */
#include "stockcore/ui/ReportCells.h"

namespace stock::cells
{

report::Label& label(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption, report::Align align)
{
    auto& l = band.addLabel(name, rect, caption);
    l.align = align;
    l.font.size = kSize;
    return l;
}

report::Label& heading(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption, report::Align align)
{
    // Goes through label() so that a heading differs from a plain label only by its bold type.
    auto& l = label(band, name, rect, caption, align);
    l.font.bold = true;
    return l;
}

report::DBText& field(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& fieldName, const QString& format, report::Align align)
{
    auto& t = band.addDBText(name, rect, fieldName);
    t.displayFormat = format;
    t.align = align;
    t.font.size = kSize;
    return t;
}

report::Variable& number(
    report::Band& band, const QString& name, const report::Rect& rect, const QString& format)
{
    // Typed as Double so that the display format applies to a numeric value.
    auto& v = band.addVariable(name, rect, report::Variable::DataType::Double);
    v.displayFormat = format;
    v.align = report::Align::Right;
    v.font.size = kSize;
    return v;
}

void headings(report::Band& band, double top, const std::vector<Heading>& columns)
{
    // A column with left 20 and width 30, at top 10, gets the rectangle 20, 10, 30, 4. The text is
    // decoded as UTF-8 to keep its accents.
    for (const Heading& c : columns)
        heading(band, QLatin1String(c.name), report::Rect { c.left, top, c.width, 4 },
            QString::fromUtf8(c.text), c.align);
}

} // namespace stock::cells
