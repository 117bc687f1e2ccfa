#pragma once
#include <QString>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/db/Error.h"

namespace db
{

// Splits a script into statements: "--" and "/* */" comments, the ";" terminator,
// "SET TERM" to change it around triggers and procedures. "COMMIT", "SET SQL DIALECT"
// and "SET NAMES" are dropped (each statement is committed on its own). A comment or
// quoted text left open throws db::Error naming the line where it opens.
QStringList splitScript(const QString& script);

// Runs every statement of a script, each in its own committed transaction. A failing
// statement throws db::Error naming it.
void runScript(Database& db, const QString& script);

// Creates a database from a script file (dialect 1, WIN1252, owned by the login). The
// script is read and split first: one that is missing or does not split creates
// nothing. A statement that fails drops the database this call created.
void createFromScript(const QString& databaseName, const QString& scriptFile,
    const Credentials& login, const CreateOptions& options = {});

} // namespace db
