/*
 * Breaks texts into lines, splits each line into runs by the face that can draw it, and places the
 * lines in their element's box. The free functions work on any TextMeasure, in thousandths of the
 * font size, and turn to millimetres only when lines are placed. RawFaces supplies such a measure
 * from QRawFont: it loads each face on first use and keeps it in two sizes, one to measure with
 * and one to draw with. Measuring and drawing both go through the same split into runs, so a width
 * counts the substitutes that are really drawn.
 */
#include "platform/report/TextLayout.h"

#include <QDebug>
#include <QFont>
#include <QSet>

#include <algorithm>
#include <mutex>

#include "platform/report/Document.h"

namespace report
{

namespace
{

constexpr double kMmPerPoint = 25.4 / 72.0;

// Says once per character and process which character no face could draw.
void noteMissing(char32_t c)
{
    static std::mutex lock;
    static QSet<char32_t> said;
    const std::lock_guard<std::mutex> guard(lock);
    if (said.contains(c))
        return;
    said.insert(c);
    qWarning().noquote() << QStringLiteral(
        "Impression : le caractère U+%1 manque aux polices de l'édition ; « \uFFFD » le remplace")
                                .arg(quint32(c), 4, 16, QLatin1Char('0'))
                                .toUpper();
}

// The no-break space U+00A0 is left out on purpose of the rules below: a line neither breaks at it
// nor loses it at its end.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x3000);
}

// A line may break between `at - 1` and `at`: after a space followed by something else, or
// after a hyphen between a character and a letter.
bool breakBefore(QStringView line, qsizetype at)
{
    const QChar before = line[at - 1];
    const QChar after = line[at];
    if (isSpace(before))
        return !isSpace(after);
    if (before == QLatin1Char('-') || before == QChar(0x2010))
        return at >= 2 && !isSpace(line[at - 2]) && after.isLetter();
    return false;
}

QStringView withoutTrailingSpaces(QStringView s)
{
    while (!s.isEmpty() && isSpace(s.back()))
        s.chop(1);
    return s;
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

} // namespace

QString fallbackFamily()
{
    return QStringLiteral("DejaVu Sans");
}

Font fallbackOf(const Font& font)
{
    Font f = font;
    f.family = fallbackFamily();
    return f;
}

bool TextMeasure::drawsAsIs(QStringView line)
{
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = line[i].unicode();
        // A surrogate pair is looked up as the one character it encodes; a lone surrogate is
        // looked up as it stands.
        if (line[i].isHighSurrogate() && i + 1 < n && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[i + 1]);
            ++i;
        }
        if (isControl(c) || !hasCharacter(0, c))
            return false;
    }
    return true;
}

// Walks the line once, holding back the stretch that the current face draws and adding it when the
// face changes. For "a\tb", the tab flushes "a" and adds a space to the same run, then "b" joins
// it too, which gives the single run "a b" in face 0.
std::vector<TextRun> runsOf(QStringView line, TextMeasure& measure)
{
    std::vector<TextRun> runs;
    if (measure.drawsAsIs(line)) {
        if (!line.isEmpty())
            runs.push_back({ line.toString(), 0 });
        return runs;
    }
    // The characters from `start` on that `face` draws as they stand, not added yet.
    qsizetype start = 0;
    int face = 0;
    const auto flush = [&](qsizetype end) {
        if (end > start) {
            // Neighbouring stretches of the same face join into one run, even with a dropped
            // control character between them.
            if (runs.empty() || runs.back().face != face)
                runs.push_back({ QString(), face });
            runs.back().text += line.mid(start, end - start);
        }
    };
    const auto add = [&](int which, QStringView part) {
        if (runs.empty() || runs.back().face != which)
            runs.push_back({ QString(), which });
        runs.back().text += part;
    };
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n;) {
        char32_t c = line[i].unicode();
        qsizetype length = 1;
        if (line[i].isHighSurrogate() && i + 1 < n && line[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(line[i], line[i + 1]);
            length = 2;
        }
        const bool control = isControl(c);
        // Negative values are no faces: -1 marks a control character, -2 one that neither face
        // has.
        const int which = control        ? -1
            : measure.hasCharacter(0, c) ? 0
            : measure.hasCharacter(1, c) ? 1
                                         : -2;
        // Negative values enter this branch even when repeated, since each such character must be
        // replaced or dropped by itself.
        if (which != face || which < 0) {
            flush(i);
            if (c == u'\t')
                add(0, u" "); // a tab prints as a space
            else if (which == -2) {
                noteMissing(c);
                add(1, QStringView(u"\uFFFD"));
            }
            face = which;
            // The stretch restarts after a character that is not drawn as it stands, so flush()
            // finds nothing pending while `face` is negative.
            start = which >= 0 ? i : i + length;
        }
        i += length;
    }
    flush(n);
    return runs;
}

