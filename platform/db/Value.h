#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <variant>

namespace db
{

// An exact decimal: units / 10^scale. The engine's NUMERIC(p,s) with p <= 9 (dialect 1).
struct Numeric {
    qint64 units = 0;
    int scale = 0;

    double toDouble() const;
    QString toString() const; // "12.50": C notation, for logs and text columns
    Numeric rescaled(int newScale) const; // rounds half away from zero when it shortens
    // Rounds v to `scale` decimals half away from zero on its 15-significant-digit text,
    // as the engine does when a value is stored into a scaled column.
    static Numeric fromDouble(double v, int scale);
    bool operator==(const Numeric& o) const;
};

// A timestamp as the engine holds it: a date and a time of day, in no time zone. Kept apart
// from QDateTime, whose local times ask the C library for the zone's offset at each
// construction: a list of 20 000 dated rows would ask 20 000 times.
struct LocalTimestamp {
    QDate date;
    QTime time;
    bool operator==(const LocalTimestamp& o) const { return date == o.date && time == o.time; }
};

// One value crossing the data layer. NULL is the empty value.
class Value
{
public:
    enum class Kind { Null, Integer, Numeric, Double, Text, Date, Timestamp, Blob };

    Value() = default;
    Value(std::nullopt_t) { }
    Value(int v)
        : v_(qint64(v))
    {
    }
    Value(qint64 v)
        : v_(v)
    {
    }
    Value(double v)
        : v_(v)
    {
    }
    Value(Numeric v)
        : v_(v)
    {
    }
    Value(const QString& v)
        : v_(v)
    {
    }
    Value(QString&& v)
        : v_(std::move(v))
    {
    }
    Value(const char* v)
        : v_(QString::fromUtf8(v))
    {
    }
    Value(const QDate& v);
    Value(const QDateTime& v);
    Value(const LocalTimestamp& v);
    Value(const QByteArray& blob)
        : v_(blob)
    {
    }
    template <typename T> Value(const std::optional<T>& v)
    {
        if (v)
            *this = Value(*v);
    }

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return v_.index() == 0; }

    // Conversions. A NULL gives 0, an empty text, an invalid date.
    qint64 toInt64() const;
    int toInt() const { return int(toInt64()); }
    double toDouble() const;
    Numeric toNumeric(int scale) const;
    QString toString() const; // dates as "dd/MM/yyyy", numbers in C notation
    QDate toDate() const;
    QDateTime toDateTime() const; // a local time
    // A date or timestamp's day and time of day (00:00 for a date), without a QDateTime.
    LocalTimestamp toTimestamp() const;
    QByteArray toBytes() const;

    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    std::variant<std::monostate, qint64, Numeric, double, QString, QDate, LocalTimestamp,
        QByteArray>
        v_;
};

} // namespace db
