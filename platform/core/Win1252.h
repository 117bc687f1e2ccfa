#pragma once
#include <optional>

#include <QByteArray>
#include <QChar>
#include <QString>

namespace core
{

// The Windows-1252 code page of the databases and of the text files the suite exchanges:
// Latin-1 for 0x00-0x7F and 0xA0-0xFF, and in 0x80-0x9F the euro sign, typographic quotes,
// dashes, Œ œ Š š Ž ž Ÿ and a few more. 0x81, 0x8D, 0x8F, 0x90 and 0x9D hold no character,
// and no control character U+0080-U+009F can be written.

// True when every character of text has a Windows-1252 byte.
bool fitsWin1252(const QString& text);

// The code point of the first character of text that has no Windows-1252 byte, to name it
// in a message: a character beyond 16 bits (an emoji) is its whole code point, a lone
// UTF-16 surrogate (which no code page can hold) its own value, 0xD800 to 0xDFFF.
std::optional<char32_t> firstNotInWin1252(const QString& text);

// A code point as a message shows it: the character itself, or "U+D83D" for a lone
// surrogate, which cannot be shown.
QString shownCharacter(char32_t codePoint);

// The Windows-1252 bytes of text; nothing when a character has none.
std::optional<QByteArray> toWin1252(const QString& text);

// The text of Windows-1252 bytes; a byte that holds no character gives U+FFFD.
QString fromWin1252(const QByteArray& bytes);

} // namespace core
