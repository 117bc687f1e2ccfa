#pragma once
#include <optional>

#include <QChar>
#include <QString>

namespace core
{

// Numbers as the suite shows them: decimal comma, and a no-break space (U+00A0) between the
// groups of thousands, a character that the databases' WIN1252 can hold.
inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kGroupSeparator = u'\u00A0';

// Formats v with a display pattern:
//   "0"  a digit, always written;           "#"  a digit, written only when significant;
//   "."  the decimal point (the first one); ","  anywhere: thousands separated;
//   'x' or "x"  literal text;               any other character is written as it is.
// Up to three sections separated by ";" format the positive, negative and zero values; a
// negative value without its own section takes the first one with a leading "-", zero without
// its own section takes the first one, and a value that rounds to zero is written as zero. An
// empty pattern writes the value with up to 15 significant digits. Rounding is half away from
// zero on the 15 significant digits of the value. Scientific notation ("E+") is not supported:
// those letters are written as literals.
//   formatFloat("#,0.00;-#,0.00", -1234.5) == "-1 234,50" (U+00A0 between the groups)
QString formatFloat(const QString& pattern, double v);

// v in fixed notation with exactly `decimals` decimals and at most `precision` significant
// digits (up to 15), rounded as roundFixed does; no thousands separator. The integer digits
// beyond the precision are written as zeros, never in scientific notation.
QString formatFixed(double v, int decimals, int precision = 15);
// The same with the thousands separated.
QString formatNumber(double v, int decimals, int precision = 15);

// Display patterns of an establishment keeping nbDecimales decimals on its amounts.
// Amounts: "#,0;-#,0", "#,0.00;-#,0.00", "#,0.000;-#,0.000" for 0, 2, 3; unit prices carry
// valueDecimals(nbDecimales) decimals: "#0;-#0", "#0.000;-#0.000", "#0.0000;-#0.0000", and
// "#,0;-#,0", "#,0.000;-#,0.000", "#,0.0000;-#,0.0000" with thousands separated.
QString amountFormat(int nbDecimales);
QString unitPriceFormat(int nbDecimales);
QString unitPriceGroupedFormat(int nbDecimales);
// Quantities always show three decimals: "########0.000".
QString quantityFormat();

// The three patterns that follow the number of decimals, set together; none for a number of
// decimals other than 0, 2 or 3 (the formats in force then stay as they are).
struct DisplayFormats {
    QString montant;
    QString pu;
    QString puMilliers;
};
std::optional<DisplayFormats> displayFormats(int nbDecimales);

QString formatAmount(double v, int nbDecimales);
QString formatUnitPrice(double v, int nbDecimales);
QString formatUnitPriceGrouped(double v, int nbDecimales);
QString formatQuantity(double v);

// Reads a number typed by a user: an optional sign, digits, and one decimal separator, comma
// or point. The integer digits may be grouped by three with a space, a no-break space or a
// narrow no-break space ("1 234,5"). Blanks around the number are ignored. Anything else
// (empty text, a lone sign or separator, letters, exponents, misplaced groups) gives nothing.
std::optional<double> parseNumber(const QString& text);

// Keeps the C library's numbers in the C conventions (a point, no grouping) whatever the
// desktop's locale says: making the application object sets the C library's locale from LANG,
// and printf, strtod and the database engine, which runs in the program's process, would then
// write "0,502". Every program's main (and the tests' main) calls it right after making its
// application object. The windows' numbers are written by the functions above, never by the C
// library.
void keepCNumbers();

} // namespace core
