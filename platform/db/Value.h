#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstring>
#include <new>
#include <optional>
#include <utility>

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
//
// A tagged union rather than a std::variant: a dataset builds, copies and frees its values by
// the hundred thousand, and here only a text or a blob has anything to free, which the
// destructor sees inline.
class Value
{
public:
    enum class Kind : unsigned char { Null, Integer, Numeric, Double, Text, Date, Timestamp, Blob };

    Value() = default;
    Value(std::nullopt_t) { }
    Value(int v)
        : kind_(Kind::Integer)
    {
        s_.integer = v;
    }
    Value(qint64 v)
        : kind_(Kind::Integer)
    {
        s_.integer = v;
    }
    Value(double v)
        : kind_(Kind::Double)
    {
        s_.real = v;
    }
    Value(Numeric v)
        : kind_(Kind::Numeric)
    {
        new (&s_.numeric) Numeric(v);
    }
    Value(const QString& v)
        : kind_(Kind::Text)
    {
        new (&s_.text) QString(v);
    }
    Value(QString&& v)
        : kind_(Kind::Text)
    {
        new (&s_.text) QString(std::move(v));
    }
    Value(const char* v)
        : Value(QString::fromUtf8(v))
    {
    }
    Value(const QDate& v);
    Value(const QDateTime& v);
    Value(const LocalTimestamp& v);
    Value(const QByteArray& blob)
        : kind_(Kind::Blob)
    {
        new (&s_.blob) QByteArray(blob);
    }
    template <typename T> Value(const std::optional<T>& v)
    {
        if (v)
            *this = Value(*v);
    }

    Value(const Value& o) { copyFrom(o); }
    Value(Value&& o) noexcept { moveFrom(std::move(o)); }
    Value& operator=(const Value& o)
    {
        if (this != &o) {
            release();
            copyFrom(o);
        }
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this != &o) {
            release();
            moveFrom(std::move(o));
        }
        return *this;
    }
    ~Value() { release(); }

    // Holds the text of the `n` UTF-8 bytes at `utf8`, as QString::fromUtf8 reads them. A value
    // that holds a text of its own with room enough (a row read over the row before) takes
    // the new text into it, without asking the allocator.
    void assignUtf8(const char* utf8, qsizetype n);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }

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
    // The member named by kind_ is the one alive; the others are bytes.
    union Storage {
        Storage()
            : bytes {}
        {
        }
        ~Storage() { }
        qint64 integer;
        Numeric numeric;
        double real;
        QString text;
        QDate date;
        LocalTimestamp timestamp;
        QByteArray blob;
        unsigned char bytes[sizeof(QString)];
    };
    static_assert(sizeof(Storage) == sizeof(QString));

    void release()
    {
        if (kind_ == Kind::Text)
            s_.text.~QString();
        else if (kind_ == Kind::Blob)
            s_.blob.~QByteArray();
        kind_ = Kind::Null;
    }
    // Into a released value. The other kinds hold plain bytes, copied as such.
    void copyFrom(const Value& o)
    {
        if (o.kind_ == Kind::Text)
            new (&s_.text) QString(o.s_.text);
        else if (o.kind_ == Kind::Blob)
            new (&s_.blob) QByteArray(o.s_.blob);
        else
            std::memcpy(static_cast<void*>(&s_), static_cast<const void*>(&o.s_), sizeof s_);
        kind_ = o.kind_;
    }
    // As a moved std::variant: `o` keeps its kind, its text or blob left empty.
    void moveFrom(Value&& o) noexcept
    {
        if (o.kind_ == Kind::Text)
            new (&s_.text) QString(std::move(o.s_.text));
        else if (o.kind_ == Kind::Blob)
            new (&s_.blob) QByteArray(std::move(o.s_.blob));
        else
            std::memcpy(static_cast<void*>(&s_), static_cast<const void*>(&o.s_), sizeof s_);
        kind_ = o.kind_;
    }

    Kind kind_ = Kind::Null;
    Storage s_;
};

} // namespace db
