#pragma once
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringView>

#include <vector>

#include "platform/report/Types.h"

namespace report
{

struct Document;
struct Element;

// How every output lays a text out: the same lines, broken at the same places, and in each
// line the same characters drawn by the same face, whether the text goes to the screen, to
// a printer or to a PDF file.
//
// A character that the report's font lacks is drawn by the fallback face; one that neither
// has prints as the replacement character "�" of the fallback face (and a line in the log
// says which character it stood for), never as nothing.

// The family of the fallback face (Debian's fonts-dejavu-core).
QString fallbackFamily();
// The font that draws what `font` lacks: the fallback family in the same size and style.
Font fallbackOf(const Font& font);

// The glyphs and widths of one output's faces. Face 0 is the report's font, face 1 its
// fallback. Widths are in thousandths of the font size.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual bool hasCharacter(int face, char32_t c) = 0;
    virtual double widthOf(int face, QStringView text) = 0;
    // Whether face 0 draws every character of the line as it stands: no control character,
    // none that the face lacks. Most lines are, and print as one run.
    virtual bool drawsAsIs(QStringView line);
};

// A part of a line that one face draws.
struct TextRun {
    QString text;
    int face = 0; // 0: the report's font, 1: the fallback
};

// The runs of one line. Control characters are dropped, tabs printed as spaces.
std::vector<TextRun> runsOf(QStringView line, TextMeasure& measure);
// The width of one line, in thousandths of the font size.
double widthOf(QStringView line, TextMeasure& measure);

// The lines a text prints on. A one-line text is one line, its line breaks shown as spaces.
// A wrapped text keeps its own lines and breaks each one where it would be wider than
// `limit` (thousandths of the font size): after the last space or hyphen that keeps it within
// the limit; the spaces at a break are dropped; a word wider than the limit overflows.
std::vector<QString> linesOf(QStringView text, bool wrap, double limit, TextMeasure& measure);

// One line of a text as an output places it: its text, the left end of its first character
// and its baseline, in mm from the paper's top left corner.
struct PlacedLine {
    QString text;
    double left = 0;
    double baseline = 0;
    double width = 0; // mm
    // What the line inks: from the first to the last character that is not a space, and
    // from the face's ascent above the baseline to its descent below (mm).
    double inkLeft = 0;
    double inkRight = 0;
    double top = 0;
    double bottom = 0;
};

// The vertical metrics of a face, in thousandths of its size.
struct LineMetrics {
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// Where the lines of a text element go, given the metrics of its font.
std::vector<PlacedLine> placeLines(
    const Element& e, QStringView text, double size, const LineMetrics& m, TextMeasure& measure);

// What an output placed on a page, for tests that compare the outputs: each line of each
// text with its item's name.
struct PlacedText {
    int page = 0; // index in the document
    QString band;
    QString item;
    PlacedLine line;
};

// The faces of a document's fonts as the screen and the printer draw them, at `pixelsPerPoint`
// pixels per point. Texts are measured and their glyphs placed by the faces' design advances,
// exact whatever the pixel size, as the PDF writer measures them.
class RawFaces
{
public:
    RawFaces(const Document& document, double pixelsPerPoint);
    ~RawFaces();
    RawFaces(const RawFaces&) = delete;
    RawFaces& operator=(const RawFaces&) = delete;

    // The face of font `font` of the document (which 0) or its fallback (which 1), at the
    // drawing size.
    const QRawFont& face(int font, int which);
    // The runs of a line of font `font`.
    std::vector<TextRun> runsOf(int font, QStringView line);
    // Where the lines of a text element go.
    std::vector<PlacedLine> place(const Element& e);
    // The glyphs of a run and their places from its start, in pixels of the drawing size.
    QList<QPointF> positionsOf(int font, const TextRun& run, double& width);

private:
    class Measure;
    struct Faces {
        QRawFont draw;
        QRawFont design; // at one pixel per design unit
    };
    Faces& faces(int font, int which);

    const Document& doc_;
    double pixelsPerPoint_;
    std::vector<Faces> faces_[2];
};

} // namespace report
