/*
 * Rounds doubles under three rules: on the decimal digits (roundFixed and those built on it), on
 * the first dropped digit (Arrondi), and on the binary quotient (roundHalfEven). They part on
 * ties, so one cannot replace another.
 */
#include "platform/core/Rounding.h"

#include <cmath>
#include <limits>

#include "platform/core/DecimalDigits.h"

namespace core
{

// Where long double is no wider than double, compilation stops here, since Arrondi's truncated
// products could cut at another digit.
static_assert(std::numeric_limits<long double>::digits >= 64,
    "Arrondi computes in extended precision (64-bit mantissa) or wider");

double roundFixed(double v, int decimals, int precision)
{
    if (!std::isfinite(v))
        return v;
    return detail::toDouble(detail::decimalDigits(v, precision, decimals));
}

double roundValue(double v, int decimals)
{
    return roundFixed(v, decimals, 15);
}

int valueDecimals(int nbDecimales)
{
    return nbDecimales == 0 ? 0 : nbDecimales + 1;
}

double roundToValuePrecision(double v, int nbDecimales)
{
    return roundValue(v, valueDecimals(nbDecimales));
}

double Arrondi(int nbDecimales, double valeur)
{
    long double kept = 0; // scale of the digits kept
    switch (nbDecimales) {
    case 0:
        kept = 1.0L;
        break;
    case 2:
        kept = 1000.0L;
        break;
    case 3:
        kept = 10000.0L;
        break;
    default:
        return valeur;
    }
    const long double next = kept * 10.0L; // scale of the first dropped digit
    const long double x = valeur;
    const long double k = std::trunc(x * kept);
    // For 1.0625 with 2 decimals, k is 1062 and dropped is 10625 - 10620 = 5, so k stays. A
    // negative value gives a dropped digit of 0 or less.
    const long double dropped = std::trunc(x * next) - 10.0L * k;
    return static_cast<double>((dropped > 5.0L ? k + 1.0L : k) / kept);
}

double roundHalfEven(double v, int decimals)
{
    if (decimals < 0 || decimals > 6 || !std::isfinite(v))
        return v;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    const double step = 1.0 / scale;
    // std::nearbyint follows the rounding mode, which is to the nearest, ties to even.
    const double units = std::nearbyint(v / step);
    // Dividing by the exact scale avoids the error held in step.
    return units / scale;
}

} // namespace core
