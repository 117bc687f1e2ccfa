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

// The first character of text that has no Windows-1252 byte, to name it in a message;
// U+FFFD when that character lies outside the 16-bit range (an emoji) or is a lone surrogate.
std::optional<QChar> firstNotInWin1252(const QString& text);

// The Windows-1252 bytes of text; nothing when a character has none.
std::optional<QByteArray> toWin1252(const QString& text);

// The text of Windows-1252 bytes; a byte that holds no character gives U+FFFD.
QString fromWin1252(const QByteArray& bytes);

} // namespace core
