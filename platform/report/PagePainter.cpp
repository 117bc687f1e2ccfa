#include "platform/report/PagePainter.h"

#include <QGlyphRun>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include "platform/report/Document.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace report
{

void prepareForManyPages()
{
#if defined(__GLIBC__)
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
    const QPageSize size(QSizeF(setup.paperWidth, setup.paperHeight), QPageSize::Millimeter,
        QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size,
        setup.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

PagePainter::PagePainter(const Document& document, QPainter& painter)
    : doc_(document)
    , painter_(painter)
    , dotsPerMm_(painter.device()->logicalDpiY() / 25.4)
{
    fonts_.reserve(document.fonts.size());
    for (const Font& f : document.fonts) {
        QFont font(resolvedFamily(f.family));
        font.setPointSizeF(f.size);
        font.setBold(f.bold);
        font.setItalic(f.italic);
        font.setUnderline(f.underline);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        raw.setPixelSize(f.size * painter.device()->logicalDpiY() / 72.0);
        fonts_.push_back(font);
        rawFonts_.push_back(raw);
    }
}

bool PagePainter::drawLine(const Element& e, const QString& text, int font)
{
    const QRawFont& raw = rawFonts_[size_t(font)];
    if (!raw.isValid())
        return false;
    QList<quint32> glyphs = raw.glyphIndexesForString(text);
    for (quint32 g : glyphs)
        if (g == 0)
            return false;
    QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    double width = 0;
    for (QPointF& a : advances) {
        const double x = a.x();
        a.setX(width);
        a.setY(0);
        width += x;
    }
    const double s = dotsPerMm_;
    double x = e.rect.left * s;
    if (e.align == Align::Right)
        x += e.rect.width * s - width;
    else if (e.align == Align::Center)
        x += (e.rect.width * s - width) / 2;
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(advances);
    run.setUnderline(doc_.fonts[size_t(font)].underline);
    painter_.drawGlyphRun(QPointF(x, e.rect.top * s + raw.ascent()), run);
    return true;
}

void PagePainter::paint(int pageIndex)
{
    const double s = dotsPerMm_;
    auto rectOf
        = [s](const Rect& r) { return QRectF(r.left * s, r.top * s, r.width * s, r.height * s); };
    auto penOf = [s](const QColor& color, double points) {
        QPen pen(color);
        pen.setWidthF(points / 72.0 * 25.4 * s);
        return pen;
    };
    int currentFont = -1;
    QColor currentColor;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Element& e : doc_.pages[size_t(pageIndex)].elements) {
        switch (e.kind) {
        case Element::Kind::Text: {
            if (e.textLength == 0)
                break;
            // The document's own characters, not copied.
            const QString text
                = QString::fromRawData(doc_.texts.constData() + e.textAt, e.textLength);
            const Font& f = doc_.fonts[size_t(e.font)];
            if (e.font != currentFont) {
                painter_.setFont(fonts_[size_t(e.font)]);
                currentFont = e.font;
            }
            if (f.color != currentColor || painter_.pen().style() != Qt::SolidLine) {
                painter_.setPen(f.color);
                currentColor = f.color;
            }
            if (!e.wordWrap && !text.contains(QLatin1Char('\n')) && drawLine(e, text, e.font))
                break;
            int flags = Qt::AlignTop | Qt::TextDontClip;
            flags |= e.align == Align::Right ? Qt::AlignRight
                : e.align == Align::Center   ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
            flags |= e.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
            painter_.drawText(rectOf(e.rect), flags, text);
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
            size.scale(box.size(), Qt::KeepAspectRatio);
            painter_.drawImage(QRectF(box.topLeft(), size), image);
            break;
        }
        }
    }
}

} // namespace report
