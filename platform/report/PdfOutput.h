#pragma once
#include <QString>

namespace report
{

struct Document;

// Writes laid-out pages to a PDF file, without any dialog; false when the file cannot be
// written. Fonts are embedded.
bool writePdf(const Document& document, const QString& path);

} // namespace report
