#pragma once
#include <QFont>
#include <QPageLayout>
#include <QRawFont>

#include <vector>

class QPainter;

namespace report
{

struct Document;
struct PageSetup;

// The paper of a report as Qt's printers and PDF writer take it, without margins: the pages
// are drawn from the paper's corner.
QPageLayout pageLayoutOf(const PageSetup& setup);

// Readies the process for writing many pages: Qt's PDF engine takes and frees a large
// compression buffer for every page, and a long report's layout and PDF file grow large
// buffers, which the C library would hand back to the system and fault in again each time;
// keeping freed memory spares that. Called by the printer and the PDF outputs.
void prepareForManyPages();

// Draws laid-out pages on a painter whose device has the paper's size; shared by the PDF
// writer, the printer and the preview. Lengths follow the device's resolution.
class PagePainter
{
public:
    PagePainter(const Document& document, QPainter& painter);
    void paint(int pageIndex);

private:
    // Draws a single line of text from its glyphs, placed by the font's advances; false
    // when the font lacks a character (the painter's own text layout then falls back on
    // another font).
    bool drawLine(const struct Element& e, const QString& text, int font);

    const Document& doc_;
    QPainter& painter_;
    double dotsPerMm_;
    std::vector<QFont> fonts_;
    std::vector<QRawFont> rawFonts_;
};

} // namespace report
