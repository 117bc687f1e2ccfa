/*
 * Turns doubles into the text shown to users, and typed text back into doubles. formatFloat works
 * from a pattern: the pattern is split into sections, each section is read into a list of items,
 * the value is rounded once into decimal digits, and render walks the items writing those digits.
 * formatFixed and formatNumber skip the pattern and lay the digits out directly. Both paths work
 * on the digit strings of decimalDigits, so the number's text does not depend on the C library's
 * locale. Patterns already read are kept between calls in a small cache per thread. parseNumber
 * rewrites its text into a plain form for std::from_chars.
 */
#include "platform/core/NumberFormat.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <QStringView>

#include "platform/core/DecimalDigits.h"
#include "platform/core/Rounding.h"

namespace core
{
namespace
{

constexpr int kPrecision = 15;

// decimalDigits requires a finite value, so infinities and NaN have to be turned away to here
// before it is called.
QString nonFinite(double v)
{
    // NaN must be tested first: it compares false with 0 and would otherwise come out as "-INF".
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
}

// Integer digits with a separator between the groups of three.
void appendInteger(QString& out, const std::string& digits, bool grouping)
{
    const auto n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += QLatin1Char(digits[i]);
        // In "1234567" six digits are left after the 1 and three after the 4, so a separator
        // follows each; none follows the last digit, where left is 0.
        const auto left = n - 1 - i; // digits still to come
        if (grouping && left > 0 && left % 3 == 0)
            out += kGroupSeparator;
    }
}

// Up to 15 significant digits, without trailing zeros; scientific beyond 15 integer digits
// or below 0.00001.
QString generalText(double v)
{
    // With 400 decimals allowed, the 15 digits are the tighter limit even for the smallest
    // doubles, near 10^-324.
    const detail::DecimalDigits d = detail::decimalDigits(v, kPrecision, 400);
    if (d.isZero())
        return QStringLiteral("0");
    QString out;
    if (d.negative)
        out += u'-';
    // The value is 0.digits × 10^exponent: 10^15 has exponent 16 and is written "1E15", while
    // 0.00001 has exponent -4 and keeps the plain notation.
    if (d.exponent > kPrecision || d.exponent < -4) {
        out += QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1) {
            out += kDecimalSeparator;
            out += QLatin1String(d.digits.data() + 1, static_cast<qsizetype>(d.digits.size() - 1));
        }
        // Moving the point behind the first digit takes one off the exponent: 0.0000012 is held as
        // 0.12 × 10^-5 and written "1,2E-6".
        out += u'E';
        out += QString::number(d.exponent - 1);
        return out;
    }
    const std::string integer = d.integerDigits();
    out += integer.empty()
        ? QStringLiteral("0")
        : QString::fromLatin1(integer.data(), static_cast<qsizetype>(integer.size()));
    // 1234.5 has five digits and exponent 4, hence one decimal; 0.05 has one digit and exponent
    // -1, hence two; 1200 gives -2, hence no decimal part.
    const int decimals = static_cast<int>(d.digits.size()) - d.exponent;
    if (decimals > 0) {
        out += kDecimalSeparator;
        const std::string fraction = d.fractionDigits(decimals);
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return out;
}

// The precision may cut into the integer part: 123456 with 3 significant digits is written
// "123000". The decimals asked for are written in full, padded with zeros.
QString fixedText(double v, int decimals, int precision, bool grouping)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    const detail::DecimalDigits d = detail::decimalDigits(v, precision, decimals);
    QString out;
    if (d.negative)
        out += u'-';
    const std::string integer = d.integerDigits();
    appendInteger(out, integer.empty() ? std::string("0") : integer, grouping);
    if (decimals > 0) {
        out += kDecimalSeparator;
        const std::string fraction = d.fractionDigits(decimals);
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return out;
}

// The sections of a pattern, split at the ";" outside quotes; at most three.
std::vector<QStringView> splitSections(QStringView pattern)
{
    std::vector<QStringView> sections;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // The opening mark is remembered because only the same one closes the text; the other
            // kind inside it, or a ";", is ordinary text.
            quote = c;
        } else if (c == u';') {
            // The sections are views into the pattern, which must outlive them.
            sections.push_back(pattern.sliced(start, i - start));
            start = i + 1;
            // A third ";" ends the reading and what follows it is dropped, so the sections fit the
            // three slots of ReadPattern.
            if (sections.size() == 3)
                return sections;
        }
    }
    sections.push_back(pattern.sliced(start));
    return sections;
}

