#pragma once
#include <QChar>
#include <QString>

#include <optional>

#include "platform/db/DataSet.h"

namespace forms
{

// What a field holds, from its engine type (or from its value for calculated fields).
enum class FieldKind { Text, Integer, Scaled, Float, Date, Timestamp, Other };
FieldKind fieldKind(const db::FieldInfo& field, const db::Value& sample = {});

// The text a control or a grid shows for a value: numbers with the field's display format
// (platform/core patterns) or up to 15 significant digits with a decimal comma, dates
// "dd/mm/yyyy" (with the time when a timestamp is not at midnight), NULL as nothing.
QString displayText(const db::Value& value, const db::FieldInfo& field);

// The value of a text typed for a field: empty text is NULL; numbers as core::parseNumber
// reads them (scaled columns rounded to their scale), dates as "dd/mm/yyyy" or "dd/mm/yy".
// Nothing when the text is no value of the field's type.
std::optional<db::Value> valueFromText(const QString& text, const db::FieldInfo& field);

// The field's valid-character test: digits and signs for whole numbers, also the decimal
// comma and the exponent letters for the others; anything for text and dates.
bool acceptsChar(const db::FieldInfo& field, QChar c);

} // namespace forms
