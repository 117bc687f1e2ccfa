#pragma once
#include <QRawFont>
#include <QStringView>

#include <memory>
#include <string>
#include <vector>

#include "platform/report/Types.h"

namespace report
{

class PdfFile;

// The faces of the report fonts written to one PDF file. A face is embedded once (sizes,
// colours and underlines of one family and style share it), subset to the glyphs its texts
// use, with the table that maps its glyphs back to their characters, so that the text of the
// file can be searched and copied. Glyphs keep their indexes in the subset.
class PdfFonts
{
public:
    // Lengths of a face in thousandths of its size.
    struct Metrics {
        double ascent = 0;
        double descent = 0;
        double leading = 0;
        double underlinePosition = 0; // below the baseline, positive
        double underlineThickness = 0;
    };

    explicit PdfFonts(PdfFile& file);
    ~PdfFonts();
    PdfFonts(const PdfFonts&) = delete;
    PdfFonts& operator=(const PdfFonts&) = delete;

    // The face of a report font (a new one at its first use).
    int faceOf(const Font& font);
    const Metrics& metrics(int face) const;
    // The object that the pages' resources name as "/F<face>".
    int objectOf(int face) const;
    int faceCount() const;

    // Whether the face has a glyph for the character.
    bool hasCharacter(int face, char32_t c);
    // Whether the face has a glyph for every character of the text, and the text no control
    // character (see TextMeasure::drawsAsIs).
    bool drawsAsIs(int face, QStringView text);
    // The width of a text in thousandths of the font size.
    double widthOf(int face, QStringView text);
    // Appends the text as a string of the face's two-byte glyph codes.
    void appendText(int face, QStringView text, std::string& out);

    // Writes every face used: subset, widths, character map. False when a face cannot be
    // subset.
    bool writeAll();

private:
    struct Face;
    // Calls visit(glyph) for each character of the text (glyph 0 where the face lacks it);
    // `use` marks the glyphs used, with their character.
    template <typename Visit> void glyphsOf(Face& face, QStringView text, bool use, Visit visit);
    double advanceOf(Face& face, quint32 glyph);
    static double measureGlyph(Face& face, quint32 glyph);
    // The glyph of a character of the basic plane (0 where the face lacks it).
    static quint32 glyphOf(Face& face, char16_t u);
    static quint32 lookUpGlyph(Face& face, char16_t u);

    PdfFile& file_;
    std::vector<std::unique_ptr<Face>> faces_;
};

} // namespace report
