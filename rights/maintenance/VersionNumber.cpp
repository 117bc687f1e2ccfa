/*
 * Each version string is reduced to a list of numbers, and the two lists are compared position by
 * position until one pair differs.
 */
#include "rights/maintenance/VersionNumber.h"

#include <QList>

namespace rights
{
namespace
{

QList<qulonglong> numbers(const QString& version)
{
    QList<qulonglong> parts;
    const QString v = version.trimmed();
    qsizetype i = 0;
    while (i < v.size() && !v.at(i).isDigit())
        ++i;
    const QStringList pieces = v.mid(i).split(QLatin1Char('.'));
    for (const QString& piece : pieces) {
        qulonglong n = 0;
        for (QChar c : piece) {
            if (!c.isDigit())
                break;
            n = n * 10 + qulonglong(c.digitValue());
            // Capping after each digit keeps n * 10 + 9 within 64 bits however long the piece is;
            // two pieces above 4294967295 therefore count as equal.
            if (n > 0xFFFFFFFFull)
                n = 0xFFFFFFFFull;
        }
        parts.append(n);
    }
    return parts;
}

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const QList<qulonglong> x = numbers(a);
    const QList<qulonglong> y = numbers(b);
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        // "5.0" against "5.0.2" reaches the third position as 0 against 2 and gives -1.
        const qulonglong p = i < x.size() ? x.at(i) : 0;
        const qulonglong q = i < y.size() ? y.at(i) : 0;
        if (p != q)
            return p < q ? -1 : 1;
    }
    return 0;
}

} // namespace rights
