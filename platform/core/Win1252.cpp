/*
 * Converts between UTF-16 text and Windows-1252 bytes. byteOf decides what can be written, for
 * both the checks and toWin1252, so they agree; fromWin1252 reads the same table the other way.
 * Nothing is replaced when writing: one character without a byte makes the whole conversion fail.
 */
#include "platform/core/Win1252.h"

#include <QStringView>

namespace core
{
namespace
{

// Characters of the bytes 0x80 to 0x9F; 0 where the byte holds none.
// clang-format off
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};
// clang-format on

// The byte of a character, or -1.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    if (c < 0x100) // a control character of 0x80-0x9F
        return -1;
    // The table's empty entries are 0 and cannot match, as c is at least 0x100 here.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

std::optional<char32_t> firstNotInWin1252(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (byteOf(c.unicode()) >= 0)
            continue;
        // Only a complete pair is joined into one code point; a lone half falls through and is
        // returned as it is.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return QChar::surrogateToUcs4(c, text.at(i + 1));
        return c.unicode();
    }
    return std::nullopt;
}

QString shownCharacter(char32_t codePoint)
{
    if (QChar::isSurrogate(codePoint))
        return QStringLiteral("U+%1").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper();
    return QString::fromUcs4(&codePoint, 1);
}

bool fitsWin1252(const QString& text)
{
    return !firstNotInWin1252(text).has_value();
}

std::optional<QByteArray> toWin1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int b = byteOf(c.unicode());
        if (b < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(b));
    }
    return bytes;
}

QString fromWin1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        // char may be signed, which would make bytes from 0x80 up negative and break both the
        // range test and the table index.
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F) {
            const char16_t c = kHigh[b - 0x80];
            // The replacement character has no byte itself, so such text cannot be written back.
            text += c != 0 ? QChar(c) : QChar(QChar::ReplacementCharacter);
        } else {
            text += QChar(b);
        }
    }
    return text;
}

} // namespace core
