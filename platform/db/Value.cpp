/*
 * Converts, prints and compares the data layer's tagged values and the exact decimals they may
 * hold. Each conversion switches on the kind and reads only the union member that the kind names,
 * since the others are mere bytes. NULL converts to a neutral result instead of failing, while a
 * text that can't be read, or a kind with no meaning for the target, throws BadValue. Rounding is
 * half away from zero throughout, whether it starts from a decimal, a double or a text.
 */
#include "platform/db/Value.h"

#include <cmath>

#include <QStringDecoder>

#include "platform/core/DecimalDigits.h"
#include "platform/db/Error.h"

namespace db
{
namespace
{

// Gives 1 for n of 0 or less. The result fits a qint64 up to n = 18; 10^19 is beyond its range.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Takes a decimal comma as well as a point: "12,5" reads as 12.5. There is no thousands separator,
// so "1.234,5" becomes "1.234.5" and yields no value.
std::optional<double> parseDouble(const QString& s)
{
    bool ok = false;
    QString t = s.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Only the first ten characters count, so "05/03/2024 14:30" reads as 5 March 2024 and its time is
// ignored. The differing separators keep the two formats from both matching one text.
std::optional<QDate> parseDate(const QString& s)
{
    const QString t = s.trimmed();
    for (const char* f : { "dd/MM/yyyy", "yyyy-MM-dd" }) {
        const QDate d = QDate::fromString(t.left(10), QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace

double Numeric::toDouble() const
{
    return double(units) / double(pow10(scale));
}

QString Numeric::toString() const
{
    if (scale == 0)
        return QString::number(units);
    const qint64 p = pow10(scale);
    // The sign is set apart because integer division would lose it: -5 at scale 2 has a whole part
    // of 0, yet must print as "-0.05". The remainder is padded with zeros to the full scale for
    // the same reason.
    const qint64 a = units < 0 ? -units : units;
    return QStringLiteral("%1%2.%3")
        .arg(units < 0 ? QStringLiteral("-") : QString())
        .arg(a / p)
        .arg(a % p, scale, 10, QLatin1Char('0'));
}

Numeric Numeric::rescaled(int newScale) const
{
    if (newScale >= scale)
        return { units * pow10(newScale - scale), newScale };
    const qint64 p = pow10(scale - newScale);
    // Rounding works on the magnitude so that both signs move away from zero: 125 at scale 2 cut
    // to scale 1 gives 12 remainder 5, hence 13 (1.3), and -125 gives -13.
    const qint64 a = units < 0 ? -units : units;
    qint64 q = a / p;
    if ((a % p) * 2 >= p)
        ++q;
    return { units < 0 ? -q : q, newScale };
}

Numeric Numeric::fromDouble(double v, int scale)
{
    if (!std::isfinite(v))
        fail(Error::BadValue, QStringLiteral("Valeur numérique invalide"));
    // The value rounding of the suite: 15 significant digits, then half away from zero.
    const core::detail::DecimalDigits d = core::detail::decimalDigits(v, 15, scale);
    const std::string digits = d.integerDigits() + d.fractionDigits(scale);
    // Eighteen digits always fit a qint64, so the loop below can't overflow. The digits are joined
    // without the point: 12.5 at scale 2 becomes "1250", hence 1250 units.
    if (digits.size() > 18)
        fail(Error::BadValue, QStringLiteral("Valeur numérique trop grande"));
    qint64 units = 0;
    for (char ch : digits)
        units = units * 10 + (ch - '0');
    return { d.negative ? -units : units, scale };
}

bool Numeric::operator==(const Numeric& o) const
{
    // Both sides go to the larger scale, which only multiplies and never rounds: 12.5 equals
    // 12.50, but 12.5 doesn't equal 12.54.
    const int s = std::max(scale, o.scale);
    return rescaled(s).units == o.rescaled(s).units;
}

void Value::assignUtf8(const char* utf8, qsizetype n)
{
    // UTF-16 takes at most as many code units as UTF-8 takes bytes (an invalid byte gives one
    // replacement character), so a text of n units' room takes any n bytes.
    if (kind_ != Kind::Text || !s_.text.isDetached() || s_.text.capacity() < n) {
        *this = Value(QString::fromUtf8(utf8, n));
        return;
    }
    // Stateless, a leading byte-order mark dropped, as QString::fromUtf8 reads.
    thread_local QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString& text = s_.text;
    // Stays within the capacity checked above, and the text is not shared, so the buffer is
    // reused. The length is first set to the upper bound, then cut to what was decoded: the two
    // bytes of "é" leave one unit.
    text.resize(n);
    QChar* const begin = text.data();
    text.truncate(decoder.appendToBuffer(begin, QByteArrayView(utf8, n)) - begin);
}

// An invalid date leaves the value NULL, so a value of kind Date always holds a valid one when
// built here.
Value::Value(const QDate& v)
{
    if (v.isValid()) {
        new (&s_.date) QDate(v);
        kind_ = Kind::Date;
    }
}

// Keeps the day and time as displayed and drops the zone. An invalid date-time passes on an empty
// timestamp, which the constructor below turns into NULL.
Value::Value(const QDateTime& v)
    : Value(v.isValid() ? LocalTimestamp { v.date(), v.time() } : LocalTimestamp {})
{
}

Value::Value(const LocalTimestamp& v)
{
    if (v.date.isValid() && v.time.isValid()) {
        new (&s_.timestamp) LocalTimestamp(v);
        kind_ = Kind::Timestamp;
    }
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return s_.integer;
    case Kind::Numeric:
        return s_.numeric.rescaled(0).units;
    case Kind::Double:
        return std::llround(s_.real);
    case Kind::Text: {
        bool ok = false;
        // The integer reading comes first because a double holds whole numbers exactly only up to
        // 2^53. Only a text such as "12,5" falls through to the rounding, which gives 13.
        const qint64 i = s_.text.trimmed().toLongLong(&ok);
        if (ok)
            return i;
        if (const auto d = parseDouble(s_.text))
            return std::llround(*d);
        fail(Error::BadValue, QStringLiteral("Valeur entière invalide : ") + s_.text);
    }
    default:
        fail(Error::BadValue, QStringLiteral("Valeur non numérique"));
    }
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Null:
        return 0.0;
    case Kind::Integer:
        return double(s_.integer);
    case Kind::Numeric:
        return s_.numeric.toDouble();
    case Kind::Double:
        return s_.real;
    case Kind::Text:
        if (const auto d = parseDouble(s_.text))
            return *d;
        fail(Error::BadValue, QStringLiteral("Valeur numérique invalide : ") + s_.text);
    default:
        fail(Error::BadValue, QStringLiteral("Valeur non numérique"));
    }
}

Numeric Value::toNumeric(int scale) const
{
    switch (kind()) {
    case Kind::Null:
        return { 0, scale };
    case Kind::Integer:
        return Numeric { s_.integer, 0 }.rescaled(scale);
    case Kind::Numeric:
        return s_.numeric.rescaled(scale);
    default:
        return Numeric::fromDouble(toDouble(), scale);
    }
}

QString Value::toString() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QString::number(s_.integer);
    case Kind::Numeric:
        return s_.numeric.toString();
    case Kind::Double:
        return QString::number(s_.real, 'g', 15);
    case Kind::Text:
        return s_.text;
    case Kind::Date:
        return s_.date.toString(QStringLiteral("dd/MM/yyyy"));
    case Kind::Timestamp: {
        const LocalTimestamp& t = s_.timestamp;
        const QString day = t.date.toString(QStringLiteral("dd/MM/yyyy"));
        // A timestamp at midnight prints as its day alone, the same text as a plain date.
        return t.time == QTime(0, 0)
            ? day
            : day + QLatin1Char(' ') + t.time.toString(QStringLiteral("HH:mm:ss"));
    }
    case Kind::Blob:
        return QString::fromUtf8(s_.blob);
    }
    return {};
}

QDate Value::toDate() const
{
    switch (kind()) {
    case Kind::Date:
        return s_.date;
    case Kind::Timestamp:
        return s_.timestamp.date;
    case Kind::Text:
        if (const auto d = parseDate(s_.text))
            return *d;
        fail(Error::BadValue, QStringLiteral("Date invalide : ") + s_.text);
    case Kind::Null:
        return {};
    default:
        fail(Error::BadValue, QStringLiteral("Valeur qui n'est pas une date"));
    }
}

QDateTime Value::toDateTime() const
{
    const LocalTimestamp t = toTimestamp();
    return t.date.isValid() ? QDateTime(t.date, t.time) : QDateTime();
}

LocalTimestamp Value::toTimestamp() const
{
    if (kind() == Kind::Timestamp)
        return s_.timestamp;
    const QDate d = toDate();
    // A NULL gives an invalid day, and its time must then be invalid too, not midnight, so that
    // the result matches an empty timestamp and toDateTime() can test the day alone.
    return { d, d.isValid() ? QTime(0, 0) : QTime() };
}

QByteArray Value::toBytes() const
{
    if (kind() == Kind::Blob)
        return s_.blob;
    return toString().toUtf8();
}

QVariant Value::toVariant() const
{
    switch (kind()) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QVariant(s_.integer);
    case Kind::Numeric:
        // The scale is lost here: a decimal that goes through a QVariant and back through
        // fromVariant() returns as a Double.
        return QVariant(s_.numeric.toDouble());
    case Kind::Double:
        return QVariant(s_.real);
    case Kind::Text:
        return QVariant(s_.text);
    case Kind::Date:
        return QVariant(s_.date);
    case Kind::Timestamp:
        return QVariant(toDateTime());
    case Kind::Blob:
        return QVariant(s_.blob);
    }
    return {};
}

// Booleans become the integers 1 and 0, an invalid date becomes NULL through its constructor, and
// a type not listed is kept as its text.
Value Value::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Long:
        return Value(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QDate:
        return Value(v.toDate());
    case QMetaType::QDateTime:
        return Value(v.toDateTime());
    case QMetaType::QByteArray:
        return Value(v.toByteArray());
    case QMetaType::Bool:
        return Value(v.toBool() ? 1 : 0);
    default:
        return Value(v.toString());
    }
}

