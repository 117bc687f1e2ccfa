/*
 * Draws laid-out pages on a QPainter, converting millimetres and points to the device's dots.
 * paint() takes a page's elements in their stored order, so later ones cover earlier ones, and
 * hands texts to drawText(), which gets lines, runs and glyph positions from RawFaces. The
 * document and the painter are held by reference and must outlive the PagePainter. The painter
 * must already be active on its device at construction, because the resolution is read there once.
 */
#include "platform/report/PagePainter.h"

#include <QFont>
#include <QGlyphRun>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "platform/report/Document.h"
#include "platform/report/TextLayout.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report
{

void prepareForManyPages()
{
#if defined(__GLIBC__)
    // The static makes the settings apply once per process, however many outputs call this.
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)done;
#endif
}

QPageLayout pageLayoutOf(const PageSetup& setup)
{
    // Fuzzy matching lets a size within a small tolerance of a standard one, such as 210 x 297 mm,
    // become that named paper. The orientation is applied afterwards, and landscape swaps the two
    // sides.
    const QPageSize size(QSizeF(setup.paperWidth, setup.paperHeight), QPageSize::Millimeter,
        QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
        setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The vertical resolution serves both axes. At 600 dpi there are 600 / 25.4 = 23.6 dots to the
// millimetre, and the faces get 600 / 72 = 8.33 dots to the point.
PagePainter::PagePainter(
    const Document& document, QPainter& painter, std::vector<PlacedText>* placed)
    : doc_(document)
    , painter_(painter)
    , placed_(placed)
    , dotsPerMm_(painter.device()->logicalDpiY() / 25.4)
    , faces_(std::make_unique<RawFaces>(document, painter.device()->logicalDpiY() / 72.0))
{
}

PagePainter::~PagePainter() = default;

void PagePainter::drawText(const Element& e, int pageIndex)
{
    const bool underline = doc_.fonts[size_t(e.font)].underline;
    const double s = dotsPerMm_;
    for (PlacedLine& line : faces_->place(e)) {
        double x = line.left * s;
        // A line may need several faces; each run starts where the advances of the one before
        // ended.
        for (const TextRun& run : faces_->runsOf(e.font, line.text)) {
            const QRawFont& raw = faces_->face(e.font, run.face);
            double width = 0;
            const QList<QPointF> positions = faces_->positionsOf(e.font, run, width);
            QGlyphRun glyphRun;
            glyphRun.setRawFont(raw);
            glyphRun.setGlyphIndexes(raw.glyphIndexesForString(run.text));
            glyphRun.setPositions(positions);
            glyphRun.setUnderline(underline);
            painter_.drawGlyphRun(QPointF(x, line.baseline * s), glyphRun);
            x += width;
        }
        // The line is moved away here, so this must stay after the last use of its text and
        // position.
        if (placed_)
            placed_->push_back({ pageIndex, doc_.bandOf(e), doc_.itemOf(e), std::move(line) });
    }
}

void PagePainter::paint(int pageIndex)
{
    const double s = dotsPerMm_;
    auto rectOf
        = [s](const Rect& r) { return QRectF(r.left * s, r.top * s, r.width * s, r.height * s); };
    auto penOf = [s](const QColor& color, double points) {
        QPen pen(color);
        // Points to dots by way of millimetres: 0.75 points at 600 dpi is 6.25 dots.
        pen.setWidthF(points / 72.0 * 25.4 * s);
        return pen;
    };
    QColor currentColor;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& e : doc_.pages[size_t(pageIndex)].elements) {
        switch (e.kind) {
        case Element::Kind::Text: {
            if (e.textLength == 0)
                break;
            const Font& f = doc_.fonts[size_t(e.font)];
            // Spares setting the pen for each text of the same colour. Lines and rectangles
            // replace the pen, so they reset currentColor to an invalid colour, which makes the
            // next text set its own again.
            if (f.color != currentColor || painter_.pen().style() != Qt::SolidLine) {
                painter_.setPen(f.color);
                currentColor = f.color;
            }
            drawText(e, pageIndex);
            break;
        }
        case Element::Kind::Line: {
            const Stroke& st = doc_.strokes[size_t(e.stroke)];
            painter_.setPen(penOf(st.color, st.weight));
            currentColor = QColor();
            const QRectF r = rectOf(e.rect);
            painter_.drawLine(
                QPointF(r.left(), r.top()), QPointF(r.left() + r.width(), r.top() + r.height()));
            break;
        }
        case Element::Kind::Rect: {
            currentColor = QColor();
            const Stroke& st = doc_.strokes[size_t(e.stroke)];
            // Weight 0 needs NoPen, since Qt draws a pen of width 0 as a hairline.
            painter_.setPen(st.weight > 0 ? penOf(st.color, st.weight) : QPen(Qt::NoPen));
            painter_.setBrush(st.fill.alpha() ? QBrush(st.fill) : QBrush(Qt::NoBrush));
            if (st.radius > 0)
                painter_.drawRoundedRect(rectOf(e.rect), st.radius * s, st.radius * s);
            else
                painter_.drawRect(rectOf(e.rect));
            painter_.setBrush(Qt::NoBrush);
            break;
        }
        case Element::Kind::Image: {
            const QImage& image = doc_.images[size_t(e.image)];
            if (image.isNull())
                break;
            const QRectF box = rectOf(e.rect);
            QSizeF size = image.size();
            // A 400 x 200 image in a 50 x 50 box becomes 50 x 25, set at the box's top left
            // corner.
            size.scale(box.size(), Qt::KeepAspectRatio);
            painter_.drawImage(QRectF(box.topLeft(), size), image);
            break;
        }
        }
    }
}

} // namespace report
