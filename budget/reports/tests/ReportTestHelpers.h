#pragma once
// What the budget reports' tests read of a page: numbers as shown, the drawn texts of named
// items, and the comparison with a reference file.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "platform/report/Report.h"
#include "platform/report/testing/ReportTesting.h"

namespace budgetreportstest
{

// Numbers as the windows and pages show them: a no-break space between thousands.
inline QString n(const char* text)
{
    static const QRegularExpression thousands(QStringLiteral("(\\d) (?=\\d)"));
    return QString::fromUtf8(text).replace(thousands, QStringLiteral("\\1\u00a0"));
}

// The texts of the drawn items of these names, in drawing order: "item: text".
inline QStringList values(report::Report& r, const QStringList& items)
{
    QStringList out;
    for (const QString& line : report_testing::only(report_testing::texts(r.layout()), items))
        out << line.section(QLatin1Char(' '), 2);
    return out;
}

// What differs from the reference file (empty when nothing).
inline QString reference(const char* file, const QString& text)
{
    return report_testing::compareWithReference(
        QStringLiteral(TORVEL_TEST_REFERENCE_DIR), QString::fromLatin1(file), text);
}

} // namespace budgetreportstest
