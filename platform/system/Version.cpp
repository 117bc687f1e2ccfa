/*
 * Turns version texts into lists of numbers and compares those lists, with missing fields counting
 * as 0, so "5.0" equals "5".
 */
#include "platform/system/Version.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace sys
{

QList<qint64> versionFields(const QString& text)
{
    const QString v = text.trimmed();
    qsizetype start = 0;
    while (start < v.size() && !v.at(start).isDigit())
        ++start;
    QList<qint64> fields;
    if (start == v.size())
        return fields;
    const QStringList pieces = v.mid(start).split(QLatin1Char('.'));
    for (const QString& piece : pieces) {
        qint64 n = 0;
        for (QChar c : piece) {
            if (!c.isDigit())
                break;
            // The cap is applied at each digit, so n * 10 stays near 4.3e10 and a long run of
            // digits cannot overflow 64 bits.
            n = std::min<qint64>(n * 10 + c.digitValue(), std::numeric_limits<quint32>::max());
        }
        // An empty piece still adds a 0: "5..2" gives 5, 0, 2, and later fields keep their place.
        fields.append(n);
    }
    return fields;
}

qint32 compareVersionFields(const QList<qint64>& a, const QList<qint64>& b, int fields)
{
    qsizetype count = std::max(a.size(), b.size());
    if (fields > 0)
        count = fields;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 x = i < a.size() ? a.at(i) : 0;
        const qint64 y = i < b.size() ? b.at(i) : 0;
        // Capped fields can differ by more than 32 bits hold: 4294967295 against 0 returns
        // 2147483647.
        if (x != y)
            return qint32(std::clamp<qint64>(
                x - y, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }
    return 0;
}

qint32 compareVersions(const QString& a, const QString& b)
{
    return compareVersionFields(versionFields(a), versionFields(b));
}

} // namespace sys
