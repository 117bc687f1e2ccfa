/*
 * Checks the conversion between QString and the Windows-1252 code page. fitsWin1252,
 * firstNotInWin1252 and toWin1252 must agree: a text that fits has no refused character, and one
 * that does not fit names its first and encodes to nothing. The last test takes the 256 byte
 * values through decoding and back.
 */
#include <gtest/gtest.h>

#include "platform/core/Win1252.h"
#include "platform/testing/Printers.h"

namespace
{

TEST(Win1252Table, AcceptsLatin1AndTheCharactersOfTheHighRow)
{
    const char* accepted[] = {
        "Œufs 5€ à l'étuvée",
        "",
        "ABC xyz 0123 !?;:",
        "ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸàâäçéèêëîïôöùûüÿ«»°±²³µ·¼½¾×÷ßæÆøØ",
        "‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ",
        "prix\u00A0net", // no-break space
        "\t\r\n",
    };
    for (const char* t : accepted) {
        const QString text = QString::fromUtf8(t);
        SCOPED_TRACE(t);
        EXPECT_TRUE(core::fitsWin1252(text));
        EXPECT_FALSE(core::firstNotInWin1252(text).has_value());
    }
}

TEST(Win1252Table, NamesTheFirstCharacterItCannotHold)
{
    struct Case {
        const char* text;
        // A char32_t, because a character beyond 16 bits takes two QString units and must come
        // back as one code point.
        char32_t first;
    };
    const Case refused[] = {
        { "Kőbánya", u'ő' },
        { "a → b ← c", u'→' },
        { "食品 stock", u'食' },
        { "1\u202F234,50", u'\u202F' }, // the narrow no-break space of Qt's French numbers
        { "x\u0081y", u'\u0081' }, // control characters of 0x80-0x9F have no byte
        { "café 😀", U'😀' }, // beyond 16 bits: the whole code point
        { "Œuf Ł€", u'Ł' },
    };
    for (const Case& c : refused) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(core::fitsWin1252(text));
        const auto first = core::firstNotInWin1252(text);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(*first, c.first);
        EXPECT_FALSE(core::toWin1252(text).has_value());
    }
}

// Surrogates count as a character only as high then low. In the order low, high they are two lone
// halves and the first, 0xDE00, is named; 0xD83D followed by 0xDE00 joins into U+1F600, which the
// code page lacks as well.
TEST(Win1252Table, ALoneSurrogateIsRefusedAndNamedByItsValue)
{
    struct Case {
        QString text;
        char32_t first;
        QString shown;
    };
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const Case cases[] = {
        { QStringLiteral("abc") + high, 0xD83D, QStringLiteral("U+D83D") },
        { QString(high) + QStringLiteral("x") + low, 0xD83D, QStringLiteral("U+D83D") },
        { QStringLiteral("é") + low + high, 0xDE00, QStringLiteral("U+DE00") },
        { QString(high) + low, 0x1F600, QString::fromUtf8("😀") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_FALSE(core::fitsWin1252(c.text));
        EXPECT_FALSE(core::toWin1252(c.text).has_value());
        const auto first = core::firstNotInWin1252(c.text);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(*first, c.first);
        // A lone surrogate cannot be displayed, so its hexadecimal value is shown instead of the
        // character.
        EXPECT_EQ(core::shownCharacter(*first), c.shown);
    }
}

TEST(Win1252Table, EncodesTheBytesOfTheCodePage)
{
    const auto bytes = core::toWin1252(QString::fromUtf8("Œufs 5€ à 2°"));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes,
        QByteArray("\x8C"
                   "ufs 5\x80 \xE0 2\xB0"));
    EXPECT_EQ(core::toWin1252(QString::fromUtf8("‘’“”–—…™")),
        QByteArray("\x91\x92\x93\x94\x96\x97\x85\x99"));
}

TEST(Win1252Table, DecodesEveryByteAndBackExceptTheFiveHoles)
{
    // The code page gives these five bytes no character. They decode to U+FFFD, which cannot be
    // encoded again, so the round trip is required of the other 251.
    const QList<int> holes = { 0x81, 0x8D, 0x8F, 0x90, 0x9D };
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const QByteArray byte(1, static_cast<char>(b));
        const QString text = core::fromWin1252(byte);
        // One byte must give one QString unit, and text[0] is read below, so a wrong size ends the
        // test.
        ASSERT_EQ(text.size(), 1);
        if (holes.contains(b)) {
            EXPECT_EQ(text[0], QChar(QChar::ReplacementCharacter));
            EXPECT_FALSE(core::fitsWin1252(text));
        } else {
            EXPECT_EQ(core::toWin1252(text), byte);
        }
    }
    EXPECT_EQ(core::fromWin1252(QByteArray("\x80\x9F\xFF")), QString::fromUtf8("€Ÿÿ"));
}

} // namespace