// One section read into the items it writes.
struct Layout {
    enum class Kind { Literal, IntegerDigit, Point, FractionDigit };
    struct Item {
        Kind kind;
        int index = 0; // placeholder rank, from the left, within its part
        QString text; // literal text
    };
    std::vector<Item> items;
    int integerPlaceholders = 0;
    // Integer digits written even when they are leading zeros, counted from the first "0" to the
    // units: 3 for "#0##".
    int minIntegerDigits = 0;
    int fractionPlaceholders = 0;
    // Decimals written even when they are trailing zeros, up to the last "0" after the point: 3
    // for "0.0#0#".
    int minFractionDigits = 0;
    bool grouping = false;

    void addLiteral(QChar c)
    {
        if (items.empty() || items.back().kind != Kind::Literal)
            items.push_back({ Kind::Literal, 0, QString() });
        items.back().text += c;
    }
};

Layout readSection(QStringView section)
{
    Layout layout;
    bool pointSeen = false;
    int firstIntegerZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            // Stops on the closing mark, which the outer loop then steps over; an unclosed quote
            // runs to the end of the section.
            for (++i; i < section.size() && section[i] != c; ++i)
                layout.addLiteral(section[i]);
        } else if (c == u'0' || c == u'#') {
            if (pointSeen) {
                layout.items.push_back(
                    { Layout::Kind::FractionDigit, layout.fractionPlaceholders++, QString() });
                if (c == u'0')
                    layout.minFractionDigits = layout.fractionPlaceholders;
            } else {
                if (c == u'0' && firstIntegerZero < 0)
                    firstIntegerZero = layout.integerPlaceholders;
                layout.items.push_back(
                    { Layout::Kind::IntegerDigit, layout.integerPlaceholders++, QString() });
            }
        } else if (c == u'.') {
            // Further points are dropped, and the placeholders after them still count as decimals.
            if (!pointSeen)
                layout.items.push_back({ Layout::Kind::Point, 0, QString() });
            pointSeen = true;
        } else if (c == u',') {
            layout.grouping = true;
        } else {
            layout.addLiteral(c);
        }
    }
    if (firstIntegerZero >= 0)
        layout.minIntegerDigits = layout.integerPlaceholders - firstIntegerZero;
    return layout;
}

