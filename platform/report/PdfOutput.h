#pragma once
#include <QString>

namespace report
{

struct Document;

// Writes laid-out pages to a PDF file, without any dialog; false when the file cannot be
// written. Fonts are embedded. `first` and `last` are 1-based and inclusive; 0 for `last`
// is the last page.
bool writePdf(const Document& document, const QString& path, int first = 1, int last = 0);

} // namespace report
