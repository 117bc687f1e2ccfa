#pragma once
#include <QHash>
#include <QString>

namespace budget
{

// Writes a revenue file as the financial application exports it, with every column the
// import reads: FTTORVEL.DBF (the forecast) when `forecastFile`, else CBTORVEL.DBF (the
// forecast and the realised revenue). `values` gives amounts by column name, the others are
// 0; the establishment and the exercise year go to ETAB and ANEX. For the demo and the tests.
bool writeRevenueFile(const QString& path, bool forecastFile, const QString& etab, int anex,
    const QHash<QString, double>& values);

} // namespace budget
