/*
 * Turns a RECETTE row into a RealisedYear by building column names from a prefix and a suffix
 * table and reading each through a caller-supplied function. The Query overload only wraps its
 * field access in such a function, so both forms share one mapping.
 */
#include "budget/data/RealisedYear.h"

#include "platform/db/Query.h"

namespace budget
{

namespace
{

// The position is the index used in the amount arrays and must follow RealisedYear::Line:
// lineColumn("RCP_MT", 1) gives RCP_MTDP.
const char* const kLines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
const char* const kDepenses[4] = { "PAIR", "TROUSSEAUX", "REPAS", "VERSFORFD" };

} // namespace

double amountOf(const RowReader& row, const QString& column)
{
    return row(column).toDouble();
}

// The index is not checked and must lie between 0 and 7.
QString lineColumn(const char* prefix, size_t line)
{
    return QLatin1String(prefix) + QLatin1String(kLines[line]);
}

QString expenseColumn(const char* prefix, size_t expense)
{
    return QLatin1String(prefix) + QLatin1String(kDepenses[expense]);
}

RealisedYear realisedYearFrom(const RowReader& row)
{
    RealisedYear y;
    for (size_t i = 0; i < y.brut.size(); ++i) {
        y.brut[i] = amountOf(row, lineColumn("RCP_MT", i));
        y.net[i] = amountOf(row, lineColumn("RCP_MN", i));
    }
    y.rct = amountOf(row, QStringLiteral("RCP_RCT"));
    y.fcsh = amountOf(row, QStringLiteral("RCP_FCSH"));
    y.cucf = amountOf(row, QStringLiteral("RCP_CUCF"));
    y.cucfAjout = amountOf(row, QStringLiteral("RCP_CUCFAJOUT"));
    y.cucfDed = amountOf(row, QStringLiteral("RCP_CUCFDED"));
    for (size_t i = 0; i < y.depenses.size(); ++i)
        y.depenses[i] = amountOf(row, expenseColumn("RCP_", i));
    return y;
}

RealisedYear realisedYearFrom(const db::Query& query)
{
    return realisedYearFrom([&](const QString& name) { return query.field(name); });
}

} // namespace budget
