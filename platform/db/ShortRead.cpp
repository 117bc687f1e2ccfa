/*
 * Runs a select inside inShortRead's transaction and hands the open query to a small reader that
 * differs per function: one value, one row or each row. The query is opened, read and closed
 * before the transaction commits. If the reader throws, the query and then the transaction are
 * destroyed on the way out, which rolls back.
 */
#include "platform/db/ShortRead.h"

namespace db
{
namespace
{

// Runs `read` over `sql` opened in a short read of `database`.
template <typename Read>
auto shortRead(Database& database, const QString& sql, const Query::Params& params,
    const TransactionOptions& options, const Read& read)
{
    return inShortRead(
        database,
        [&](Transaction& t) {
            Query q(t, sql);
            q.setParams(params);
            q.open();
            // Held by value, as the result must outlive both the query and its transaction.
            auto result = read(q);
            q.close();
            return result;
        },
        options);
}

} // namespace

Value firstValue(Database& database, const QString& sql, const Query::Params& params,
    const TransactionOptions& options)
{
    return shortRead(
        database, sql, params, options, [](Query& q) { return q.eof() ? Value() : q.field(0); });
}

bool readFirstRow(Database& database, const QString& sql, const Query::Params& params,
    const std::function<void(const Query&)>& row, const TransactionOptions& options)
{
    return shortRead(database, sql, params, options, [&](Query& q) {
        if (q.eof())
            return false;
        row(q);
        return true;
    });
}

void readEachRow(Database& database, const QString& sql, const Query::Params& params,
    const std::function<void(const Query&)>& row, const TransactionOptions& options)
{
    shortRead(database, sql, params, options, [&](Query& q) {
        for (; !q.eof(); q.next())
            row(q);
        // shortRead() stores what its reader returns, so a reader must return something; this
        // value is ignored.
        return true;
    });
}

} // namespace db