// The digits must already be rounded to the layout's fractionPlaceholders, since this only pads,
// trims and places them. For 1234.5 with "#,0.00" the integer is "1234" and there are two integer
// placeholders: the first writes 1, the separator, 2 and 3, the second writes 4, then come the
// comma and "50".
QString render(const Layout& layout, const detail::DecimalDigits& d, bool minus)
{
    std::string integer = d.integerDigits();
    if (static_cast<int>(integer.size()) < layout.minIntegerDigits)
        integer.insert(0, static_cast<std::size_t>(layout.minIntegerDigits) - integer.size(), '0');
    std::string fraction = d.fractionDigits(layout.fractionPlaceholders);
    // Only zeros beyond the required decimals go: 1.5 with "0.0##" is rounded to "500" and trimmed
    // to "5".
    while (static_cast<int>(fraction.size()) > layout.minFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    const int n = static_cast<int>(integer.size());
    QString out;
    out.reserve(n + n / 3 + static_cast<int>(layout.items.size()) + 2);
    if (minus)
        out += u'-';
    // Writes the integer digit of weight 10^p.
    const auto putDigit = [&](int p) {
        out += QLatin1Char(integer[static_cast<std::size_t>(n - 1 - p)]);
        if (layout.grouping && p > 0 && p % 3 == 0)
            out += kGroupSeparator;
    };
    for (const Layout::Item& item : layout.items) {
        switch (item.kind) {
        case Layout::Kind::Literal:
            out += item.text;
            break;
        case Layout::Kind::IntegerDigit: {
            const int p = layout.integerPlaceholders - 1 - item.index;
            if (item.index == 0) // the leftmost placeholder takes the digits beyond the pattern
                for (int q = n - 1; q > p; --q)
                    putDigit(q);
            // A "#" to the left of the number's first digit writes nothing.
            if (p < n)
                putDigit(p);
            break;
        }
        case Layout::Kind::Point:
            // Without a placeholder before the point, the integer digits have no other place to
            // go: 12.5 with ".00" gives "12,50".
            if (layout.integerPlaceholders == 0)
                for (int q = n - 1; q >= 0; --q)
                    putDigit(q);
            // When the optional decimals are all trimmed the separator goes too: 5 with "0.##" is
            // "5", not "5,".
            if (!fraction.empty())
                out += kDecimalSeparator;
            break;
        case Layout::Kind::FractionDigit:
            if (item.index < static_cast<int>(fraction.size()))
                out += QLatin1Char(fraction[static_cast<std::size_t>(item.index)]);
            break;
        }
    }
    return out;
}

// A pattern's sections read into their layouts (none where a section is empty).
struct ReadPattern {
    QString pattern;
    std::optional<Layout> sections[3];
};

// The patterns last read on this thread: a long list formats each of its few patterns
// thousands of times.
const ReadPattern& readPattern(const QString& pattern)
{
    thread_local std::vector<ReadPattern> cache;
    for (const ReadPattern& r : cache)
        if (r.pattern == pattern)
            return r;
    // Drops the entry added first, however recently it was used.
    if (cache.size() == 16)
        cache.erase(cache.begin());
    ReadPattern r;
    r.pattern = pattern;
    const std::vector<QStringView> sections = splitSections(pattern);
    for (std::size_t i = 0; i < sections.size(); ++i)
        if (!sections[i].isEmpty())
            r.sections[i] = readSection(sections[i]);
    cache.push_back(std::move(r));
    return cache.back();
}

QString sectionPattern(const QString& body)
{
    // The negative section carries its own "-" as a literal, so formatFloat adds no sign for it.
    return body + u';' + u'-' + body;
}

QString decimalsPattern(const QString& integerPart, int decimals)
{
    QString body = integerPart;
    if (decimals > 0)
        body += u'.' + QString(decimals, u'0');
    return sectionPattern(body);
}

bool isGroupBlank(QChar c)
{
    // The no-break space is the separator written by the formatting functions, so grouped numbers
    // copied from the screen can be read back.
    return c == u' ' || c == u'\u00A0' || c == u'\u202F';
}

} // namespace

QString formatFloat(const QString& pattern, double v)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    if (pattern.isEmpty())
        return generalText(v);

    const ReadPattern& read = readPattern(pattern);
    const auto present = [&](std::size_t i) { return read.sections[i].has_value(); };

    // Negative zero is not below 0, so it is treated as zero and gets no sign.
    std::size_t chosen = 0;
    if (v < 0 && present(1))
        chosen = 1;
    else if (v == 0 && present(2))
        chosen = 2;
    if (!present(chosen))
        return generalText(v);

    const Layout* layout = &*read.sections[chosen];
    // The digits are taken without sign, and the number of decimals comes from the chosen section,
    // so sections may round differently.
    const detail::DecimalDigits d
        = detail::decimalDigits(std::fabs(v), kPrecision, layout->fractionPlaceholders);
    // The sign is added only when the first section stands in for a missing negative one: -5 is
    // "-5" with "0" but "(5)" with "0;(0)".
    bool minus = v < 0 && chosen == 0;
    if (d.isZero() && v != 0) {
        // Rounded to zero: written as zero, never "-0,00".
        minus = false;
        if (present(2))
            layout = &*read.sections[2];
        else if (chosen != 0)
            layout = &*read.sections[0];
    }
    return render(*layout, d, minus);
}

