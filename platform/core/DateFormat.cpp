/*
 * Writes dates as day, month and year between slashes, and reads them back. parseDate splits the
 * text, has readNumber check each part, and sends a two-digit year through expandTwoDigitYear,
 * whose window follows Clock::today.
 */
#include "platform/core/DateFormat.h"

#include <QLocale>
#include <QStringList>

#include "platform/core/Clock.h"

namespace core
{
namespace
{

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A number of minDigits to maxDigits ASCII digits, blanks around it allowed; -1 otherwise.
int readNumber(QStringView part, qsizetype minDigits, qsizetype maxDigits, qsizetype* digitCount)
{
    part = part.trimmed();
    // At most four digits are asked for in this file, so the sum below cannot overflow. digitCount
    // is set only on success.
    if (part.size() < minDigits || part.size() > maxDigits)
        return -1;
    int n = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    *digitCount = part.size();
    return n;
}

} // namespace

QString formatDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const int year = date.year();
    // The digit-by-digit form below has room for exactly four year digits.
    if (year < 0 || year > 9999)
        return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/'
            + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    // Written digit by digit: a long list prints a date on each of its thousands of lines.
    const int day = date.day(), month = date.month();
    const char16_t text[10] = { char16_t(u'0' + day / 10), char16_t(u'0' + day % 10), u'/',
        char16_t(u'0' + month / 10), char16_t(u'0' + month % 10), u'/',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10),
        char16_t(u'0' + year / 10 % 10), char16_t(u'0' + year % 10) };
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString formatShortDate(const QDate& date)
{
    if (!date.isValid())
        return {};
    const int yy = date.year() % 100;
    // A negative year has a negative remainder, so its sign is dropped.
    return twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/'
        + twoDigits(yy < 0 ? -yy : yy);
}

int expandTwoDigitYear(int yy, TwoDigitYear mode)
{
    if (mode == TwoDigitYear::Year2000)
        return 2000 + yy;
    const int first = Clock::today().year() - 50; // first year of the window
    // In 2026 the window starts at 1976: 76 gives 1976, while 75 gives 1975, which is too early
    // and becomes 2075.
    int year = first / 100 * 100 + yy;
    if (year < first)
        year += 100;
    return year;
}

std::optional<QDate> parseDate(const QString& text, TwoDigitYear mode)
{
    const QList<QStringView> parts = QStringView(text).split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    qsizetype dayDigits = 0, monthDigits = 0, yearDigits = 0;
    const int day = readNumber(parts[0], 1, 2, &dayDigits);
    const int month = readNumber(parts[1], 1, 2, &monthDigits);
    int year = readNumber(parts[2], 2, 4, &yearDigits);
    // readNumber accepts two to four digits, so a three-digit year must be refused here.
    if (day < 0 || month < 0 || year < 0 || yearDigits == 3)
        return std::nullopt;
    if (yearDigits == 2)
        year = expandTwoDigitYear(year, mode);
    // QDate checks the day against the month, leap years included.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString monthName(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QLocale(QLocale::French).monthName(month, QLocale::LongFormat);
}

} // namespace core
