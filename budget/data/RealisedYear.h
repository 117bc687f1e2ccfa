#pragma once
#include <QString>

#include <array>
#include <functional>

#include "platform/db/Value.h"

namespace db
{
class Query;
} // namespace db

// The realised revenue of the year, the RECETTE row of RCP_NUMPER 0, and its one mapper: the
// revenue dialog, the daily sheet and the realised revenue report read the row through it.
namespace budget
{

// A value of the current row by column name.
using RowReader = std::function<db::Value(const QString&)>;

struct RealisedYear {
    // The revenue lines, in the order of the amounts below.
    enum Line { IIE, DP, PE, CO, RF, VF, ON, AR };
    std::array<double, 8> brut {}; // RCP_MTIIE ... RCP_MTAR
    std::array<double, 8> net {}; // RCP_MNIIE ... RCP_MNAR
    double rct = 0, fcsh = 0, cucf = 0;
    double cucfAjout = 0, cucfDed = 0;
    std::array<double, 4> depenses {}; // RCP_PAIR, RCP_TROUSSEAUX, RCP_REPAS, RCP_VERSFORFD
};

// The revenue tables name their columns alike: a figure of the row (NULL reading 0), the
// column <prefix><line> of a revenue line (Line order: IIE ... AR), the column
// <prefix><expense> of an expense (PAIR, TROUSSEAUX, REPAS, VERSFORFD).
double amountOf(const RowReader& row, const QString& column);
QString lineColumn(const char* prefix, size_t line);
QString expenseColumn(const char* prefix, size_t expense);

// The RECETTE row that `row` reads (RCP_... columns); a NULL column reads 0.
RealisedYear realisedYearFrom(const RowReader& row);
// The same from the current row of an open query on RECETTE.
RealisedYear realisedYearFrom(const db::Query& query);

} // namespace budget
