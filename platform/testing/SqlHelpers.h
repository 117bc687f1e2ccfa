#pragma once
// Statements a test runs beside the code under test, each in a transaction of its own:
// to set rows up, to look at what the code wrote, to act as another workstation.
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Value.h"

namespace testing_db
{

// Named parameters of a statement (":NAME" in the text).
using Params = std::map<QString, db::Value>;

// A database attached as the suite's login.
std::unique_ptr<db::Database> attached(
    const QString& name, const QString& component = QStringLiteral("DB"));

// The first column of the first row of a select; empty when it gives no row.
db::Value scalar(db::Database& d, const QString& sql, const Params& params = {});

// Every row of a select, its columns joined by "|", NULL shown as "<null>".
QStringList rows(db::Database& d, const QString& sql, const Params& params = {});

// Runs one statement and commits it; returns the first column of its RETURNING clause,
// if it has one.
db::Value exec(db::Database& d, const QString& sql, const Params& params = {});

// Runs statements in one transaction and commits them together.
void exec(db::Database& d, const QStringList& statements);

// A trigger that refuses every write of one kind ("INSERT", "UPDATE", "DELETE") to a
// table, as a failing database would.
void refuseWrites(db::Database& d, const QString& table, const QString& event);

// Shuts down the connections to a database, as a server that lost them would: their next
// call fails with a lost connection; a transaction one had prepared stays in limbo. The
// cutter's own connection is made beforehand (an attach would settle the limbo of a
// prepared save); the connections in `keep` are spared.
class ConnectionCutter
{
public:
    explicit ConnectionCutter(const QString& database, const std::vector<db::Database*>& keep = {});
    void cut();

private:
    db::Database own_;
    std::vector<db::Value> kept_;
};

} // namespace testing_db
