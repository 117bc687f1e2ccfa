#pragma once
#include <optional>

#include <QDate>
#include <QString>

namespace core
{

// How a two-digit year is read.
enum class TwoDigitYear {
    // In the hundred years that begin fifty years before the current year of core::Clock
    // (in 2026: 1976 to 2075).
    CenturyWindow,
    // As 20yy, as the edition selections read it.
    Year2000,
};

// "dd/mm/yyyy" (05/01/2008); empty for an invalid date.
QString formatDate(const QDate& date);
// "dd/mm/yy" (05/01/08), the text of a date field with a two-digit year; empty for an invalid date.
QString formatShortDate(const QDate& date);

// The year of a two-digit year yy (0 to 99).
int expandTwoDigitYear(int yy, TwoDigitYear mode);

// Reads "dd/mm/yyyy" or "dd/mm/yy": day and month of one or two digits, a year of two or four,
// separated by "/"; blanks around each number are ignored. Nothing for any other text or a day
// that the calendar does not hold (31/02/2024, 00/01/2024).
std::optional<QDate> parseDate(
    const QString& text, TwoDigitYear mode = TwoDigitYear::CenturyWindow);

// The French name of a month, 1 to 12: "janvier" … "décembre"; empty for another number.
QString monthName(int month);

} // namespace core
