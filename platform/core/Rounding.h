#pragma once

namespace core
{

// The two roundings of the amounts.
//
// roundFixed writes v in fixed notation with `decimals` decimals and at most `precision`
// significant digits (up to 15), halves rounded away from zero, and reads the text back. The
// digits beyond the fifteenth are noise of the binary form and never decide a half: v is first
// written with 15 significant digits, then rounded once, at the precision or at the decimals,
// whichever keeps fewer digits. roundValue is that rounding with 15 significant digits, the one
// of every movement value: roundValue(2.0625, 3) is 2.063 where printf("%.3f") gives 2.062.
double roundFixed(double v, int decimals, int precision);
double roundValue(double v, int decimals);

// Decimals of unit prices and movement values for an establishment keeping `nbDecimales`
// decimals on its amounts: one more, except none for none (0 → 0, 2 → 3, 3 → 4).
int valueDecimals(int nbDecimales);

// roundValue to valueDecimals(nbDecimales).
double roundToValuePrecision(double v, int nbDecimales);

// The rounding of the partial amounts (discounts, taxes) to the unit-price precision of an
// establishment with nbDecimales (0, 2 or 3) decimals: whole units, 3 or 4 decimals. Only the
// first dropped digit counts and it rounds up only when above 5: Arrondi(2, 1.0625) is 1.062,
// Arrondi(0, 2.75) is 3, Arrondi(0, 0.59375) is 0. The digits are those of the binary value,
// computed in extended precision: 12.6 is held just below 12.6, so Arrondi(0, 12.6) is 12. A
// negative value is always cut toward zero. Any other number of decimals returns the value
// unchanged.
double Arrondi(int nbDecimales, double valeur);
// The number of decimals comes first: a call with the value first does not compile.
double Arrondi(double valeur, int nbDecimales) = delete;

// The rounding of the results the budget stores (credit per day, consumed credit): v divided
// by the step 10^-decimals (1, 0.01, 0.001 as a double), rounded to the nearest whole number
// with ties to the even one, and brought back to the decimals. The tie is decided on the
// binary quotient, not on the decimal text: roundHalfEven(2.5, 0) is 2, roundHalfEven(3.5, 0)
// is 4, and 0.125 (exact in binary) to 2 decimals is 0.12. The result is the double nearest
// to the rounded decimal. Decimals outside 0 to 6 return v unchanged.
double roundHalfEven(double v, int decimals);

} // namespace core
