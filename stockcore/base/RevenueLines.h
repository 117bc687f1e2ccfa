#pragma once
// The revenue lines of the periods: the RECETTE rows but the year's total (row 9), one per
// period. The budget module reads them; the periods window asks whether any was entered,
// since they depend on the number of months of each period.
#include <QString>

namespace db
{
class Database;
}

namespace stock
{

// Every column of the revenue lines, by period.
inline const QString kRevenueLinesSql
    = QStringLiteral("SELECT * FROM RECETTE WHERE RCP_NUMPER <> 9 ORDER BY RCP_NUMPER");

// Whether a revenue line was entered, as committed now. Throws db::Error.
bool revenueLinesEntered(db::Database& stock);

} // namespace stock
