#pragma once
// Statements a test runs beside the code under test, each in a transaction of its own:
// to set rows up, to look at what the code wrote, to act as another workstation.
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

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

} // namespace testing_db
