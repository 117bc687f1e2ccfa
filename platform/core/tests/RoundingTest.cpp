/*
 * Checks the rounding functions of core against exact expected doubles, without tolerance. The
 * tables keep four rules apart: roundValue sends halves away from zero, roundFixed adds a limit on
 * significant digits, roundHalfEven sends halves to the even neighbour, and Arrondi goes up only
 * on a dropped digit above five. Values that are exact halves in binary, such as 2.0625, show the
 * difference between them.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/Rounding.h"

namespace
{

// Serves both roundValue and roundHalfEven, so their tables can be compared: 2.5 to 0 decimals is
// 3.0 in the first and 2.0 in the second.
struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundValue, HalvesGoAwayFromZeroOnTheDecimalText)
{
    const RoundCase cases[] = {
        { 2.0625, 3, 2.063 }, // exact in binary; printf's tie to even gives 2.062
        { -2.0625, 3, -2.063 },
        { 1.125, 2, 1.13 },
        { -1.125, 2, -1.13 },
        { 0.5, 0, 1.0 },
        { 1.5, 0, 2.0 },
        { 2.5, 0, 3.0 }, // tie to even would give 2
        { -2.5, 0, -3.0 },
        { 2.4999, 0, 2.0 },
        { 1.0625, 3, 1.063 },
        { 123456789.12345, 4, 123456789.1235 },
        { 9.9995, 3, 10.0 }, // the carry runs through every digit
        { 999.9999, 3, 1000.0 },
        { 0.0005, 3, 0.001 },
        { 12.0, 3, 12.0 },
        { 0.0, 4, 0.0 },
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(core::roundValue(c.value, c.decimals), c.expected);
    }
    // The trap roundValue exists for: printf's rounding (as to_chars writes it, in any locale).
    char printed[32];
    const auto written
        = std::to_chars(printed, printed + sizeof printed, 2.0625, std::chars_format::fixed, 3);
    // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
    EXPECT_EQ(std::string(printed, written.ptr), "2.062");
}

// 1.005 is stored slightly below its text and would go down to 1.00 if its binary value were
// rounded. At 15 significant digits it reads 1.00500000000000, a half, and gives 1.01.
TEST(RoundValue, DigitsBeyondFifteenAreNoise)
{
    // These values are held a hair below the half written in the source; written with 15
    // significant digits they are halves again, and go away from zero.
    const RoundCase cases[] = {
        { 1.005, 2, 1.01 },
        { 2.675, 2, 2.68 },
        { -2.675, 2, -2.68 },
        { 0.1 + 0.2, 2, 0.3 },
        { 1.1 * 3, 3, 3.3 },
        // 15 significant digits leave only two decimals to this one.
        { 1234567890123.4567, 4, 1234567890123.46 },
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(core::roundValue(c.value, c.decimals), c.expected);
    }
}

// EXPECT_EQ cannot see the sign, since -0.0 equals 0.0, so signbit checks it separately.
TEST(RoundValue, ZeroIsNeverNegative)
{
    const double r = core::roundValue(-0.0004, 3);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(std::signbit(r));
}

TEST(RoundValue, NonFiniteValuesPassThrough)
{
    // NaN is not equal to itself, hence isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(core::roundValue(std::nan(""), 2)));
    EXPECT_EQ(core::roundValue(HUGE_VAL, 2), HUGE_VAL);
}

// Integer digits use up the precision first. 123456789.987 has nine, so precision 10 leaves one
// decimal and the result is 123456790.0; -1234.565 at precision 4 has none left and gives -1235.
TEST(RoundFixed, PrecisionCutsBeforeTheDecimals)
{
    struct Case {
        double value;
        int decimals;
        int precision;
        double expected;
    };
    const Case cases[] = {
        { 2.0 / 3.0, 3, 10, 0.667 },
        { 123456789.987, 3, 10, 123456790.0 },
        { 1234.56789, 2, 11, 1234.57 },
        { -1234.565, 2, 4, -1235.0 },
        { 1234567.8915, 3, 10, 1234567.892 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value));
        EXPECT_EQ(core::roundFixed(c.value, c.decimals, c.precision), c.expected);
    }
}

// roundToValuePrecision takes the decimals of the amounts and applies valueDecimals to them: 2
// means three decimals, so 2.0625 gives 2.063.
TEST(ValuePrecision, OneDecimalMoreThanTheAmountsExceptNone)
{
    EXPECT_EQ(core::valueDecimals(0), 0);
    EXPECT_EQ(core::valueDecimals(2), 3);
    EXPECT_EQ(core::valueDecimals(3), 4);
    EXPECT_EQ(core::roundToValuePrecision(2.5, 0), 3.0);
    EXPECT_EQ(core::roundToValuePrecision(2.0625, 2), 2.063);
    EXPECT_EQ(core::roundToValuePrecision(1.03125, 3), 1.0313);
}

// nbDecimales is not the number of decimals kept: 2 keeps three and 3 keeps four, while 0 keeps
// none.
struct ArrondiCase {
    int nbDecimales;
    double value;
    double expected;
};

// The value is cut, then raised by one unit if the first dropped digit is 6 or more. With 2,
// 1.0627 drops a 7 and gives 1.063, while 1.0625 drops a 5 and stays at 1.062.
TEST(Arrondi, OnlyTheFirstDroppedDigitAboveFiveRoundsUp)
{
    const ArrondiCase cases[] = {
        { 0, 2.5, 2.0 }, // a dropped 5 rounds down
        { 0, 2.75, 3.0 },
        { 2, 1.0625, 1.062 },
        { 2, 1.0078125, 1.008 },
        { 0, 0.59375, 0.0 }, // only the first dropped digit counts
        { 0, 12.6, 12.0 }, // held just below 12.6 in binary
        { 3, 1.0078125, 1.0078 },
        { 0, 9.9, 10.0 },
        { 0, -2.75, -2.0 }, // a negative value is cut toward zero
        { 2, -1.0627, -1.062 },
        { 2, 1.0627, 1.063 },
        { 3, 2.71828, 2.7183 },
        { 3, 2.71824, 2.7182 },
        { 2, 0.0, 0.0 },
        { 2, 123.4567, 123.457 },
        { 0, 1234567.9, 1234568.0 },
    };
    for (const ArrondiCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nbDecimales) + ", " + std::to_string(c.value));
        EXPECT_EQ(core::Arrondi(c.nbDecimales, c.value), c.expected);
    }
}

// int and double convert into each other, so swapped arguments would normally compile unnoticed.
// The concept turns the refusal of that call into a compile-time check.
template <typename First, typename Second>
concept ArrondiCallable = requires(First a, Second b)
{
    core::Arrondi(a, b);
};
static_assert(ArrondiCallable<int, double>);
static_assert(!ArrondiCallable<double, int>, "the value given first must not compile");

TEST(Arrondi, OtherNumbersOfDecimalsLeaveTheValue)
{
    EXPECT_EQ(core::Arrondi(1, 2.75), 2.75);
    EXPECT_EQ(core::Arrondi(4, 1.23456), 1.23456);
    EXPECT_EQ(core::Arrondi(-1, 9.9), 9.9);
}

} // namespace

// 0.375 is 37.5 hundredths, between 37 and 38, and gives 0.38; 0.125 is 12.5 and gives 0.12.
TEST(RoundHalfEven, TiesGoToTheEvenNeighbour)
{
    const RoundCase cases[] = {
        { 2.5, 0, 2.0 }, // roundValue gives 3
        { 3.5, 0, 4.0 },
        { -2.5, 0, -2.0 },
        { -3.5, 0, -4.0 },
        { 0.5, 0, 0.0 },
        { 1.5, 0, 2.0 },
        { 2.4999, 0, 2.0 },
        { 2.5001, 0, 3.0 },
        { 0.125, 2, 0.12 }, // 12.5 hundredths, exact in binary
        { 0.375, 2, 0.38 },
        { 2.0625, 3, 2.062 }, // 2062.5 thousandths
        { 2.0635, 3, 2.064 },
        { 1000.0 / 140.0, 2, 7.14 }, // 7.142857...
        { 1000.0 / 140.0, 3, 7.143 },
        { 30 * 7.14, 2, 214.2 },
        { 1000.0 / 140.0, 0, 7.0 },
        { 12.0, 3, 12.0 },
        { 0.0, 2, 0.0 },
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(core::roundHalfEven(c.value, c.decimals), c.expected);
    }
}

// -1 and 7 decimals are not an error: the value comes back with its digits untouched.
TEST(RoundHalfEven, DecimalsOutsideTheRangeLeaveTheValue)
{
    EXPECT_EQ(core::roundHalfEven(1.23456789, -1), 1.23456789);
    EXPECT_EQ(core::roundHalfEven(1.23456789, 7), 1.23456789);
}
