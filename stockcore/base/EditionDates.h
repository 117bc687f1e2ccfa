#pragma once
// The dates of a dated edition's selection (entries, exits and adjustments lists): the start
// date proposed from the last confirmed edition and the last purge, and the checks of the
// period typed.
#include <QDate>

namespace stock
{

// A date column read from the database: unset when null or day 0 (30/12/1899).
QDate setDate(const QDate& stored);

// The start date proposed. With E = the day after the last confirmed edition (when set) and
// P = the last purge (when set): neither: 1 January of `year`; only P: P; E with P unset or
// not later than E: E, but `dateMaxi` when E is later than it; P later than E: P.
QDate defaultStartDate(
    const QDate& lastEdition, const QDate& purge, const QDate& dateMaxi, int year);

// Leaving the start field: a start later than `dateMaxi` is refused.
bool startRefused(const QDate& start, const QDate& dateMaxi);
// Leaving the end field: an end later than `dateMaxi` or the working date, or earlier than
// the start, is refused (a start that cannot be read does not refuse it).
bool endRefused(const QDate& end, const QDate& start, const QDate& dateMaxi, const QDate& working);

// The check before a preview or print, and what a refusal resets.
enum class PeriodCheck {
    Accepted,
    ResetStart, // an end earlier than the start, or a start later than the latest date
    ResetEnd, // an end later than the latest date or the working date
};
PeriodCheck checkPeriod(
    const QDate& start, const QDate& end, const QDate& dateMaxi, const QDate& working);

} // namespace stock
