/*
 * Converts between database values and the text on screen, both ways. displayText goes by the kind
 * of the value itself, while valueFromText and acceptsChar go by the kind of the field, which
 * fieldKind takes from the column type. A text read back has three outcomes that callers must tell
 * apart: a value, a NULL value for an empty text, and no value at all for a text that does not fit
 * the field.
 */
#include "platform/forms/FieldText.h"

#include <cmath>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"

namespace forms
{
namespace
{

// Engine types of the columns (Firebird's SQL_* codes, nullable bit removed).
enum : unsigned {
    kVarying = 448,
    kText = 452,
    kDouble = 480,
    kFloat = 482,
    kLong = 496,
    kShort = 500,
    kTimestamp = 510,
    kDFloat = 530,
    kTime = 560,
    kDate = 570,
    kInt64 = 580,
};

} // namespace

FieldKind fieldKind(const db::FieldInfo& field, const db::Value& sample)
{
    switch (field.column.type) {
    case kVarying:
    case kText:
        return FieldKind::Text;
    case kShort:
    case kLong:
    case kInt64:
        // Firebird keeps a decimal column as an integer with a negative scale: 1250 with scale -2
        // is 12.50.
        return field.column.scale < 0 ? FieldKind::Scaled : FieldKind::Integer;
    case kFloat:
    case kDouble:
    case kDFloat:
        return FieldKind::Float;
    case kDate:
        return FieldKind::Date;
    case kTimestamp:
        return FieldKind::Timestamp;
    case kTime:
        // As Other, a time column makes valueFromText refuse any text that is not blank.
        return FieldKind::Other;
    default:
        break;
    }
    // Reached only for column types not listed above, where the sample is all there is to go by.
    switch (sample.kind()) {
    case db::Value::Kind::Text:
        return FieldKind::Text;
    case db::Value::Kind::Integer:
        return FieldKind::Integer;
    case db::Value::Kind::Numeric:
        return FieldKind::Scaled;
    case db::Value::Kind::Double:
        return FieldKind::Float;
    case db::Value::Kind::Date:
        return FieldKind::Date;
    case db::Value::Kind::Timestamp:
        return FieldKind::Timestamp;
    default:
        // A NULL sample tells nothing, so a calculated or lookup field counts as text.
        return field.calculated || field.lookup ? FieldKind::Text : FieldKind::Other;
    }
}

QString displayText(const db::Value& value, const db::FieldInfo& field)
{
    switch (value.kind()) {
    case db::Value::Kind::Null:
        return {};
    case db::Value::Kind::Integer:
        if (!field.displayFormat.isEmpty())
            return core::formatFloat(field.displayFormat, double(value.toInt64()));
        // Written from the 64-bit integer, without passing through a double, so all digits are
        // kept.
        return QString::number(value.toInt64());
    case db::Value::Kind::Numeric:
    case db::Value::Kind::Double:
        return core::formatFloat(field.displayFormat, value.toDouble());
    case db::Value::Kind::Date:
        return core::formatDate(value.toDate());
    case db::Value::Kind::Timestamp: {
        const QDateTime t = value.toDateTime();
        // Exactly midnight shows the date alone; one second later " 00:00:01" follows it.
        if (t.time() == QTime(0, 0))
            return core::formatDate(t.date());
        return core::formatDate(t.date()) + u' ' + t.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case db::Value::Kind::Text:
        return value.toString();
    // A blob shows as nothing, just like NULL, so the text cannot tell them apart.
    case db::Value::Kind::Blob:
        return {};
    }
    return {};
}

std::optional<db::Value> valueFromText(const QString& text, const db::FieldInfo& field)
{
    const FieldKind kind = fieldKind(field);
    // Three spaces are kept as a value in a text column but mean NULL for the other kinds.
    if (text.isEmpty() || (kind != FieldKind::Text && text.trimmed().isEmpty()))
        return db::Value();
    switch (kind) {
    case FieldKind::Text:
        return db::Value(text);
    case FieldKind::Integer: {
        const auto n = core::parseNumber(text);
        // The floor test refuses 2.5. The limit lies just under the largest qint64, about
        // 9.223e18, so the cast below cannot overflow.
        if (!n || std::floor(*n) != *n || std::fabs(*n) > 9.2e18)
            return std::nullopt;
        return db::Value(qint64(*n));
    }
    case FieldKind::Scaled: {
        const auto n = core::parseNumber(text);
        if (!n)
            return std::nullopt;
        // Scaled comes from a column scale below 0, so the negation gives the number of decimals:
        // -2 becomes 2.
        return db::Value(db::Numeric::fromDouble(*n, -field.column.scale));
    }
    case FieldKind::Float: {
        const auto n = core::parseNumber(text);
        if (!n)
            return std::nullopt;
        return db::Value(*n);
    }
    case FieldKind::Date:
    case FieldKind::Timestamp: {
        const auto d = core::parseDate(text);
        if (!d)
            return std::nullopt;
        return db::Value(*d);
    }
    case FieldKind::Other:
        return std::nullopt;
    }
    return std::nullopt;
}

// Judges one character whatever its place: each one of "1-2" passes for a whole number, and only
// valueFromText judges the text as a whole.
bool acceptsChar(const db::FieldInfo& field, QChar c)
{
    const bool basic = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
    switch (fieldKind(field)) {
    case FieldKind::Integer:
        return basic;
    case FieldKind::Scaled:
    case FieldKind::Float:
        return basic || c == core::kDecimalSeparator || c == u'E' || c == u'e';
    default:
        return true;
    }
}

} // namespace forms
