#pragma once
#include <QPageLayout>
#include <memory>
#include <vector>

class QPainter;

namespace report
{

struct Document;
struct PageSetup;
struct PlacedText;
class RawFaces;

// The paper of a report as Qt's printers and PDF writer take it, without margins: the pages
// are drawn from the paper's corner.
QPageLayout pageLayoutOf(const PageSetup& setup);

// Readies the process for writing many pages: Qt's PDF engine takes and frees a large
// compression buffer for every page, and a long report's layout and PDF file grow large
// buffers, which the C library would hand back to the system and fault in again each time;
// keeping freed memory spares that. Called by the printer and the PDF outputs.
void prepareForManyPages();

// Draws laid-out pages on a painter whose device has the paper's size; shared by the printer
// and the preview. Lengths follow the device's resolution.
//
// Texts are laid out by the rule every output shares (TextLayout.h) and drawn from their
// glyphs, placed by the faces' design advances, as the PDF writer places them.
class PagePainter
{
public:
    // `placed`, when given, receives each line of text as it was placed.
    PagePainter(
        const Document& document, QPainter& painter, std::vector<PlacedText>* placed = nullptr);
    ~PagePainter();
    PagePainter(const PagePainter&) = delete;
    PagePainter& operator=(const PagePainter&) = delete;
    void paint(int pageIndex);

private:
    void drawText(const struct Element& e, int pageIndex);

    const Document& doc_;
    QPainter& painter_;
    std::vector<PlacedText>* placed_;
    double dotsPerMm_;
    std::unique_ptr<RawFaces> faces_;
};

} // namespace report
