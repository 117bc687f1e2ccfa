/*
 * Writes laid-out pages as plain text that can be compared line by line. The whole rendering
 * starts with a line on the report and its paper, then goes through the pages in order; a single
 * page comes out in the same form without that first line. Each element becomes one line: padded
 * names, its box, then details that depend on its kind.
 */
#include "platform/report/TextOutput.h"

#include "platform/report/Document.h"

namespace report
{

namespace
{

// Two decimals, padded to seven characters so that columns line up: 12.5 becomes "12.50" after two
// spaces. Longer numbers are not cut.
QString mm(double v)
{
    return QString::number(v, 'f', 2).rightJustified(7);
}

// Shows both the place in the document, counted from 1, and the number the page itself carries, as
// the two can differ.
QString pageHeading(const Document& doc, int index)
{
    const Page& page = doc.pages[size_t(index)];
    return QStringLiteral("--- page %1/%2 (numbered %3)\n")
        .arg(index + 1)
        .arg(doc.pageCount())
        .arg(page.number);
}

QString quoted(QString text)
{
    // Backslashes are doubled first; done later, this would also double those added for line
    // breaks. The escapes keep a text of several lines on one output line.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString alignTag(Align a)
{
    switch (a) {
    case Align::Left:
        return QStringLiteral("L");
    case Align::Center:
        return QStringLiteral("C");
    case Align::Right:
        return QStringLiteral("R");
    }
    return {};
}

void appendPage(QString& out, const Document& doc, int index)
{
    out += pageHeading(doc, index);
    for (const Element& e : doc.pages[size_t(index)].elements) {
        // Padding never cuts, so a band name longer than 16 characters pushes the rest of its line
        // to the right.
        out += doc.bandOf(e).leftJustified(16);
        out += QLatin1Char(' ');
        out += doc.itemOf(e).leftJustified(20);
        out += QStringLiteral(" x%1 y%2 w%3 h%4  ")
                   .arg(mm(e.rect.left), mm(e.rect.top), mm(e.rect.width), mm(e.rect.height));
        switch (e.kind) {
        case Element::Kind::Text: {
            const Font& f = doc.fonts[size_t(e.font)];
            QString style = QString::number(f.size);
            if (f.bold)
                style += QLatin1Char('b');
            if (f.italic)
                style += QLatin1Char('i');
            // The three values go in with one call, so a "%1" inside the report's text is printed
            // and not taken for a placeholder.
            out += QStringLiteral("text %1 %2 %3")
                       .arg(alignTag(e.align), style, quoted(doc.textOf(e).toString()));
            break;
        }
        case Element::Kind::Line:
            out += QStringLiteral("line %1pt").arg(doc.strokes[size_t(e.stroke)].weight);
            break;
        case Element::Kind::Rect: {
            const Stroke& st = doc.strokes[size_t(e.stroke)];
            out += QStringLiteral("frame %1pt").arg(st.weight);
            if (st.radius > 0)
                out += QStringLiteral(" r%1").arg(st.radius);
            break;
        }
        case Element::Kind::Image: {
            const QImage& image = doc.images[size_t(e.image)];
            // Only the size in pixels is written: two different images of the same size read
            // alike.
            out += QStringLiteral("image %1x%2").arg(image.width()).arg(image.height());
            break;
        }
        }
        out += QLatin1Char('\n');
    }
}

} // namespace

QString renderText(const Document& document)
{
    const PageSetup& p = document.page;
    QString out = QStringLiteral("report %1: %2 x %3 mm %4, %5 page(s)\n")
                      .arg(document.name)
                      .arg(p.width())
                      .arg(p.height())
                      .arg(p.orientation == Orientation::Portrait ? QStringLiteral("portrait")
                                                                  : QStringLiteral("landscape"))
                      .arg(document.pageCount());
    for (int i = 0; i < document.pageCount(); ++i)
        appendPage(out, document, i);
    return out;
}

QString renderPage(const Document& document, int pageIndex)
{
    QString out;
    // An index outside the document gives an empty string.
    if (pageIndex >= 0 && pageIndex < document.pageCount())
        appendPage(out, document, pageIndex);
    return out;
}

} // namespace report
