#pragma once
#include <QString>

#include <exception>

namespace db
{
class Database;
class Query;
class Transaction;
} // namespace db

// The toolbox shared by the launcher, the rights administration and the stock program:
// queries that report their failures in a message box, the connection to the profiles
// database, the message catalogue (ERREUR), and the old password scrambler.
namespace rights
{

// Opens a select query (closed first, prepared when needed).
//   1: open on its first row;
//   0: no row: the query is closed and `emptyText` shown in an error box unless empty;
//  -1: failure: the query is closed and `failureText` shown in an error box unless empty.
int OuvreRequeteMsg(db::Query& query, const QString& emptyText, const QString& failureText);

// Executes a statement (prepared when needed): 1 done, -1 failure (`failureText` shown in
// an error box unless empty). Neither commits nor rolls back: the caller does.
int ExecRequeteMsg(db::Query& query, const QString& failureText);

// The statement that LibelleErreur runs; a caller makes its query with it.
inline const QString kRechErrSql
    = QStringLiteral("SELECT LIB1, LIB2, LIB3 FROM ERREUR WHERE COD = :PCOD_ERR");

// The text of a message code of ERREUR, its three lines joined by "\r\n", through the
// caller's query (kRechErrSql). A code without text, or without row, gives the default
// text; a database error gives the same text without its final blank. Never fails on a
// database error.
QString LibelleErreur(db::Query& rechErr, const QString& code);

inline const QString kLibelleErreurDefaut
    = QStringLiteral("Une erreur inconnue est survenue dans votre application.\r\n"
                     "Si l'erreur se reproduit, veuillez contacter votre B.O.M.U. ");
inline const QString kLibelleErreurBase
    = QStringLiteral("Une erreur inconnue est survenue dans votre application.\r\n"
                     "Si l'erreur se reproduit, veuillez contacter votre B.O.M.U.");

// "Installation de TORVEL incomplète..." with the path of a database that could not be
// opened, followed by the engine's reason in French when it gave one (file missing, not a
// database, access refused, server unreachable, password refused).
QString InstallationIncomplete(const QString& path, const std::exception& failure);

// (Re)connects `database` to the profiles database at `cheminProfils` with the suite's
// login (settings). On failure shows InstallationIncomplete in an error box and returns
// false.
bool ConnecteBaseProfils(db::Database& database, const QString& cheminProfils);

// The programs of a domain: the profiles database named by the installation's setting
// (HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar, TORVEL) goes into `cheminProfils`, then
// ConnecteBaseProfils. Without the setting, says that the installation is incomplete and
// returns false.
bool ConnecteProfilsInstalles(db::Database& database, QString& cheminProfils);

// The old reversible scrambler of stored passwords. Kept only to read a value stored
// before passwords were hashed (see PasswordHash.h): a login that matches such a value
// replaces it with a hash at once.
QString CodeMotPasse(const QString& password);
QString DecodeMotPasse(const QString& stored);

// Next value of the generator "GEN_" + key column through the stored procedure GETIDENT,
// run in `transaction`; -1 on any failure (the caller then inserts nothing).
qint64 GetIdent(db::Transaction& transaction, const QString& generator);

} // namespace rights