// NULL equals NULL here, unlike in SQL, and equals nothing else, not even 0 or an empty text.
bool Value::operator==(const Value& o) const
{
    if (isNull() || o.isNull())
        return isNull() && o.isNull();
    const auto numeric
        = [](Kind k) { return k == Kind::Integer || k == Kind::Numeric || k == Kind::Double; };
    if (numeric(kind()) && numeric(o.kind())) {
        // One double is enough to compare both sides as doubles; integers and decimals alone are
        // compared exactly, with an integer taken as a decimal of scale 0.
        if (kind() == Kind::Double || o.kind() == Kind::Double)
            return toDouble() == o.toDouble();
        const auto exact = [](const Value& x) {
            return x.kind() == Kind::Integer ? Numeric { x.s_.integer, 0 } : x.s_.numeric;
        };
        return exact(*this) == exact(o);
    }
    // A date equals a timestamp of the same day at midnight, and no other time of that day.
    if ((kind() == Kind::Date || kind() == Kind::Timestamp)
        && (o.kind() == Kind::Date || o.kind() == Kind::Timestamp))
        return toTimestamp() == o.toTimestamp();
    if (kind() == Kind::Blob || o.kind() == Kind::Blob)
        return toBytes() == o.toBytes();
    // What remains compares as printed: the decimal 12.50 equals the text "12.50" but not "12.5".
    return toString() == o.toString();
}

} // namespace db
