/*
 * Writes the chosen pages of a laid-out document as a PDF file. The entry point reserves the
 * objects that others refer to, and a page writer then turns the elements of each page into
 * drawing operators in one buffer. The writer remembers the font, colours, line weight and text
 * position already in force, so that an operator is written only when something changes. Text is
 * placed line by line, with a fallback face for characters that the report's font lacks. Fonts and
 * the shared resource dictionary are written after the pages, once it is known which glyphs and
 * images were used.
 */
#include "platform/report/PdfOutput.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PdfFonts.h"
#include "platform/report/Printer.h"
#include "platform/report/TextLayout.h"

namespace report
{

namespace
{

// The document measures in millimetres and the file in points, 72 to an inch of 25.4 mm: a width
// of 210 mm becomes about 595.28.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Rounds to hundredths of a point. Callers that add up rounded steps must add the rounded values,
// as text() does, or the error grows.
double rounded(double v)
{
    return std::round(v * 100) / 100;
}

// The faces of one report font in the file: its own, and the fallback, embedded only once a
// text needs it.
class PdfMeasure : public TextMeasure
{
public:
    PdfMeasure(PdfFonts& fonts, const Font& font, int face, int& fallback)
        : fonts_(fonts)
        , font_(font)
        , face_(face)
        , fallback_(fallback)
    {
    }
    int face(int which)
    {
        if (which == 0)
            return face_;
        // The fallback is asked for at the first query that reaches it. The reference leads to the
        // page writer's table, so later elements with the same font find the face there.
        if (fallback_ < 0)
            fallback_ = fonts_.faceOf(fallbackOf(font_));
        return fallback_;
    }
    bool hasCharacter(int which, char32_t c) override
    {
        return fonts_.hasCharacter(face(which), c);
    }
    double widthOf(int which, QStringView text) override
    {
        return fonts_.widthOf(face(which), text);
    }
    // Asks the font's own face alone: true means that the line needs no split into runs and no
    // fallback.
    bool drawsAsIs(QStringView line) override { return fonts_.drawsAsIs(face_, line); }

private:
    PdfFonts& fonts_;
    const Font& font_;
    int face_;
    int& fallback_;
};

// Writes the pages of a document: one content stream per page, written when the page is
// done; fonts and images are shared by every page through one resource dictionary.
class PageWriter
{
public:
    PageWriter(const Document& doc, PdfFile& file, PdfFonts& fonts, int parent, int resources,
        std::vector<PlacedText>* placed)
        : doc_(doc)
        , file_(file)
        , fonts_(fonts)
        , parent_(parent)
        , resources_(resources)
        , placed_(placed)
        , faceOfFont_(doc.fonts.size(), -1)
        , fallbackOfFont_(doc.fonts.size(), -1)
        , width_(doc.page.width() * kPointsPerMm)
        , height_(doc.page.height() * kPointsPerMm)
    {
        out_.reserve(64 << 10);
    }

    // Writes page `index` of the document; returns its object.
    int write(size_t index);
    // The resources that the pages name: fonts and images.
    std::string resources() const;

private:
    void text(const Element& e);
    void line(const Element& e);
    void frame(const Element& e);
    void image(const Element& e);
    void setFace(int face, double size);
    void beginText();
    void endText();
    void setFill(const QColor& color);
    void setStroke(const QColor& color, double weight);
    void color(const QColor& color, const char* op);
    void number(double v)
    {
        appendPdfNumber(out_, v);
        out_ += ' ';
    }
    double x(double mm) const { return mm * kPointsPerMm; }
    // The document measures down from the top of the page and PDF up from the bottom. On a page
    // 297 mm high, 0 gives about 841.89 and 297 gives 0.
    double y(double mm) const { return height_ - mm * kPointsPerMm; }
    int imageObject(int index);

    const Document& doc_;
    PdfFile& file_;
    PdfFonts& fonts_;
    int parent_;
    int resources_;
    // May be null. Otherwise it receives one entry for each line of text written.
    std::vector<PlacedText>* placed_;
    // Both tables are indexed by the document's font number; -1 means that no face has been asked
    // for yet.
    std::vector<int> faceOfFont_;
    std::vector<int> fallbackOfFont_;
    QHash<qint64, int> imageOfKey_; // image resource by the image's cache key
    std::vector<int> images_; // objects of the image resources
    double width_;
    double height_;
    std::string out_;

