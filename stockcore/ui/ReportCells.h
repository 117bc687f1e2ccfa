#pragma once
// The small items of the editions' column layouts, in the editions' type size.
#include <QString>

#include <vector>

#include "platform/report/Band.h"

namespace stock::cells
{

// The editions' type size (points).
inline constexpr double kSize = 7;

report::Label& label(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption = {}, report::Align align = report::Align::Left);
// A bold label: a column heading or a total's caption.
report::Label& heading(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption, report::Align align = report::Align::Left);
report::DBText& field(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& fieldName, const QString& format = {},
    report::Align align = report::Align::Left);
// A number set by the handlers, right-aligned.
report::Variable& number(
    report::Band& band, const QString& name, const report::Rect& rect, const QString& format);

// One column heading of a table: its item name, its text (UTF-8), its place and alignment.
struct Heading {
    const char* name;
    const char* text;
    double left;
    double width;
    report::Align align = report::Align::Left;
};
// The headings of a table, on one line at `top` of `band`.
void headings(report::Band& band, double top, const std::vector<Heading>& columns);

} // namespace stock::cells