double widthOf(QStringView line, TextMeasure& measure)
{
    if (measure.drawsAsIs(line))
        return line.isEmpty() ? 0 : measure.widthOf(0, line);
    double width = 0;
    for (const TextRun& run : runsOf(line, measure))
        width += measure.widthOf(run.face, run.text);
    return width;
}

std::vector<QString> linesOf(QStringView text, bool wrap, double limit, TextMeasure& measure)
{
    std::vector<QString> lines;
    if (!wrap) {
        QString one = text.toString();
        const auto breaks
            = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
        if (std::any_of(text.begin(), text.end(), breaks)) {
            // The pair goes first, or a CRLF would become two spaces.
            one.replace(QLatin1String("\r\n"), QLatin1String(" "));
            one.replace(QLatin1Char('\r'), QLatin1Char(' '));
            one.replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
        lines.push_back(std::move(one));
        return lines;
    }
    for (QStringView line : text.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && line.back() == QLatin1Char('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            // An empty line keeps its entry, because placeLines() derives the height of each line
            // from its index.
            lines.emplace_back();
            continue;
        }
        // Each round takes the longest start that fits and goes on with the rest. With a limit of
        // 3000 and characters 500 wide, "ab cdefgh ij" gives "ab" (adding the next word makes
        // 4500), then "cdefgh" (exactly 3000), then "ij". A cut is always at 1 or more, so the
        // rest shrinks and the loop ends.
        while (!line.isEmpty()) {
            if (widthOf(line, measure) <= limit) {
                lines.push_back(line.toString());
                break;
            }
            qsizetype fits = -1; // the last break whose line fits
            qsizetype first = -1; // the first break of all
            for (qsizetype at = 1; at < line.size(); ++at) {
                if (!breakBefore(line, at))
                    continue;
                if (first < 0)
                    first = at;
                // Spaces at the break do not count against the limit, as they are dropped from the
                // line.
                if (widthOf(withoutTrailingSpaces(line.left(at)), measure) > limit)
                    break;
                fits = at;
            }
            const qsizetype at = fits > 0 ? fits : first; // a word wider than the box overflows
            // With no place to break at all, the rest stays on one line and overflows.
            if (at <= 0) {
                lines.push_back(line.toString());
                break;
            }
            lines.push_back(withoutTrailingSpaces(line.left(at)).toString());
            line = line.mid(at);
        }
    }
    return lines;
}

std::vector<PlacedLine> placeLines(
    const Element& e, QStringView text, double size, const LineMetrics& m, TextMeasure& measure)
{
    // At 8 points a unit is 8 / 1000 * 0.3528 = 0.00282 mm, so a box 50 mm wide sets a limit of
    // about 17717 units.
    const double perUnit = size / 1000 * kMmPerPoint; // mm per thousandth of the size
    const std::vector<QString> lines = linesOf(text, e.wordWrap, e.rect.width / perUnit, measure);
    std::vector<PlacedLine> placed;
    placed.reserve(lines.size());
    const double spacing = (m.ascent + m.descent + m.leading) * perUnit;
    for (size_t i = 0; i < lines.size(); ++i) {
        PlacedLine p;
        p.text = lines[i];
        p.width = widthOf(p.text, measure) * perUnit;
        p.left = e.rect.left;
        // A line wider than its box makes the difference negative: right-aligned it sticks out on
        // the left, centred it sticks out equally on both sides.
        if (e.align == Align::Right)
            p.left += e.rect.width - p.width;
        else if (e.align == Align::Center)
            p.left += (e.rect.width - p.width) / 2;
        // The first baseline lies one ascent below the top of the box. With an ascent of 900 at 10
        // points, that is 3.175 mm.
        p.baseline = e.rect.top + m.ascent * perUnit + double(i) * spacing;
        // Spaces at either end ink nothing; most lines have none.
        const QStringView text(p.text);
        const qsizetype trail = text.size() - withoutTrailingSpaces(text).size();
        qsizetype lead = 0;
        while (lead < text.size() - trail && isSpace(text[lead]))
            ++lead;
        p.inkLeft = p.left + (lead ? widthOf(text.left(lead), measure) * perUnit : 0);
        p.inkRight = p.left + p.width - (trail ? widthOf(text.right(trail), measure) * perUnit : 0);
        // A blank or empty line gets an ink width of exactly zero, with no rounding left over from
        // the subtraction, so callers can recognise it by inkRight <= inkLeft.
        if (lead + trail == text.size())
            p.inkRight = p.inkLeft;
        p.top = p.baseline - m.ascent * perUnit;
        p.bottom = p.baseline + m.descent * perUnit;
        placed.push_back(std::move(p));
    }
    return placed;
}

} // namespace report