    // The state of the page being written.
    int page_ = 0;
    // True between BT and ET. Consecutive text elements share one text object, so whatever draws a
    // path or an image must call endText() first.
    bool inText_ = false;
    double textX_ = 0; // where the current text line starts
    double textY_ = 0;
    int face_ = -1;
    double size_ = 0;
    QColor fill_;
    QColor stroke_;
    double weight_ = -1;
};

// Resets the remembered state to what a PDF page starts with: black for fill and stroke, and a
// line weight of 1. Each content stream starts afresh, so state kept from the page before would
// suppress operators that this page needs. A page has no initial font, hence face -1, which makes
// the first setFace() write one.
int PageWriter::write(size_t index)
{
    out_.clear();
    page_ = int(index);
    inText_ = false;
    face_ = -1;
    fill_ = Qt::black;
    stroke_ = Qt::black;
    weight_ = 1;
    out_ += "2 J 2 j\n"; // square caps, bevelled joins, as the screen draws lines
    for (const Element& e : doc_.pages[index].elements) {
        switch (e.kind) {
        case Element::Kind::Text:
            text(e);
            break;
        case Element::Kind::Line:
            line(e);
            break;
        case Element::Kind::Rect:
            frame(e);
            break;
        case Element::Kind::Image:
            image(e);
            break;
        }
    }
    // The last element may have left its text object open, and the stream must not end inside one.
    endText();
    const int content = file_.reserve();
    file_.stream(content, "", out_);
    const int page = file_.reserve();
    std::string dict = "<< /Type /Page /Parent " + std::to_string(parent_) + " 0 R /MediaBox [0 0 ";
    appendPdfNumber(dict, width_);
    dict += ' ';
    appendPdfNumber(dict, height_);
    dict += "] /Resources " + std::to_string(resources_) + " 0 R /Contents "
        + std::to_string(content) + " 0 R >>";
    file_.object(page, dict);
    return page;
}

void PageWriter::beginText()
{
    if (inText_)
        return;
    out_ += "BT\n";
    inText_ = true;
    // BT puts the line start back at the origin, so the first Td after it moves by absolute
    // coordinates.
    textX_ = 0;
    textY_ = 0;
}

void PageWriter::endText()
{
    if (!inText_)
        return;
    out_ += "ET\n";
    inText_ = false;
}

void PageWriter::color(const QColor& c, const char* op)
{
    // With a point whatever the C library's locale: "0,502" would end the page's texts.
    for (const double component : { c.redF(), c.greenF(), c.blueF() }) {
        // Components lie between 0 and 1 and take five characters each, such as "0.502" for 128 of
        // 255, so the buffer cannot run out.
        char buffer[32];
        const auto written
            = std::to_chars(buffer, buffer + sizeof buffer, component, std::chars_format::fixed, 3);
        out_.append(buffer, written.ptr);
        out_ += ' ';
    }
    out_ += op;
    out_ += '\n';
}

void PageWriter::setFill(const QColor& c)
{
    // Alpha is left out of the comparison, since the operator carries red, green and blue only.
    if (c.rgb() == fill_.rgb())
        return;
    color(c, "rg");
    fill_ = c;
}

void PageWriter::setStroke(const QColor& c, double weight)
{
    // Colour and weight are tracked apart, so a change of one does not repeat the other. The
    // weight is in points already and is not converted.
    if (c.rgb() != stroke_.rgb()) {
        color(c, "RG");
        stroke_ = c;
    }
    if (weight != weight_) {
        number(weight);
        out_ += "w\n";
        weight_ = weight;
    }
}

void PageWriter::setFace(int face, double size)
{
    // The font outlives ET in a content stream, so the remembered face and size stay valid from
    // one text object to the next within a page.
    if (face == face_ && size == size_)
        return;
    out_ += "/F" + std::to_string(face) + ' ';
    number(size);
    out_ += "Tf\n";
    face_ = face;
    size_ = size;
}

// Breaks the element's text into placed lines, writes each as one or more strings, then draws the
// underlines as filled bars. The line positions come from the metrics of the font's own face, even
// where runs use the fallback.
void PageWriter::text(const Element& e)
{
    const QStringView text = doc_.textOf(e);
    if (text.isEmpty())
        return;
    const Font& f = doc_.fonts[size_t(e.font)];
    int& face = faceOfFont_[size_t(e.font)];
    int& fallback = fallbackOfFont_[size_t(e.font)];
    if (face < 0)
        face = fonts_.faceOf(f);
    const PdfFonts::Metrics& m = fonts_.metrics(face);
    const double size = f.size;
    const double perUnit = size / 1000; // points per thousandth of the size
    PdfMeasure measure(fonts_, f, face, fallback);
    const std::vector<PlacedLine> lines
        = placeLines(e, text, size, { m.ascent, m.descent, m.leading }, measure);

    beginText();
    setFill(f.color);
    struct Underline {
        double x, y, width;
    };
    std::vector<Underline> underlines;
    for (const PlacedLine& line : lines) {
        // The page recorded is its index in the document, from 0, not its place in the file: when
        // printing starts at page 3, the first entries carry 2.
        if (placed_)
            placed_->push_back({ page_, doc_.bandOf(e), doc_.itemOf(e), line });
        const double baseline = y(line.baseline);
        const double left = x(line.left);
        // Td moves relative to the start of the previous line, not to the end of its text. The
        // rounded steps are added up, so the remembered position is the one the file has. With
        // baselines 700.004 and 688.338 the steps are 700 and -11.66, which leads to 688.34; the
        // error never adds up over the lines.
        const double dx = rounded(left - textX_);
        const double dy = rounded(baseline - textY_);
        number(dx);
        number(dy);
        out_ += "Td ";
        textX_ += dx;
        textY_ += dy;
        if (measure.drawsAsIs(line.text)) {
            // One run of the report's font (an empty line too: "()Tj").
            setFace(face, size);
            fonts_.appendText(face_, line.text, out_);
            out_ += "Tj\n";
        } else {
            // Each string moves the text position on by its own width, so the runs follow one
            // another without a Td between them. The face must be set before appendText(), because
            // glyph codes mean something only in their own face.
            const std::vector<TextRun> runs = runsOf(line.text, measure);
            for (const TextRun& run : runs) {
                setFace(measure.face(run.face), size);
                fonts_.appendText(face_, run.text, out_);
                out_ += "Tj\n";
            }
            if (runs.empty()) {
                setFace(face, size);
                out_ += "()Tj\n";
            }
        }
        if (f.underline)
            underlines.push_back({ left, baseline - m.underlinePosition * perUnit, x(line.width) });
    }
    // Rectangles are not allowed inside a text object, so the underlines wait until all lines are
    // written. They take the fill colour that the text has set.
    if (!underlines.empty()) {
        endText();
        const double thickness = std::max(0.1, m.underlineThickness * perUnit);
        for (const Underline& u : underlines) {
            number(u.x);
            // A rectangle is given by its lower edge, and the underline position is the middle of
            // the bar. At size 10, a position of 100 and a thickness of 50 give a bar 0.5 points
            // thick whose lower edge is 1.25 points below the baseline.
            number(u.y - thickness / 2);
            number(u.width);
            number(thickness);
            out_ += "re f\n";
        }
    }
}

void PageWriter::line(const Element& e)
{
    endText();
    const Stroke& st = doc_.strokes[size_t(e.stroke)];
    setStroke(st.color, st.weight);
    number(x(e.rect.left));
    number(y(e.rect.top));
    out_ += "m ";
    number(x(e.rect.right()));
    number(y(e.rect.bottom()));
    out_ += "l S\n";
}

void PageWriter::frame(const Element& e)
{
    const Stroke& st = doc_.strokes[size_t(e.stroke)];
    const bool stroke = st.weight > 0;
    const bool fill = st.fill.alpha() > 0;
    // With nothing to draw, this returns before endText(), so an open text object can go on.
    if (!stroke && !fill)
        return;
    endText();
    if (stroke)
        setStroke(st.color, st.weight);
    if (fill)
        setFill(st.fill);
    const double l = x(e.rect.left);
    const double r = x(e.rect.right());
    const double t = y(e.rect.top);
    const double b = y(e.rect.bottom());
    // A box of 40 by 10 points with a radius of 8 gets 5, half its height. A radius of zero or
    // less takes the plain rectangle below.
    const double radius
        = std::min({ x(st.radius), (r - l) / 2, (t - b) / 2 }); // corners never overlap
    if (radius > 0) {
        // Quarter circles as Bézier curves.
        const double k = radius * (1 - 0.5523);
        auto point = [this](double px, double py) {
            number(px);
            number(py);
        };
        point(l + radius, t);
        out_ += "m ";
        point(r - radius, t);
        out_ += "l ";
        point(r - k, t);
        point(r, t - k);
        point(r, t - radius);
        out_ += "c ";
        point(r, b + radius);
        out_ += "l ";
        point(r, b + k);
        point(r - k, b);
        point(r - radius, b);
        out_ += "c ";
        point(l + radius, b);
        out_ += "l ";
        point(l + k, b);
        point(l, b + k);
        point(l, b + radius);
        out_ += "c ";
        point(l, t - radius);
        out_ += "l ";
        point(l, t - k);
        point(l + k, t);
        point(l + radius, t);
        out_ += "c h ";
    } else {
        number(l);
        number(b);
        number(r - l);
        number(t - b);
        out_ += "re ";
    }
    // One operator paints the whole path: B fills and then strokes, so the outline lies over the
    // fill.
    out_ += stroke && fill ? "B\n" : stroke ? "S\n" : "f\n";
}

// Returns the number in the resource name, not the object number. Images are looked up by cache
// key, so entries of the document that share their pixel data are written once for all pages.
int PageWriter::imageObject(int index)
{
    const QImage& source = doc_.images[size_t(index)];
    if (const auto found = imageOfKey_.constFind(source.cacheKey()); found != imageOfKey_.cend())
        return *found;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
    std::string pixels;
    pixels.reserve(size_t(rgb.width() * rgb.height() * 3));
    // QImage pads its rows to four bytes, while the PDF stream holds them packed, so they are
    // copied one by one: a row of 5 pixels takes 15 bytes out of 16.
    for (int row = 0; row < rgb.height(); ++row)
        pixels.append(
            reinterpret_cast<const char*>(rgb.constScanLine(row)), size_t(rgb.width() * 3));
    const std::string size = " /Width " + std::to_string(rgb.width()) + " /Height "
        + std::to_string(rgb.height()) + " /BitsPerComponent 8";
    std::string dict = " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB";
    // The RGB pixels carry no transparency. It goes into a gray image of the same size, one byte a
    // pixel, which the main image names as its soft mask.
    if (source.hasAlphaChannel()) {
        const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
        std::string mask;
        mask.reserve(size_t(alpha.width() * alpha.height()));
        for (int row = 0; row < alpha.height(); ++row)
            mask.append(
                reinterpret_cast<const char*>(alpha.constScanLine(row)), size_t(alpha.width()));
        const int maskObject = file_.reserve();
        file_.stream(maskObject,
            " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray", mask);
        dict += " /SMask " + std::to_string(maskObject) + " 0 R";
    }
    const int object = file_.reserve();
    file_.stream(object, dict, pixels);
    images_.push_back(object);
    const int resource = int(images_.size()) - 1;
    imageOfKey_.insert(source.cacheKey(), resource);
    return resource;
}

void PageWriter::image(const Element& e)
{
    const QImage& source = doc_.images[size_t(e.image)];
    if (source.isNull())
        return;
    endText();
    QSizeF size = source.size();
    // Fits the image into the element's box without distortion, at its top left: 200 by 100 pixels
    // in a box of 50 by 50 mm become 50 by 25 mm.
    size.scale(QSizeF(e.rect.width, e.rect.height), Qt::KeepAspectRatio);
    const int resource = imageObject(e.image);
    // An image fills the unit square, which the matrix scales to its size and moves to its lower
    // left corner. q and Q confine the matrix to this image; colours and fonts do not change in
    // between, so the remembered state stays right.
    out_ += "q ";
    number(x(size.width()));
    out_ += "0 0 ";
    number(x(size.height()));
    number(x(e.rect.left));
    number(y(e.rect.top + size.height()));
    out_ += "cm /I" + std::to_string(resource) + " Do Q\n";
}

// Must be called after the last page, when no more faces or images can be added. The names use the
// same numbers as setFace() and image().
std::string PageWriter::resources() const
{
    std::string out = "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    for (int face = 0; face < fonts_.faceCount(); ++face)
        out += " /F" + std::to_string(face) + ' ' + std::to_string(fonts_.objectOf(face)) + " 0 R";
    out += " >> /XObject <<";
    for (size_t i = 0; i < images_.size(); ++i)
        out += " /I" + std::to_string(i) + ' ' + std::to_string(images_[i]) + " 0 R";
    out += " >> >>";
    return out;
}

} // namespace

bool writePdf(const Document& document, const QString& path, int first, int last,
    std::vector<PlacedText>* placed)
{
    std::tie(first, last) = pagesToPrint(document, first, last);
    PdfFile file;
    if (!file.open(path))
        return false;
    // Numbers are reserved before anything is written because each page names its parent and the
    // resources, whose contents are known only at the end.
    const int catalog = file.reserve();
    const int pages = file.reserve();
    const int resources = file.reserve();
    const int info = file.reserve();
    PdfFonts fonts(file);
    PageWriter writer(document, file, fonts, pages, resources, placed);
    std::string kids;
    // The page range counts from 1, the document's vector from 0.
    for (int i = first; i <= last; ++i)
        kids += std::to_string(writer.write(size_t(i - 1))) + " 0 R ";
    // Has to follow the pages, since writing their texts marks the glyphs that the subsets must
    // keep.
    if (!fonts.writeAll())
        return false;
    file.object(resources, writer.resources());
    file.object(pages,
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(last - first + 1) + " >>");
    file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    std::string about = "<< /Creator (Torvel) /Producer (Torvel) /Title ";
    appendPdfTextString(about, document.title);
    about += " /CreationDate (D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString()
        + "Z) >>";
    file.object(info, about);
    return file.finish(catalog, info);
}

} // namespace report
