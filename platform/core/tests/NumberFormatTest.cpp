/*
 * Checks the number formatting and parsing functions of core against tables of inputs and expected
 * results. The formatFloat tables go through checkFormats, while formatFixed, formatNumber, the
 * display patterns and parseNumber have loops or direct checks of their own. The tables pass their
 * texts through grouped, so they stay readable whatever the real separator is. The last test joins
 * both directions by parsing back what formatAmount wrote.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/NumberFormat.h"
#include "platform/testing/Printers.h"

namespace
{

// Expected texts write the thousands separator as "_".
QString grouped(const char16_t* text)
{
    QString s = QString::fromUtf16(text);
    // Every underscore is replaced, so a table cannot expect a literal one.
    s.replace(u'_', core::kGroupSeparator);
    return s;
}

// Patterns use "." for the decimal point and "," for grouping, while the expected texts have a
// decimal comma.
struct FormatCase {
    const char16_t* pattern;
    double value;
    const char16_t* expected;
};

// Uses EXPECT rather than ASSERT, so a failing row does not hide the rows after it.
void checkFormats(const std::initializer_list<FormatCase>& cases)
{
    for (const FormatCase& c : cases) {
        const QString pattern = QString::fromUtf16(c.pattern);
        // The failing line is the same for all rows, so the trace tells which one it was.
        SCOPED_TRACE(pattern.toStdString() + " with " + std::to_string(c.value));
        EXPECT_EQ(core::formatFloat(pattern, c.value), grouped(c.expected));
    }
}

// Halves go away from zero: 2.125 gives 2,13 and -2.5 gives -3. The sign is settled after
// rounding, so -0.004 at two decimals gives 0,00 while -0.0005 at three gives -0,001.
TEST(FormatFloat, AmountPatternsWithThousands)
{
    checkFormats({
        { u"#,0.00;-#,0.00", 0.0, u"0,00" },
        { u"#,0.00;-#,0.00", 1234.5, u"1_234,50" },
        { u"#,0.00;-#,0.00", -1234.5, u"-1_234,50" },
        { u"#,0.00;-#,0.00", 999.0, u"999,00" },
        { u"#,0.00;-#,0.00", 1000.0, u"1_000,00" },
        { u"#,0.00;-#,0.00", 1234567.891, u"1_234_567,89" },
        { u"#,0.00;-#,0.00", 12345678901.23, u"12_345_678_901,23" },
        { u"#,0.00;-#,0.00", 2.125, u"2,13" }, // a half, exact in binary
        { u"#,0.00;-#,0.00", -2.125, u"-2,13" },
        { u"#,0.00;-#,0.00", 999.995, u"1_000,00" }, // the carry adds a group
        { u"#,0.00;-#,0.00", -0.004, u"0,00" }, // rounds to zero: no minus sign
        { u"#,0.00;-#,0.00", 0.07, u"0,07" },
        { u"#,0;-#,0", 0.0, u"0" },
        { u"#,0;-#,0", 2.5, u"3" },
        { u"#,0;-#,0", -2.5, u"-3" },
        { u"#,0;-#,0", 0.5, u"1" },
        { u"#,0;-#,0", -0.4, u"0" },
        { u"#,0;-#,0", 1234567.0, u"1_234_567" },
        { u"#,0;-#,0", -100000.0, u"-100_000" },
        { u"#,0.000;-#,0.000", 2.0625, u"2,063" },
        { u"#,0.000;-#,0.000", -0.0005, u"-0,001" },
        { u"#,0.000;-#,0.000", 1234.5678, u"1_234,568" },
        { u"#,0.0000;-#,0.0000", 5.5, u"5,5000" },
        { u"#,0.0000;-#,0.0000", -12345.67891, u"-12_345,6789" },
        { u"#,0.00000;-#,0.00000", 0.22867, u"0,22867" },
        { u"#,0.00000;-#,0.00000", 1234.5, u"1_234,50000" },
        // Beyond 15 significant digits the digits are zeros.
        { u"#,0.00;-#,0.00", 1234567890123456789.0, u"1_234_567_890_123_460_000,00" },
    });
}

// Without "," in the pattern the digits are not grouped. A "0" writes a digit even where the value
// has none, and "#" adds nothing: 1000 under 00000 gives 01000, and 0 under # gives an empty text.
TEST(FormatFloat, PlainPatterns)
{
    // Integer placeholders set a minimum, not a limit: 123456 under 00000 keeps its six digits.
    // Decimals are limited, so 12.3456 at three gives 12,346.
    checkFormats({
        { u"#0;-#0", 0.0, u"0" },
        { u"#0;-#0", 1234567.0, u"1234567" },
        { u"#0;-#0", -12.5, u"-13" },
        { u"#0.000;-#0.000", 1234.5, u"1234,500" },
        { u"#0.000;-#0.000", -1.0625, u"-1,063" },
        { u"#0.0000;-#0.0000", 3.14159265, u"3,1416" },
        { u"#0.0000;-#0.0000", 0.0, u"0,0000" },
        { u"########0.000", 0.0, u"0,000" },
        { u"########0.000", 12.3456, u"12,346" },
        { u"########0.000", -5.25, u"-5,250" }, // no negative section: a leading "-"
        { u"########0.000", -0.0004, u"0,000" },
        { u"########0.000", 1234567890.5, u"1234567890,500" }, // more digits than placeholders
        { u"#########0.000", 42.0, u"42,000" },
        { u"#########0.00000", 0.5, u"0,50000" },
        { u"#############0", 1234567.5, u"1234568" },
        { u"#############0.00", 0.125, u"0,13" },
        { u"#############0.000", 12.0, u"12,000" },
        { u"#############0.0000", 0.00005, u"0,0001" },
        { u"######0", 42.0, u"42" },
        { u"######0", -42.0, u"-42" },
        { u"######0.00", 12.346, u"12,35" },
        { u"######0.00", -3.0, u"-3,00" },
        { u"#####0", 7.0, u"7" },
        { u"#####0.00", 7.0, u"7,00" },
        { u"##0.00", 5.5, u"5,50" },
        { u"##0.0000", 0.125, u"0,1250" },
        { u"##0.00000", 1.0, u"1,00000" },
        { u"#0.00", 19.6, u"19,60" },
        { u"#0.00", 0.0, u"0,00" },
        { u"00000", 1000.0, u"01000" },
        { u"00000", 75001.0, u"75001" },
        { u"00000", 0.0, u"00000" },
        { u"00000", 123456.0, u"123456" },
        { u"0000", 3.0, u"0003" },
        { u"#", 0.0, u"" },
        { u"#", 5.0, u"5" },
        { u"##", 0.0, u"" },
        { u"###", 1234.0, u"1234" },
    });
}

// The sections stand for positive, negative and zero, in that order, and the rounded value picks
// one. A negative section supplies its own sign: -1.5 under (0.00) gives (1,50), with no minus.
TEST(FormatFloat, SectionsLiteralsAndOptionalDecimals)
{
    // A "#" after the point writes a decimal only when it is needed: under 0.0#, 1.0 gives 1,0 and
    // 1.25 gives 1,25. A "%" is plain text here and does not multiply by 100.
    checkFormats({
        { u"0.00;(0.00);'zéro'", 0.0, u"zéro" }, { u"0.00;(0.00);'zéro'", -1.5, u"(1,50)" },
        { u"0.00;(0.00);'zéro'", -0.001, u"zéro" }, // rounds to zero: the zero section
        { u"0.00;(0.00);'zéro'", 2.0, u"2,00" },
        { u"0.00;;\"nul\"", -1.5, u"-1,50" }, // empty negative section: the first one
        { u"0.00;;\"nul\"", 0.0, u"nul" },
        { u"0.00;-0.00;", 0.0, u"0,00" }, // empty zero section: the first one
        { u"0.0#", 1.5, u"1,5" }, { u"0.0#", 1.25, u"1,25" }, { u"0.0#", 1.0, u"1,0" },
        { u"0.##", 3.0, u"3" }, // no decimal to write: no separator
        { u"0.##", 3.105, u"3,11" }, { u"00-00", 1234.0, u"12-34" }, { u"0' kg'", 5.0, u"5 kg" },
        { u"0' ; '", 5.0, u"5 ; " }, // a quoted ";" does not start a section
        { u"0%", 5.0, u"5%" }, { u"#,##0.00 €", 1234.5, u"1_234,50 €" },
        { u"0.00.0", 1.234, u"1,234" }, // only the first point counts
    });
}

// The sum 0.1 + 0.2 is held as 0.30000000000000004, which fifteen digits bring back to 0,3.
TEST(FormatFloat, EmptyPatternWritesFifteenSignificantDigits)
{
    // The rows stand on both sides of the change to exponent form: fifteen integer digits stay
    // plain and sixteen give E15; 0.00001 stays plain and 0.000001 gives 1E-6.
    checkFormats({
        { u"", 0.0, u"0" },
        { u"", 1.5, u"1,5" },
        { u"", -1234.5, u"-1234,5" },
        { u"", 0.1 + 0.2, u"0,3" },
        { u"", 123456789012345.0, u"123456789012345" },
        { u"", 1234567890123456.0, u"1,23456789012346E15" },
        { u"", 1e20, u"1E20" },
        { u"", 0.00001, u"0,00001" },
        { u"", 0.000001, u"1E-6" },
    });
}

// A value that is not finite bypasses the pattern: no grouping and no decimals, just the word,
// with a minus for negative infinity.
TEST(FormatFloat, NonFiniteValues)
{
    EXPECT_EQ(core::formatFloat(QStringLiteral("#,0.00"), std::nan("")), QStringLiteral("NAN"));
    EXPECT_EQ(core::formatFloat(QStringLiteral("#,0.00"), HUGE_VAL), QStringLiteral("INF"));
    EXPECT_EQ(core::formatFloat(QStringLiteral("#,0.00"), -HUGE_VAL), QStringLiteral("-INF"));
}

// The tighter of decimals and precision sets the place of rounding, and zeros fill the rest. At 11
// significant digits, 123456789012.5 is rounded to the tens and gives 123456789010,00.
TEST(FormatFixed, ExactDecimalsAtMostThePrecision)
{
    struct Case {
        double value;
        int decimals;
        int precision;
        bool grouped;
        const char16_t* expected;
    };
    // The row 1.2345 tells one rounding from two: cutting to four digits first would give 1.235,
    // and then 1,24 instead of 1,23.
    const Case cases[] = {
        { 5.5, 2, 4, false, u"5,50" },
        { 1234.5, 2, 15, false, u"1234,50" },
        { 2.0625, 3, 15, false, u"2,063" },
        { -2.5, 0, 15, false, u"-3" },
        { -0.004, 2, 15, false, u"0,00" },
        { 0.0, 0, 15, false, u"0" },
        { 0.0, 3, 15, false, u"0,000" },
        { 1.2345, 2, 4, false, u"1,23" }, // one rounding, not one per step
        { 123456789012.5, 2, 11, false, u"123456789010,00" },
        { 98765.4321, 3, 9, false, u"98765,432" }, // nine digits leave three decimals
        { 1234567.891, 2, 15, true, u"1_234_567,89" },
        { -1234.5, 0, 15, true, u"-1_235" },
        { 999.5, 0, 15, true, u"1_000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        const QString text = c.grouped ? core::formatNumber(c.value, c.decimals, c.precision)
                                       : core::formatFixed(c.value, c.decimals, c.precision);
        EXPECT_EQ(text, grouped(c.expected));
    }
}

// The montant pattern has the number of decimals asked for. Both pu patterns have one more, except
// at 0, where they have none either. 1 and 4 are refused with an empty result.
TEST(DisplayPatterns, FollowTheNumberOfDecimals)
{
    const auto f0 = core::displayFormats(0);
    // ASSERT ends the test here when no formats come back, because the next lines dereference the
    // result.
    ASSERT_TRUE(f0);
    EXPECT_EQ(f0->pu, QStringLiteral("#0;-#0"));
    EXPECT_EQ(f0->puMilliers, QStringLiteral("#,0;-#,0"));
    EXPECT_EQ(f0->montant, QStringLiteral("#,0;-#,0"));
    const auto f2 = core::displayFormats(2);
    ASSERT_TRUE(f2);
    EXPECT_EQ(f2->pu, QStringLiteral("#0.000;-#0.000"));
    EXPECT_EQ(f2->puMilliers, QStringLiteral("#,0.000;-#,0.000"));
    EXPECT_EQ(f2->montant, QStringLiteral("#,0.00;-#,0.00"));
    const auto f3 = core::displayFormats(3);
    ASSERT_TRUE(f3);
    EXPECT_EQ(f3->pu, QStringLiteral("#0.0000;-#0.0000"));
    EXPECT_EQ(f3->puMilliers, QStringLiteral("#,0.0000;-#,0.0000"));
    EXPECT_EQ(f3->montant, QStringLiteral("#,0.000;-#,0.000"));
    EXPECT_FALSE(core::displayFormats(1));
    EXPECT_FALSE(core::displayFormats(4));
    EXPECT_EQ(core::quantityFormat(), QStringLiteral("########0.000"));
}

// The number passed is that of the amounts, so formatUnitPrice with 2 writes three decimals:
// 1234.5678 gives 1234,568.
TEST(DisplayPatterns, ConvenienceFormatters)
{
    EXPECT_EQ(core::formatAmount(1234.5, 2), grouped(u"1_234,50"));
    EXPECT_EQ(core::formatAmount(-1234.5, 0), grouped(u"-1_235"));
    EXPECT_EQ(core::formatAmount(1234.5, 3), grouped(u"1_234,500"));
    EXPECT_EQ(core::formatUnitPrice(1234.5678, 2), QStringLiteral("1234,568"));
    EXPECT_EQ(core::formatUnitPrice(-2.5, 0), QStringLiteral("-3"));
    // 0.03125 is exact in binary and a true half at four decimals, so it goes up to 0,0313.
    EXPECT_EQ(core::formatUnitPrice(0.03125, 3), QStringLiteral("0,0313"));
    EXPECT_EQ(core::formatUnitPriceGrouped(1234.56784, 3), grouped(u"1_234,5678"));
    EXPECT_EQ(core::formatQuantity(12.0), QStringLiteral("12,000"));
    EXPECT_EQ(core::formatQuantity(-0.0625), QStringLiteral("-0,063"));
}

// Either side of the decimal mark may be empty as long as a digit remains: ",5" is 0.5 and "5," is
// 5. Spaces around the number are dropped, but inside it they must separate groups of three.
TEST(ParseNumber, AcceptsCommaOrPointAndGroupsOfThree)
{
    struct Case {
        const char16_t* text;
        double expected;
    };
    const Case cases[] = {
        { u"12,5", 12.5 },
        { u"12.5", 12.5 },
        { u"-3", -3.0 },
        { u"+3", 3.0 },
        { u"  7  ", 7.0 },
        { u"0", 0.0 },
        { u"-0,25", -0.25 },
        { u",5", 0.5 },
        { u"5,", 5.0 },
        { u"1 234,56", 1234.56 },
        { u"1_234,56", 1234.56 }, // no-break space
        { u"1\u202F234,56", 1234.56 }, // narrow no-break space
        { u"-1_234_567", -1234567.0 },
        { u"001", 1.0 },
        { u"1234567,125", 1234567.125 },
    };
    for (const Case& c : cases) {
        // Texts without an underscore pass unchanged, so the rows with an ordinary space or U+202F
        // test those very characters.
        const QString text = grouped(c.text);
        SCOPED_TRACE(text.toStdString());
        const auto v = core::parseNumber(text);
        ASSERT_TRUE(v.has_value());
        // The comparison has no tolerance: the parser must return the same double as the compiler
        // makes of the literal.
        EXPECT_EQ(*v, c.expected);
    }
}

// A bad text gives an empty result, not the part that could be read: "12a" does not give 12. With
// separators, the first group has one to three digits and the others exactly three, so "12 34" and
// "1234 567" are refused, as are groups among the decimals.
TEST(ParseNumber, RefusesWhatIsNotANumber)
{
    const char16_t* refused[] = {
        u"",
        u"   ",
        u"-",
        u"+",
        u",",
        u".",
        u"-,",
        u"1,2,3",
        u"1.2,3",
        u"12a",
        u"abc",
        u"1e3",
        u"12 34",
        u"1234 567",
        u" 1 23",
        u"1 234 56",
        u"--1",
        u"1-",
        u"1 ,5",
        u"0x10",
        u"\u0661\u0662", // digits of another script
        u"1_234,5_6",
    };
    for (const char16_t* t : refused) {
        const QString text = grouped(t);
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(core::parseNumber(text).has_value());
    }
}

// The values have at most two decimals, so formatAmount with 2 loses nothing and the same double
// must come back. The large ones also send grouped text through the parser.
TEST(ParseNumber, ReadsBackWhatTheFormatsWrite)
{
    for (const double v : { 0.0, 1234567.89, -1234.5, 0.07, 999999999.99 }) {
        SCOPED_TRACE(std::to_string(v));
        const auto back = core::parseNumber(core::formatAmount(v, 2));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, v);
    }
}

} // namespace
