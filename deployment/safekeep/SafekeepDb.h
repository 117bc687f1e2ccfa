#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace safekeep
{

// A database file of an installed application, as registered.
struct RegisteredBase {
    QString path;
    QString ibUser; // empty: the databases' owner
    bool useWinTmp = false;
};

// An installed application and its database files.
struct Module {
    QString group;
    QString groupLabel; // the group's long name, or its name when blank
    QString appli;
    QString longName;
    std::vector<RegisteredBase> bases;
};

// One history row.
struct Operation {
    qint64 id = 0;
    QString appli;
    QChar kind; // 'B' backup, 'R' restore
    QDateTime when;
    QString machine;
    QString user;
    QString zip;
    bool defaultPlace = false;
    QString comment;
    QString groupLabel;
    QString moduleName;
};

struct History {
    std::vector<Operation> backups, restores, optimisations;
};

// The workstation as the history names it: the host name folded, and the login.
QString machineName();
QString userName();
// Upper case without accents, as names are compared here.
QString folded(const QString& text);

// The safekeep database: the registrations of the installed applications and the history
// of their backups and restores. Each operation writes in one save of its own; a failure
// raises db::Error (or a core::Failure with a French text) and writes nothing.
class SafekeepDb
{
public:
    static constexpr int HistoryQuota = 30;

    SafekeepDb();
    ~SafekeepDb();

    // Attaches the file (name as for db::Database) and brings an older schema to the
    // current level.
    void connect(const QString& name);
    void disconnect();
    db::Database& database();
    // "0003": the level this program writes.
    static QString requiredLevel();
    QString level();

    // Registers a group, its application and one of its database files (again active when
    // it was removed). The establishment code is kept only when the path holds it.
    void registerBase(const QString& group, const QString& groupLongName, const QString& appli,
        const QString& appliLongName, const QString& ibUser, bool useWinTmp, const QString& path,
        const QString& etab);
    void deactivateBase(const QString& path);
    std::vector<Module> applications();
    std::optional<Module> module(const QString& appli);

    // Records a backup ('B') or a restore ('R'); keeps the newest HistoryQuota of that
    // kind for the application, deleting the archives of the backups dropped that this
    // workstation made.
    void addHistory(const QString& appli, QChar kind, bool defaultPlace, const QString& comment,
        const QString& zip);
    // The history, newest first; rows of backups at the default place made here whose
    // archive is gone are deleted first, in a save of its own.
    History history();
    // The same in the save given (a window's, which tells its failure).
    History history(db::Save& save);

    // The history of the applications none of whose databases is still active: its rows,
    // the applications' names, and the archives this workstation made.
    struct Purge {
        std::vector<qint64> ids;
        QStringList names;
        QStringList archives;
    };
    Purge purgeable();
    // Deletes the rows of `purge` in the save; once it is committed, removeArchives.
    static void purge(db::Save& save, const Purge& purge);
    static void removeArchives(const Purge& purge);
    // The whole purge in a save of its own: with `confirm` answering true for the names of
    // the purgeable applications, their history goes (and the archives this workstation
    // made). True when rows were deleted.
    bool purgeHistory(const std::function<bool(const QStringList&)>& confirm);

private:
    // The level after the n-th upgrade: n on four digits.
    static QString levelText(int n);
    // Whether the table that records the level exists.
    static bool hasLevelTable(db::Transaction& t);
    // Runs the schema's upgrades after the first `from`, each committed with its level.
    void upgrade(int from);
    // Deletes history rows by id, with a statement per row (no list built as text).
    static void deleteHistoryRows(db::Transaction& t, const std::vector<qint64>& ids);

    std::unique_ptr<db::Database> db_;
};

} // namespace safekeep