namespace report
{

namespace
{

// The design advances of a text in a face made at one pixel per design unit.
QList<QPointF> designAdvances(const QRawFont& raw, QStringView text)
{
    return raw.advancesForGlyphIndexes(
        raw.glyphIndexesForString(text.toString()), QRawFont::UseDesignMetrics);
}

} // namespace

// Ties one font of the document to the TextMeasure interface, so that the free functions can ask
// about its two faces by number. It borrows the RawFaces and must not outlive it.
class RawFaces::Measure : public TextMeasure
{
public:
    Measure(RawFaces& faces, int font)
        : faces_(faces)
        , font_(font)
    {
    }
    bool hasCharacter(int which, char32_t c) override
    {
        const QRawFont& raw = faces_.faces(font_, which).design;
        return raw.isValid() && raw.supportsCharacter(c);
    }
    double widthOf(int which, QStringView text) override
    {
        const QRawFont& raw = faces_.faces(font_, which).design;
        if (!raw.isValid())
            return 0;
        double width = 0;
        for (const QPointF& a : designAdvances(raw, text))
            width += a.x();
        // Turns design pixels into thousandths of the size: an advance of 1024 in a face of 2048
        // pixels gives 500.
        return width * 1000 / raw.pixelSize();
    }

private:
    RawFaces& faces_;
    int font_;
};

RawFaces::RawFaces(const Document& document, double pixelsPerPoint)
    : doc_(document)
    , pixelsPerPoint_(pixelsPerPoint)
{
    // Both lists get their full size here and never grow, so references returned by faces() stay
    // valid while other faces load.
    for (auto& faces : faces_)
        faces.resize(document.fonts.size());
}

RawFaces::~RawFaces() = default;

// Loads the face on the first call that needs it. `font` must be an index into the document's
// fonts and `which` 0 or 1; neither is checked.
RawFaces::Faces& RawFaces::faces(int font, int which)
{
    Faces& f = faces_[which][size_t(font)];
    if (!f.draw.isValid()) {
        const Font& own = doc_.fonts[size_t(font)];
        const Font wanted = which == 0 ? own : fallbackOf(own);
        QFont qfont(resolvedFamily(wanted.family));
        qfont.setBold(wanted.bold);
        qfont.setItalic(wanted.italic);
        // Hinting would fit glyphs to the pixel grid, while the places come from unhinted design
        // advances.
        qfont.setHintingPreference(QFont::PreferNoHinting);
        f.draw = QRawFont::fromFont(qfont);
        f.design = f.draw;
        const QByteArray head = f.design.fontTable("head");
        // The "head" table of a font holds its units per em as a big-endian number at bytes 18 and
        // 19: 0x08 0x00 reads as 2048. A table too short to hold it counts as 2048, and a value
        // below 16 is raised to 16.
        const int unitsPerEm = head.size() >= 20
            ? std::max(16, int(uchar(head[18])) << 8 | int(uchar(head[19])))
            : 2048;
        f.design.setPixelSize(unitsPerEm);
        f.draw.setPixelSize(wanted.size * pixelsPerPoint_);
    }
    return f;
}

const QRawFont& RawFaces::face(int font, int which)
{
    return faces(font, which).draw;
}

// Turns the advances into start places in the same list, so each advance is read before its entry
// is overwritten. With a drawing size of 80 pixels and a design size of 2048, an advance of 1024
// moves the next glyph by 40 pixels. `width` ends as the whole run's advance.
QList<QPointF> RawFaces::positionsOf(int font, const TextRun& run, double& width)
{
    const Faces& f = faces(font, run.face);
    QList<QPointF> positions = designAdvances(f.design, run.text);
    const double scale = f.draw.pixelSize() / f.design.pixelSize();
    width = 0;
    for (QPointF& p : positions) {
        const double advance = p.x() * scale;
        p = QPointF(width, 0);
        width += advance;
    }
    return positions;
}

std::vector<TextRun> RawFaces::runsOf(int font, QStringView line)
{
    Measure measure(*this, font);
    return report::runsOf(line, measure);
}

// Line spacing comes from the report's font alone, so a line with fallback characters is no taller
// than the others. If that font could not be loaded, nothing is placed.
std::vector<PlacedLine> RawFaces::place(const Element& e)
{
    const QRawFont& own = faces(e.font, 0).design;
    if (!own.isValid() || own.pixelSize() <= 0)
        return {};
    const double perPixel = 1000 / own.pixelSize(); // thousandths of the size per unit
    Measure measure(*this, e.font);
    return placeLines(e, doc_.textOf(e), doc_.fonts[size_t(e.font)].size,
        { own.ascent() * perPixel, own.descent() * perPixel, own.leading() * perPixel }, measure);
}

} // namespace report
