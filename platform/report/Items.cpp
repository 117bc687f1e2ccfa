/*
 * Turns values into the text a report prints. formatValue() chooses the rule by the kind of
 * database value, and the text() of the field, variable and system items goes through it,
 * formatDateTime() or core::formatFloat() with the item's own pattern. Nothing is stored as text:
 * each call reads the pipeline, the totals or the report's page figures as they stand at that
 * moment. DBCalc builds its totals from reset() and add(), which are private and open to Engine as
 * a friend.
 */
#include "platform/report/Items.h"

#include <QLocale>
#include <QTime>

#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/report/Band.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"

namespace report
{

// Matches without regard to case and returns other families unchanged. PdfFonts compares faces by
// the result, so "arial" and "Liberation Sans" end up sharing one embedded face.
QString resolvedFamily(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return family;
}

namespace
{

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Date patterns: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn, s ss; quoted text is literal; other characters as they are.
QString formatDateTime(const QDateTime& at, const QString& pattern)
{
    static const QLocale french(QLocale::French);
    const QDate d = at.date();
    const QTime t = at.time();
    QString out;
    // Decides what "m" means: in "dd/mm/yyyy hh:mm" the first "mm" is the month, the second the
    // minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            // A quote that is never closed takes the rest of the pattern as literal text; `i` then
            // passes the end and the loop stops.
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        // Case does not matter when a run is gathered, so "DD" and "dD" both count as "dd".
        while (i + run < pattern.size() && pattern[i + run].toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case u'd':
            out += run == 1 ? QString::number(d.day())
                : run == 2  ? twoDigits(d.day())
                : run == 3  ? french.dayName(d.dayOfWeek(), QLocale::ShortFormat)
                            : french.dayName(d.dayOfWeek(), QLocale::LongFormat);
            break;
        case u'm':
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            } else {
                out += run == 1 ? QString::number(d.month())
                    : run == 2  ? twoDigits(d.month())
                    : run == 3  ? french.monthName(d.month(), QLocale::ShortFormat)
                                : core::monthName(d.month());
            }
            break;
        case u'y':
            // One or two letters give two digits, 2005 as "05"; three or more give the whole year.
            out += run <= 2 ? twoDigits(d.year() % 100) : QString::number(d.year());
            break;
        case u'h':
            out += run == 1 ? QString::number(t.hour()) : twoDigits(t.hour());
            break;
        case u'n':
            out += run == 1 ? QString::number(t.minute()) : twoDigits(t.minute());
            break;
        case u's':
            out += run == 1 ? QString::number(t.second()) : twoDigits(t.second());
            break;
        default:
            out += pattern.mid(i, run);
            break;
        }
        // Separators keep the state, so the "mm" in "hh:mm" is still minutes; a run of another
        // letter clears it. Quoted text skips this line and leaves the state as it was, so
        // "hh'h'mm" works too.
        afterHour = lower == u'h' || (afterHour && !lower.isLetter());
        i += run;
    }
    return out;
}

} // namespace

QString formatValue(const db::Value& value, const QString& displayFormat)
{
    using K = db::Value::Kind;
    switch (value.kind()) {
    case K::Null:
    case K::Blob:
        return {};
    case K::Integer:
    case K::Numeric:
    case K::Double:
        return core::formatFloat(displayFormat, value.toDouble());
    case K::Text:
        return value.toString();
    case K::Date:
        // A day given a pattern is taken at midnight, so hour, minute and second letters print
        // zeros.
        return displayFormat.isEmpty()
            ? core::formatDate(value.toDate())
            : formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), displayFormat);
    case K::Timestamp: {
        // A day alone is printed without building a local date-time.
        const db::LocalTimestamp at = value.toTimestamp();
        // Without a pattern, exactly midnight prints as a day alone, while one second past
        // midnight prints the day with its time.
        if (displayFormat.isEmpty() && at.time == QTime(0, 0))
            return core::formatDate(at.date);
        return formatDateTime(QDateTime(at.date, at.time),
            displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : displayFormat);
    }
    }
    return {};
}

// Keeps the address of the band, which must therefore outlive the item.
Item::Item(Type type, Band& band, const QString& name, const Rect& rect)
    : rect(rect)
    , type_(type)
    , band_(&band)
    , name_(name)
{
}

