#pragma once
#include <QString>

#include "platform/db/Value.h"
#include "purchasing/engine/Movement.h"

namespace db
{
class Query;
} // namespace db

// A MOUVEMENT row in and out of a statement: the column list, the row mapper and the
// parameters of an insert or an update. The movement engine reads and writes its rows
// through it; the lists and reports of movements select the same columns and map their rows
// with it instead of naming the columns again.
namespace purchasing
{

class MovementRecord
{
public:
    // Every column of a movement, in the order read() takes them ("MVT_ID, MVT_DATE, ...",
    // MVT_TOTTTC and MVT_DATEFCJ last), for a SELECT.
    static const QString& columns();
    // The columns() list with each name prefixed by `alias` and a dot, for a join.
    static QString columns(const QString& alias);
    // The movement held by the current row of `q`, whose fields `first` onwards are the
    // columns() in their order.
    static Movement read(const db::Query& q, int first = 0);

    // INSERT of every column but MVT_ID (the trigger draws it), MVT_TOTTTC and MVT_DATEFCJ
    // (the daily sheet writes it), RETURNING MVT_ID; its parameters are named after the
    // columns.
    static const QString& insertSql();
    // UPDATE of the same columns WHERE MVT_ID = :MVT_ID.
    static const QString& updateSql();
    // Binds the parameters of insertSql() or updateSql() (not :MVT_ID): a key of 0 and an
    // empty text are written as NULL.
    static void bind(db::Query& q, const Movement& m);
};

} // namespace purchasing
