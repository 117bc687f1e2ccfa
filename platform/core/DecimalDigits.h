#pragma once
#include <string>

namespace core::detail
{

// A finite double as decimal digits: value = 0.digits × 10^exponent, with the sign apart.
// `digits` holds no leading nor trailing zero; it is empty for zero, and zero is never negative.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // The digits left of the decimal point, without leading zeros ("" for a value below 1).
    std::string integerDigits() const;
    // The first `count` digits right of the decimal point, padded with zeros.
    std::string fractionDigits(int count) const;
};

// v written with 15 significant digits, then rounded once to `precision` significant digits
// (1 to 15) or to `decimals` decimals, whichever keeps fewer digits; both steps half away from
// zero on the decimal digits. The first step starts from the value's 18 significant digits.
// v must be finite.
DecimalDigits decimalDigits(double v, int precision, int decimals);

// The double nearest to the digits.
double toDouble(const DecimalDigits& d);

} // namespace core::detail