QString formatFixed(double v, int decimals, int precision)
{
    return fixedText(v, decimals, precision, false);
}

QString formatNumber(double v, int decimals, int precision)
{
    return fixedText(v, decimals, precision, true);
}

QString amountFormat(int nbDecimales)
{
    return decimalsPattern(QStringLiteral("#,0"), nbDecimales);
}

QString unitPriceFormat(int nbDecimales)
{
    return decimalsPattern(QStringLiteral("#0"), valueDecimals(nbDecimales));
}

QString unitPriceGroupedFormat(int nbDecimales)
{
    return decimalsPattern(QStringLiteral("#,0"), valueDecimals(nbDecimales));
}

QString quantityFormat()
{
    // The nine integer places are no upper limit, as render writes longer numbers in full.
    return QStringLiteral("########0.000");
}

std::optional<DisplayFormats> displayFormats(int nbDecimales)
{
    if (nbDecimales != 0 && nbDecimales != 2 && nbDecimales != 3)
        return std::nullopt;
    // The three members are all strings, so their order here must follow the struct's; a swap
    // would still compile.
    return DisplayFormats { amountFormat(nbDecimales), unitPriceFormat(nbDecimales),
        unitPriceGroupedFormat(nbDecimales) };
}

QString formatAmount(double v, int nbDecimales)
{
    return formatFloat(amountFormat(nbDecimales), v);
}

QString formatUnitPrice(double v, int nbDecimales)
{
    return formatFloat(unitPriceFormat(nbDecimales), v);
}

QString formatUnitPriceGrouped(double v, int nbDecimales)
{
    return formatFloat(unitPriceGroupedFormat(nbDecimales), v);
}

QString formatQuantity(double v)
{
    return formatFloat(quantityFormat(), v);
}

std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    std::string plain; // sign, digits and a point, for from_chars
    plain.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        // A "+" is accepted but not copied, because std::from_chars refuses it.
        if (t[i] == u'-')
            plain += '-';
        ++i;
    }
    // Tests the bounds as well, so the loops may run up to the end; only ASCII digits count.
    const auto isDigit
        = [&](qsizetype at) { return at < t.size() && t[at] >= u'0' && t[at] <= u'9'; };

    // Integer part: plain digits, or groups of three after a first group of one to three.
    int digitsInGroup = 0;
    bool grouped = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        if (isDigit(i)) {
            plain += static_cast<char>(t[i].unicode());
            ++digitsInGroup;
            anyDigit = true;
        } else if (isGroupBlank(t[i])) {
            // Refuses a blank with no digit before it ("1  234", "- 1"), a first group above three
            // digits ("1234 567") and a later one that is not exactly three.
            if (digitsInGroup == 0 || (grouped ? digitsInGroup != 3 : digitsInGroup > 3))
                return std::nullopt;
            grouped = true;
            digitsInGroup = 0;
        } else {
            break;
        }
    }
    if (grouped && digitsInGroup != 3)
        return std::nullopt;

    // The first comma or point is taken as the decimal separator, so "1,234" is 1.234 and
    // "1.234,5" is refused for the text left over.
    if (i < t.size() && (t[i] == u',' || t[i] == u'.')) {
        plain += '.';
        for (++i; isDigit(i); ++i) {
            plain += static_cast<char>(t[i].unicode());
            anyDigit = true;
        }
    }
    // One digit on either side is enough: ",5" and "5," are read, "," is not.
    if (i != t.size() || !anyDigit)
        return std::nullopt;

    double value = 0.0;
    const auto read = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A number too large for a double is refused here rather than read as infinity.
    if (read.ec != std::errc() || read.ptr != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

void keepCNumbers()
{
    // Only the number category changes, but for the whole process.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace core