Label::Label(Band& band, const QString& name, const Rect& rect, const QString& caption)
    : TextItem(Type::Label, band, name, rect)
    , caption(caption)
{
}

DBText::DBText(
    Band& band, const QString& name, const Rect& rect, const QString& field, Pipeline* pipeline)
    : TextItem(Type::DBText, band, name, rect)
    , field(field)
    , pipeline(pipeline)
{
}

db::Value DBText::value() const
{
    Pipeline* p = pipeline ? pipeline : band().report().pipeline();
    if (!p)
        return {};
    // The field is looked up by name only when the pipeline differs from the one used last, not
    // for each record; the index is remembered for that pipeline alone.
    if (p != resolvedPipeline_) {
        fieldIndex_ = p->requireField(field);
        resolvedPipeline_ = p;
    }
    return p->value(fieldIndex_);
}

QString DBText::text() const
{
    return formatValue(value(), displayFormat);
}

Variable::Variable(Band& band, const QString& name, const Rect& rect, DataType dataType)
    : TextItem(Type::Variable, band, name, rect)
    , dataType(dataType)
{
}

QString Variable::text() const
{
    // A numeric variable that no handler has set prints as zero in its pattern; an unset text or
    // date prints nothing.
    if (value.isNull() && (dataType == DataType::Integer || dataType == DataType::Double))
        return formatValue(db::Value(0.0), displayFormat);
    return formatValue(value, displayFormat);
}

DBCalc::DBCalc(Band& band, const QString& name, const Rect& rect, const QString& field, Kind kind,
    Group* resetGroup, Pipeline* pipeline)
    : TextItem(Type::DBCalc, band, name, rect)
    , field(field)
    , kind(kind)
    , resetGroup(resetGroup)
    , pipeline(pipeline)
{
}

void DBCalc::reset()
{
    sum_ = min_ = max_ = 0;
    count_ = nonNull_ = 0;
}

void DBCalc::add(const db::Value& v)
{
    // Nulls count as records but enter no other figure: 10, null and 20 give a count of 3, a sum
    // of 30 and an average of 30 / 2 = 15.
    ++count_;
    if (v.isNull())
        return;
    const double x = v.toDouble();
    // The first value that is not null seeds both ends. Starting from the 0 left by reset() would
    // give 5 and 8 a minimum of 0.
    if (nonNull_ == 0) {
        min_ = max_ = x;
    } else {
        min_ = std::min(min_, x);
        max_ = std::max(max_, x);
    }
    sum_ += x;
    ++nonNull_;
}

double DBCalc::value() const
{
    switch (kind) {
    case Kind::Sum:
        return sum_;
    case Kind::Count:
        return count_;
    case Kind::Min:
        return min_;
    case Kind::Max:
        return max_;
    case Kind::Average:
        // With no value to average the result is 0, which avoids a division by zero.
        return nonNull_ ? sum_ / nonNull_ : 0;
    }
    return 0;
}

QString DBCalc::text() const
{
    return core::formatFloat(displayFormat, value());
}

SystemValue::SystemValue(Band& band, const QString& name, const Rect& rect, Kind kind)
    : TextItem(Type::SystemValue, band, name, rect)
    , kind(kind)
{
}

QString SystemValue::text() const
{
    const Report& r = band().report();
    switch (kind) {
    case Kind::PageNumber:
        // Reads the report's figure at the time of the call, so a text taken before the figures
        // are settled holds a provisional number.
        return core::formatFloat(displayFormat, r.pageNumber());
    case Kind::PageCount:
        return core::formatFloat(displayFormat, r.pageCount());
    case Kind::PrintDate:
        return formatValue(db::Value(core::Clock::today()), displayFormat);
    case Kind::PrintDateTime: {
        const QDateTime now = core::Clock::now();
        // The default stops at the minutes, whereas a timestamp field without a pattern also shows
        // its seconds.
        return formatDateTime(
            now, displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : displayFormat);
    }
    }
    return {};
}

Line::Line(Band& band, const QString& name, const Rect& rect, bool vertical)
    : Item(Type::Line, band, name, rect)
    , vertical(vertical)
{
}

Shape::Shape(Band& band, const QString& name, const Rect& rect)
    : Item(Type::Shape, band, name, rect)
{
}

Image::Image(Band& band, const QString& name, const Rect& rect, const QImage& image)
    : Item(Type::Image, band, name, rect)
    , image(image)
{
}

} // namespace report
