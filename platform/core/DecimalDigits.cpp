#include "platform/core/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace core::detail
{
namespace
{

constexpr int kMaxPrecision = 18;
constexpr int kSignificant = 15;
// Enough decimals to reach the last significant digit of the smallest double.
constexpr int kMaxDecimals = 400;

// Adds one unit to the last digit; true when the carry ran past the first digit.
bool incrementLast(std::string& digits)
{
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

// Keeps the first `keep` digits of 0.digits × 10^exponent, half away from zero on the next one.
void roundAt(std::string& digits, int& exponent, int keep)
{
    if (keep >= static_cast<int>(digits.size()))
        return;
    if (keep < 0) {
        digits.clear();
        return;
    }
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up && incrementLast(digits)) {
        // 0.999 × 10^e became 0.000 × 10^e: the value is 0.1 × 10^(e+1).
        digits.insert(digits.begin(), '1');
        ++exponent;
    }
}

} // namespace

std::string DecimalDigits::integerDigits() const
{
    if (exponent <= 0)
        return {};
    std::string out = digits.substr(0, static_cast<std::size_t>(exponent));
    out.resize(static_cast<std::size_t>(exponent), '0');
    return out;
}

std::string DecimalDigits::fractionDigits(int count) const
{
    std::string out(static_cast<std::size_t>(std::max(count, 0)), '0');
    for (int i = 0; i < count; ++i) {
        const int at = exponent + i;
        if (at >= 0 && at < static_cast<int>(digits.size()))
            out[static_cast<std::size_t>(i)] = digits[static_cast<std::size_t>(at)];
    }
    return out;
}

DecimalDigits decimalDigits(double v, int precision, int decimals)
{
    DecimalDigits r;
    if (v == 0 || !std::isfinite(v))
        return r;

    // 18 significant digits: d.ddddddddddddddddde±x
    char buf[64];
    const auto written = std::to_chars(
        buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, kMaxPrecision - 1);
    const std::string_view text(buf, static_cast<std::size_t>(written.ptr - buf));
    const auto e = text.find('e');
    r.digits.reserve(kMaxPrecision + 1);
    r.digits.push_back(text[0]);
    r.digits.append(text.substr(2, e - 2));
    std::string_view expText = text.substr(e + 1);
    const bool negativeExp = expText.front() == '-';
    expText.remove_prefix(1); // the sign, always written
    int exp10 = 0;
    std::from_chars(expText.data(), expText.data() + expText.size(), exp10);
    r.exponent = (negativeExp ? -exp10 : exp10) + 1;

    // The value's 15 significant digits; what lies beyond is the noise of the binary form.
    roundAt(r.digits, r.exponent, kSignificant);
    // Then one rounding, at the precision or at the decimals, whichever comes first.
    roundAt(r.digits, r.exponent,
        std::min(std::clamp(precision, 1, kSignificant),
            r.exponent + std::clamp(decimals, 0, kMaxDecimals)));

    while (!r.digits.empty() && r.digits.back() == '0')
        r.digits.pop_back();
    if (r.digits.empty())
        r.exponent = 0;
    else
        r.negative = v < 0;
    return r;
}

double toDouble(const DecimalDigits& d)
{
    if (d.isZero())
        return 0.0;
    const std::string text
        = d.digits + 'e' + std::to_string(d.exponent - static_cast<int>(d.digits.size()));
    double value = 0.0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        value = d.exponent > 0 ? HUGE_VAL : 0.0; // beyond the largest double, or below the smallest
    return d.negative ? -value : value;
}

} // namespace core::detail
