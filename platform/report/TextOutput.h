#pragma once
#include <QString>

namespace report
{

struct Document;

// The text rendering of laid-out pages, for tests: a heading per page, then one line per
// thing drawn, in drawing order, with its band, item, place (mm from the paper's corner)
// and text. Invisible items are not drawn, so they do not appear.
QString renderText(const Document& document);
// One page (0-based) of it.
QString renderPage(const Document& document, int pageIndex);

} // namespace report
