/*
 * Runs small SQL statements for tests, each call committing before it returns so that other
 * connections can see the effect. scalar(), rows() and the single-statement exec() share once(),
 * which owns the transaction and the query and hands the open query to a lambda. The list form of
 * exec() and refuseWrites() manage their own transaction. ConnectionCutter builds on scalar(),
 * rows() and exec() to delete other connections through Firebird's monitoring tables.
 */
#include "platform/testing/SqlHelpers.h"

#include <algorithm>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace testing_db
{
namespace
{

// One statement in a transaction of its own: `use` runs it and takes what it gives
// before the query closes and the transaction commits.
template <typename Use>
auto once(db::Database& d, const QString& sql, const Params& params, Use use)
{
    db::Transaction t(d);
    db::Query q(t, sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    // The result is held by value, so it outlives the query closed on the next line. If `use`
    // throws, the commit is not reached.
    auto result = use(q);
    q.close();
    t.commit();
    return result;
}

} // namespace

std::unique_ptr<db::Database> attached(const QString& name, const QString& component)
{
    auto d = std::make_unique<db::Database>(component);
    d->attach(name, db::Credentials::suite());
    return d;
}

db::Value scalar(db::Database& d, const QString& sql, const Params& params)
{
    return once(d, sql, params, [](db::Query& q) {
        q.open();
        // The row is tested first because field(0) has nothing to read when the select is empty.
        return q.eof() ? db::Value() : q.field(0);
    });
}

QStringList rows(db::Database& d, const QString& sql, const Params& params)
{
    return once(d, sql, params, [](db::Query& q) {
        QStringList out;
        // A row holding 12, NULL and "A" becomes "12|<null>|A"; a select without rows gives an
        // empty list.
        for (q.open(); !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    });
}

db::Value exec(db::Database& d, const QString& sql, const Params& params)
{
    return once(d, sql, params, [](db::Query& q) {
        q.execute();
        // Only a statement with a RETURNING clause has fields here; a plain write gives an empty
        // value.
        return q.fieldCount() > 0 ? q.field(0) : db::Value();
    });
}

void exec(db::Database& d, const QStringList& statements)
{
    // One commit covers the whole list: a statement that throws leaves before it, so the earlier
    // ones are not committed either.
    db::Transaction t(d);
    for (const QString& sql : statements) {
        db::Query q(t, sql);
        q.execute();
    }
    t.commit();
}

void refuseWrites(db::Database& d, const QString& table, const QString& event)
{
    // The exception is committed before the trigger that names it is created. Its name depends on
    // the table alone, so a second call for the same table fails here, even for another event. For
    // table PAA and event INSERT, the trigger PAA_REFUS raises E_REFUS_PAA.
    exec(d, { QStringLiteral("CREATE EXCEPTION E_REFUS_%1 'refus'").arg(table) });
    db::Transaction t(d);
    db::Query q(t,
        QStringLiteral("CREATE TRIGGER %1_REFUS FOR %1 ACTIVE BEFORE %2 POSITION 10 AS "
                       "BEGIN EXCEPTION E_REFUS_%1; END")
            .arg(table, event));
    q.setParamCheck(false);
    q.execute();
    t.commit();
}

// Notes the connection numbers to spare while those connections are alive. The cutter's own number
// joins them, otherwise cut() would delete the connection it is working through.
ConnectionCutter::ConnectionCutter(const QString& database, const std::vector<db::Database*>& keep)
{
    const QString self = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    for (db::Database* d : keep)
        kept_.push_back(scalar(*d, self));
    own_.attach(database, db::Credentials::suite());
    kept_.push_back(scalar(own_, self));
}

void ConnectionCutter::cut()
{
    // Connections are listed at each call, so those opened since the constructor are cut too
    // unless spared. The system flag leaves out the engine's own attachments.
    const QStringList ids = rows(own_,
        QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    // rows() gives text, so the kept numbers are turned into text to be compared. Each deletion
    // commits by itself.
    for (const QString& id : ids)
        if (std::none_of(kept_.begin(), kept_.end(),
                [&](const db::Value& k) { return QString::number(k.toInt64()) == id; }))
            exec(own_, QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"),
                { { QStringLiteral("ID"), id.toLongLong() } });
}

} // namespace testing_db
