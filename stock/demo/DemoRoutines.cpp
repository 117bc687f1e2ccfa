/*
 * Reads one value in a short transaction, rolled back at once so that none stays open between
 * seeds.
 */
#include "stock/demo/DemoRoutines.h"

#include "platform/db/Transaction.h"

namespace stock::demo
{

db::Value readValue(db::Database& database, const QString& sql, const db::Query::Params& params)
{
    db::Transaction read(database, db::TransactionOptions::freshRead());
    const db::Value v = db::firstValue(read, sql, params);
    read.rollback();
    return v;
}

} // namespace stock::demo
