#pragma once
#include <QString>

#include <array>
#include <functional>

#include "platform/db/Value.h"
#include "stockcore/base/PeriodRules.h"

namespace db
{
class DataSet;
class Query;
} // namespace db

// The six period bounds of the PARAMETRE row in and out of a statement or a dataset: their
// columns, the row mapper and the writer. Every reader of the periods (the main window, the
// periods dialog, the daily sheet, the revenue forecast, the headcount list...) takes them
// through it instead of naming the columns again.
namespace stock
{

class PeriodBoundsRecord
{
public:
    // A value of the current row by column name.
    using Row = std::function<db::Value(const QString&)>;

    // PAR_PERIODE1DEBUT, PAR_PERIODE1FIN ... PAR_PERIODE3FIN, in BornesPeriodes' order.
    static const std::array<QString, 6>& columns();
    // The same as a select list ("PAR_PERIODE1DEBUT, PAR_PERIODE1FIN, ...").
    static const QString& columnList();

    // The bounds of the row that `row` reads; a NULL bound stays an invalid date.
    static BornesPeriodes read(const Row& row);
    // The same from the current row of an open dataset or query holding the columns.
    static BornesPeriodes read(const db::DataSet& dataSet);
    static BornesPeriodes read(const db::Query& query);

    // Sets the six bounds of the row that `dataSet` edits (an invalid date as NULL).
    static void write(db::DataSet& dataSet, const BornesPeriodes& bounds);
};

} // namespace stock
