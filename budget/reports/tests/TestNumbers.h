#pragma once
// Numbers as the windows and pages show them: a no-break space between thousands.
#include <QRegularExpression>
#include <QString>

namespace budgetreportstest
{

inline QString n(const char* text)
{
    static const QRegularExpression thousands(QStringLiteral("(\\d) (?=\\d)"));
    return QString::fromUtf8(text).replace(thousands, QStringLiteral("\\1\u00a0"));
}

} // namespace budgetreportstest
