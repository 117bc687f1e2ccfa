#pragma once
// Short reads: a select run in a read-only transaction of its own, ended before the
// function returns, whether the read went through or threw (db::Error). Unless the caller
// gives other options, the transaction reads committed data (what other workstations
// committed up to now) and waits on locks with the suite's lock timeout.
#include <QString>

#include <functional>
#include <type_traits>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

namespace db
{

// The first column of the first row of `sql`, NULL without a row.
Value firstValue(Database& database, const QString& sql, const Query::Params& params = {},
    const TransactionOptions& options = TransactionOptions::freshRead());

// Calls `row` with the query standing on the first row of `sql`; false, without a call,
// when there is none.
bool readFirstRow(Database& database, const QString& sql, const Query::Params& params,
    const std::function<void(const Query&)>& row,
    const TransactionOptions& options = TransactionOptions::freshRead());

// Calls `row` with the query standing on each row of `sql` in turn.
void readEachRow(Database& database, const QString& sql, const Query::Params& params,
    const std::function<void(const Query&)>& row,
    const TransactionOptions& options = TransactionOptions::freshRead());

// The same short read for a reader that takes a transaction: `read` runs in the short
// read's transaction, started with `options` (a read-only one: freshRead, stableRead or
// their no-wait forms); gives what `read` gives.
template <typename Read>
auto inShortRead(Database& database, const Read& read,
    const TransactionOptions& options = TransactionOptions::freshRead())
{
    Transaction t(database, options, QStringLiteral("lecture"));
    if constexpr (std::is_void_v<decltype(read(t))>) {
        read(t);
        t.commit();
    } else {
        auto result = read(t);
        t.commit();
        return result;
    }
}

} // namespace db
