#pragma once
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"

// What the reference-data dialogs share: reading the saved rows again, reading the labels
// that a check compares, and telling the user why a save failed.
namespace stock
{

// A short read of committed data (read committed, read-only), for the checks that must see
// what other workstations saved up to now.
db::TransactionOptions freshRead();

// Ends the family transaction of `dataSet` (every dataset of that family closes) and opens
// the dataset again, so that it shows what the last save committed. Throws db::Error.
void reopen(db::DataSet& dataSet);
// The same through OuvreTable: on failure its message is shown and false returned.
bool reopenShown(db::DataSet& dataSet);
// Opens the dataset when it is closed (OuvreTable); true when it is open.
bool openIfClosed(db::DataSet& dataSet);

// The values of the first column of `sql` (with one optional parameter) as texts, read
// with freshRead().
QStringList readTexts(db::Database& database, const QString& sql, const QString& param = {},
    const db::Value& value = {});
// The same, showing "Problème lors de l'ouverture de la table " + `componentName` when the
// read fails (nothing returned then).
std::optional<QStringList> readTextsShown(db::Database& database, const QString& sql,
    const QString& componentName, const QString& param = {}, const db::Value& value = {});
// Whether `sql` returns a row.
bool anyRow(
    db::Transaction& transaction, const QString& sql, const QString& param, const db::Value& value);

// Reports a save that failed and was rolled back: the conflict text when another
// workstation was in the way, else G_003 "Problème lors de la MAJ de la base de données".
void showSaveFailure(const std::exception& e);
// G_004 "Problème lors du Rollback de la base de données".
void showRollbackFailure();

// Rolls back a family transaction when it is active; G_004 on failure. True when done.
bool rollbackShown(db::Transaction& transaction);

// Tells the controls of `source` to show their fields again, after display formats were
// set on its open dataset.
void showAgain(forms::DataSource& source);

} // namespace stock
