/*
 * Holds the faces a PDF uses, measures and encodes text in them, and at the end embeds a subset of
 * each. faceOf() returns an index by family, bold and italic and reserves the font's object
 * number, so pages can refer to it before it exists. appendText() writes glyph indexes and marks
 * those glyphs as used, while measuring and checking mark nothing. writeAll() embeds only marked
 * glyphs, so it must follow the last appendText() and precede PdfFile::finish().
 */
#include "platform/report/PdfFonts.h"

#include <QFont>
#include <QHash>

#include <algorithm>

#include <hb-subset.h>

#include "platform/report/PdfFile.h"

namespace report
{

namespace
{

// faceOf() caps the number of glyphs at this value, so no stored glyph index can equal it.
constexpr quint16 kUnknown = 0xFFFF; // a character not looked up yet

// A read past the end gives 0, as does u16(), so a table the face lacks reads as zeros throughout.
quint32 u32(const QByteArray& b, qsizetype at)
{
    if (at + 4 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

quint16 u16(const QByteArray& b, qsizetype at)
{
    if (at + 2 > b.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return quint16(p[0] << 8 | p[1]);
}

// Reinterprets the 16 bits as signed: 0xFF38 is -200.
qint16 i16(const QByteArray& b, qsizetype at)
{
    return qint16(u16(b, at));
}

void appendBigEndian(QByteArray& out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += char((value >> (8 * i)) & 0xFF);
}

// A font file holding the tables of a face that a PDF needs, rebuilt from the tables the
// font system hands out.
QByteArray fontFileOf(const QRawFont& raw)
{
    // In the order of their tags, as the table directory lists them.
    static const char* const tags[]
        = { "CFF ", "OS/2", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post" };
    std::vector<std::pair<const char*, QByteArray>> tables;
    for (const char* tag : tags) {
        QByteArray table = raw.fontTable(tag);
        // Tables the face does not have are left out, for instance "glyf" and "loca" when the
        // outlines are in "CFF ".
        if (!table.isEmpty())
            tables.emplace_back(tag, std::move(table));
    }
    // "CFF " heads the list of tags, so if the face has it, it is the first table found.
    const bool cff = !tables.empty() && qstrcmp(tables.front().first, "CFF ") == 0;
    const int count = int(tables.size());
    int power = 1;
    int log2 = 0;
    // Finds the largest power of two within the count, for the search fields of the header. Nine
    // tables give power 8 and log2 3, so the fields hold 128, 3 and 144 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    appendBigEndian(out, cff ? 0x4F54544F : 0x00010000, 4);
    appendBigEndian(out, quint32(count), 2);
    appendBigEndian(out, quint32(power * 16), 2);
    appendBigEndian(out, quint32(log2), 2);
    appendBigEndian(out, quint32(count * 16 - power * 16), 2);
    // The data follows a 12-byte header and 16 bytes for each table: with nine tables the first
    // begins at 156.
    quint32 offset = quint32(12 + 16 * count);
    for (const auto& [tag, table] : tables) {
        out.append(tag, 4);
        appendBigEndian(out, 0, 4); // checksum: not checked by readers of embedded fonts
        appendBigEndian(out, offset, 4);
        appendBigEndian(out, quint32(table.size()), 4);
        // Rounds up to a multiple of four, 54 to 56, and must agree with the padding written
        // below, or the offsets would miss their tables.
        offset += quint32((table.size() + 3) & ~3);
    }
    for (const auto& table : tables) {
        out += table.second;
        while (out.size() % 4)
            out += '\0';
    }
    return out;
}

// The PostScript name of a face, from its naming table, kept to the characters a PDF name
// takes plainly.
QByteArray postScriptNameOf(const QRawFont& raw, const QString& fallback)
{
    const QByteArray names = raw.fontTable("name");
    const int count = u16(names, 2);
    const int strings = u16(names, 4);
    QByteArray found;
    // Stops at the first record that yields a name. An absent table has a count of 0 and leads to
    // the fallback.
    for (int i = 0; i < count && found.isEmpty(); ++i) {
        const qsizetype record = 6 + 12 * qsizetype(i);
        const int platform = u16(names, record);
        // Name number 6 is the PostScript name in the naming table.
        if (u16(names, record + 6) != 6)
            continue;
        const int length = u16(names, record + 8);
        const qsizetype at = strings + u16(names, record + 10);
        // A record whose text lies beyond the table is passed over, and the next one is tried.
        if (at + length > names.size())
            continue;
        for (int k = 0; k < length; ++k) {
            // Platform 3 keeps its names in UTF-16: take the low byte of each character.
            if (platform == 3 && k % 2 == 0)
                continue;
            found += names[at + k];
        }
    }
    if (found.isEmpty())
        found = fallback.toLatin1();
    QByteArray out;
    // A space, slash or bracket would end a PDF name early, so "Liberation Sans" becomes
    // "LiberationSans".
    for (char c : found)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            out += c;
    return out.isEmpty() ? QByteArray("Font") : out;
}

// Writes the low 16 bits only; a larger character must be split into surrogates by the caller.
void appendHex4(std::string& out, quint32 v)
{
    static const char hex[] = "0123456789ABCDEF";
    out += hex[(v >> 12) & 15];
    out += hex[(v >> 8) & 15];
    out += hex[(v >> 4) & 15];
    out += hex[v & 15];
}

std::string numberText(double v)
{
    std::string s;
    appendPdfNumber(s, v);
    return s;
}

} // namespace

// What is known of one combination of family, bold and italic. The two vectors by glyph have the
// same length, the face's number of glyphs, and glyphsOf() checks indexes against it. The raw font
// is set to one pixel per design unit, which `scale` relies on.
struct PdfFonts::Face {
    QString family;
    bool bold = false;
    bool italic = false;
    QRawFont raw;
    // Number of the top-level font object, reserved by faceOf() and written last by writeAll().
    int object = 0;
    double scale = 1; // thousandths of the size per design unit
    Metrics metrics;
    // Takes 128 KiB a face, and in return a character already met costs one array read.
    std::vector<quint16> bmp = std::vector<quint16>(0x10000, kUnknown); // glyph by character
    std::vector<float> advances; // by glyph, thousandths; < 0: not measured yet
    std::vector<char32_t> characters; // by glyph: the character it stands for; 0: unused
};

inline quint32 PdfFonts::glyphOf(Face& face, char16_t u)
{
    const quint16 slot = face.bmp[u];
    return slot != kUnknown ? slot : lookUpGlyph(face, u);
}

PdfFonts::PdfFonts(PdfFile& file)
    : file_(file)
{
}

PdfFonts::~PdfFonts() = default;

int PdfFonts::faceCount() const
{
    return int(faces_.size());
}

const PdfFonts::Metrics& PdfFonts::metrics(int face) const
{
    // Each face is allocated on its own, so the reference stays valid when faceOf() adds more.
    return faces_[size_t(face)]->metrics;
}

int PdfFonts::objectOf(int face) const
{
    return faces_[size_t(face)]->object;
}

int PdfFonts::faceOf(const Font& font)
{
    const QString family = resolvedFamily(font.family);
    for (size_t i = 0; i < faces_.size(); ++i) {
        const Face& f = *faces_[i];
        if (f.family == family && f.bold == font.bold && f.italic == font.italic)
            return int(i);
    }
    auto face = std::make_unique<Face>();
    face->family = family;
    face->bold = font.bold;
    face->italic = font.italic;
    QFont qfont(family);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    face->raw = QRawFont::fromFont(qfont);
    // The head table has the units per em at byte 18. The lower bound keeps the scale finite when
    // the table is missing.
    const int unitsPerEm = std::max<int>(16, u16(face->raw.fontTable("head"), 18));
    // At this pixel size the raw font measures in design units, so it must be set before the
    // metrics are read. With 2048 units per em, 1024 units become 500 thousandths.
    face->raw.setPixelSize(unitsPerEm);
    face->scale = 1000.0 / unitsPerEm;
    const int glyphs = std::min<int>(u16(face->raw.fontTable("maxp"), 4), kUnknown);
    face->advances.assign(size_t(glyphs), -1.f);
    face->characters.assign(size_t(glyphs), 0);
    const double s = face->scale;
    face->metrics = { face->raw.ascent() * s, face->raw.descent() * s, face->raw.leading() * s,
        face->raw.underlinePosition() * s, face->raw.lineThickness() * s };
    face->object = file_.reserve();
    faces_.push_back(std::move(face));
    return int(faces_.size()) - 1;
}

// Calls `visit` with one glyph per character, a surrogate pair counting as one. Control characters
// are dropped, except the tab, which becomes a space; a character the face lacks is visited as
// glyph 0. Measuring and writing both go through here, so a width covers exactly the glyphs
// written.
template <typename Visit>
void PdfFonts::glyphsOf(Face& face, QStringView text, bool use, Visit visit)
{
    const qsizetype n = text.size();
    const QChar* chars = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t u = chars[i].unicode();
        if (u < 0x20) {
            if (u != u'\t')
                continue;
            u = u' ';
        }
        quint32 glyph = 0;
        char32_t character = u;
        if (QChar::isHighSurrogate(u) && i + 1 < n && chars[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(u, chars[i + 1].unicode());
            quint32 pair[2] = { 0, 0 };
            int found = 2;
            face.raw.glyphIndexesForChars(chars + i, 2, pair, &found);
            glyph = pair[0];
            ++i;
        } else {
            glyph = glyphOf(face, u);
        }
        if (glyph >= face.advances.size())
            glyph = 0;
        // The first character to use a glyph keeps it. When two share one, as a space and a
        // no-break space may, text copied from the PDF shows the first. Glyph 0 is never given a
        // character.
        if (use && glyph && !face.characters[glyph])
            face.characters[glyph] = character;
        visit(glyph);
    }
}

// Out of line: each character is looked up once per face.
quint32 PdfFonts::lookUpGlyph(Face& face, char16_t u)
{
    const QChar c(u);
    int found = 1;
    quint32 glyph = 0;
    face.raw.glyphIndexesForChars(&c, 1, &glyph, &found);
    // A missing character is stored as 0, so it too is looked up only once.
    face.bmp[u] = glyph < face.advances.size() ? quint16(glyph) : 0;
    return face.bmp[u];
}

inline double PdfFonts::advanceOf(Face& face, quint32 glyph)
{
    const float a = face.advances[glyph];
    return a >= 0 ? a : measureGlyph(face, glyph);
}

// Out of line: each glyph is measured once per face.
double PdfFonts::measureGlyph(Face& face, quint32 glyph)
{
    QPointF advance;
    face.raw.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
    face.advances[glyph] = float(advance.x() * face.scale);
    // Returns the stored float, not the double it came from, so the first measurement equals every
    // later one.
    return face.advances[glyph];
}

// Marks nothing as used. A control character visits no glyph and gives false, but a tab is
// answered for the space that replaces it.
bool PdfFonts::hasCharacter(int index, char32_t c)
{
    Face& face = *faces_[size_t(index)];
    const auto units = QChar::fromUcs4(c);
    bool found = false;
    glyphsOf(face, QStringView(units.chars, units.size()), false,
        [&found](quint32 g) { found = g != 0; });
    return found;
}

// True when each character has a glyph here and none would be dropped or replaced. An empty text
// passes.
bool PdfFonts::drawsAsIs(int index, QStringView text)
{
    Face& face = *faces_[size_t(index)];
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        // The tab is refused as well, because glyphsOf() would turn it into a space.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return false;
        if (!QChar::isSurrogate(u)) {
            if (!glyphOf(face, u))
                return false;
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            if (!hasCharacter(index, QChar::surrogateToUcs4(u, text[i + 1].unicode())))
                return false;
            ++i;
        } else if (!hasCharacter(index, u)) {
            return false;
        }
    }
    return true;
}

// The sum of plain advances, without kerning, in thousandths of the font size: 500 at 12 points is
// 6 points.
double PdfFonts::widthOf(int index, QStringView text)
{
    Face& face = *faces_[size_t(index)];
    double width = 0;
    glyphsOf(face, text, false, [&](quint32 g) { width += advanceOf(face, g); });
    return width;
}

void PdfFonts::appendText(int index, QStringView text, std::string& out)
{
    Face& face = *faces_[size_t(index)];
    // Written in place: at most two escaped bytes a character, between the parentheses.
    const size_t start = out.size();
    // Room for the two parentheses and, per UTF-16 unit, two bytes each with a backslash; three
    // characters get 14 bytes. The pointer is taken after this, since growing may move the string,
    // and the last resize cuts off what was not used.
    out.resize(start + 2 + 4 * size_t(text.size()));
    char* p = out.data() + start;
    *p++ = '(';
    // The bytes a string escapes: "(", ")", "\\" and a carriage return, which a reader would
    // take for a line end.
    const auto escaped
        = [](char byte) { return byte == '(' || byte == ')' || byte == '\\' || byte == '\r'; };
    glyphsOf(face, text, true, [&](quint32 g) {
        const char high = char(g >> 8);
        const char low = char(g & 0xFF);
        if (!escaped(high) && !escaped(low)) {
            p[0] = high;
            p[1] = low;
            p += 2;
            return;
        }
        // Glyph 0x0028 has the low byte "(", so it is written as 00, backslash, 28. The byte 0D
        // becomes a backslash and the letter r.
        for (const char byte : { high, low }) {
            if (escaped(byte))
                *p++ = '\\';
            *p++ = byte == '\r' ? 'r' : byte;
        }
    });
    *p++ = ')';
    out.resize(size_t(p - out.data()));
}

// Writes for each face the font program, descriptor, descendant font and character map, each under
// a new number, then the top-level font that ties them together. False means a subset could not be
// made, and the faces from that one on have no font object.
bool PdfFonts::writeAll()
{
    for (size_t index = 0; index < faces_.size(); ++index) {
        Face& face = *faces_[index];
        // Glyph 0, which stands for missing characters, is always kept. The list is in ascending
        // order, which the runs of widths below depend on.
        std::vector<quint32> used { 0 };
        for (size_t g = 1; g < face.characters.size(); ++g)
            if (face.characters[g])
                used.push_back(quint32(g));

        // The subset, glyphs at their indexes.
        const QByteArray whole = fontFileOf(face.raw);
        // The blob only points at the bytes of `whole`, which must stay alive and unchanged while
        // the source face is in use.
        hb_blob_t* blob = hb_blob_create(
            whole.constData(), unsigned(whole.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* source = hb_face_create(blob, 0);
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (!input) {
            hb_face_destroy(source);
            hb_blob_destroy(blob);
            return false;
        }
        hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
        for (quint32 g : used)
            hb_set_add(glyphSet, g);
        // Glyphs must keep their numbers, as the text already written refers to them; renumbering
        // would show other characters. Unused places remain as empty glyphs.
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
        hb_face_t* subset = hb_subset_or_fail(source, input);
        hb_subset_input_destroy(input);
        hb_face_destroy(source);
        hb_blob_destroy(blob);
        if (!subset)
            return false;
        hb_blob_t* subsetBlob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(subsetBlob, &length);
        const bool cff = !face.raw.fontTable("CFF ").isEmpty();
        const int program = file_.reserve();
        // /Length1 is the size of the font before compression; stream() adds the compressed length
        // itself.
        std::string dictionary
            = cff ? " /Subtype /OpenType" : " /Length1 " + std::to_string(length);
        file_.stream(program, dictionary, std::string_view(data, length));
        // Released only after stream() has taken the data, since `data` points into this blob.
        hb_blob_destroy(subsetBlob);
        hb_face_destroy(subset);

        // A subset's name starts with a tag of six capitals of its own.
        uint hash = uint(qHash(QByteArray(reinterpret_cast<const char*>(used.data()),
                                   qsizetype(used.size() * sizeof(quint32))),
            size_t(index)));
        QByteArray name(6, 'A');
        for (char& c : name) {
            // Reads the hash as digits in base 26, lowest first: 27 gives "BBAAAA".
            c = char('A' + hash % 26);
            hash /= 26;
        }
        // Serves only when the naming table gives no name: a bold "DejaVu Sans" becomes
        // "DejaVuSans-Bold".
        QString fallback = face.family;
        fallback.remove(QLatin1Char(' '));
        if (face.bold || face.italic)
            fallback += QStringLiteral("-") + (face.bold ? QStringLiteral("Bold") : QString())
                + (face.italic ? QStringLiteral("Italic") : QString());
        name += '+' + postScriptNameOf(face.raw, fallback);

        // The descriptor.
        const QByteArray head = face.raw.fontTable("head");
        const QByteArray post = face.raw.fontTable("post");
        const QByteArray os2 = face.raw.fontTable("OS/2");
        const double s = face.scale;
        // A signed number with 16 bits of fraction: 0xFFF40000 is -12 degrees.
        const double italicAngle = qint32(u32(post, 4)) / 65536.0;
        // The OS/2 table has a capital height from its version 2 on, at byte 88; for older or
        // shorter tables the ascent takes its place.
        const double capHeight
            = u16(os2, 0) >= 2 && os2.size() >= 90 ? i16(os2, 88) * s : face.metrics.ascent;
        int flags = 32; // not symbolic
        // The post table's fixed-pitch field sets bit 1 and a slant sets bit 64, so a fixed-pitch
        // italic face has 32 + 1 + 64 = 97.
        if (u32(post, 12))
            flags |= 1;
        if (face.italic || italicAngle != 0)
            flags |= 64;
        const int descriptor = file_.reserve();
        // The bounding box comes from four signed values of the head table, scaled to thousandths.
        // The descent changes sign because Qt counts it downwards as positive, while PDF wants it
        // below zero.
        std::string d = "<< /Type /FontDescriptor /FontName /" + name.toStdString() + " /Flags "
            + std::to_string(flags) + " /FontBBox [" + numberText(i16(head, 36) * s) + ' '
            + numberText(i16(head, 38) * s) + ' ' + numberText(i16(head, 40) * s) + ' '
            + numberText(i16(head, 42) * s) + "] /ItalicAngle " + numberText(italicAngle)
            + " /Ascent " + numberText(face.metrics.ascent) + " /Descent "
            + numberText(-face.metrics.descent) + " /CapHeight " + numberText(capHeight)
            + " /StemV 80 " + (cff ? "/FontFile3 " : "/FontFile2 ") + std::to_string(program)
            + " 0 R >>";
        file_.object(descriptor, d);

        // The glyphs' widths, in runs of consecutive glyphs.
        std::string widths = "[";
        for (size_t i = 0; i < used.size();) {
            size_t j = i;
            widths += std::to_string(used[i]) + " [";
            // Glyphs 0, 3, 4, 5 and 9 give three runs, starting at 0, 3 and 9. The body runs
            // before the test, so each run takes at least one glyph and the outer loop moves on.
            do {
                appendPdfNumber(widths, advanceOf(face, used[j]));
                widths += ' ';
                ++j;
            } while (j < used.size() && used[j] == used[j - 1] + 1);
            widths += "] ";
            i = j;
        }
        widths += ']';
        const int descendant = file_.reserve();
        // CFF and TrueType outlines need different subtypes, and only TrueType takes the map from
        // character codes to glyphs, here the identity because the indexes were kept.
        file_.object(descendant,
            "<< /Type /Font /Subtype " + std::string(cff ? "/CIDFontType0" : "/CIDFontType2")
                + " /BaseFont /" + name.toStdString()
                + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                + " /FontDescriptor " + std::to_string(descriptor) + " 0 R /W " + widths
                + (cff ? "" : " /CIDToGIDMap /Identity") + " >>");

        // The characters of the glyphs.
        std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
                          "def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        // Starts past glyph 0, which stands for no character. A block may hold at most 100
        // entries, so 250 glyphs make blocks of 100, 100 and 50.
        for (size_t i = 1; i < used.size(); i += 100) {
            const size_t end = std::min(used.size(), i + 100);
            map += std::to_string(end - i) + " beginbfchar\n";
            for (size_t k = i; k < end; ++k) {
                map += '<';
                appendHex4(map, used[k]);
                map += "> <";
                const char32_t c = face.characters[used[k]];
                // The map's values are UTF-16, so U+1F600 is written as D83DDE00.
                if (c > 0xFFFF) {
                    appendHex4(map, QChar::highSurrogate(c));
                    appendHex4(map, QChar::lowSurrogate(c));
                } else {
                    appendHex4(map, c);
                }
                map += ">\n";
            }
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int toUnicode = file_.reserve();
        file_.stream(toUnicode, "", map);

        // Fills the number reserved in faceOf(), which pages may already refer to. Identity-H
        // makes each two-byte code in the text the glyph index itself.
        file_.object(face.object,
            "<< /Type /Font /Subtype /Type0 /BaseFont /" + name.toStdString()
                + (cff ? "-Identity-H" : "") + " /Encoding /Identity-H /DescendantFonts ["
                + std::to_string(descendant) + " 0 R] /ToUnicode " + std::to_string(toUnicode)
                + " 0 R >>");
    }
    return true;
}

} // namespace report
