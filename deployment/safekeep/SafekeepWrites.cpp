// The safekeep database's writes: its schema's upgrades, the registered databases and the
// history of operations.
#include <QFile>

#include <iterator>

#include "deployment/common/InstallWrites.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"

namespace safekeep
{
namespace
{

// The schema's upgrades from a database of an earlier level, in order; the level after
// the n-th is n on four digits.
const char* const Patches[] = {
    "CREATE TABLE INFO_VERSION (INFO VARCHAR(30) NOT NULL, VALEUR VARCHAR(30), "
    "CONSTRAINT PK_INFO_VERSION PRIMARY KEY (INFO))",
    "ALTER TABLE BASES ADD USE_WINTMP CHAR(1)",
    "UPDATE BASES SET USE_WINTMP = 'O' WHERE UPPER(CHEMIN) LIKE '%DOVREN2003\\BDD\\DOVREN.GDB'",
};
// Taken from the array, so appending an upgrade raises the required level by itself: three entries
// give level "0003". A level is a position in the array, so inserting or reordering entries would
// make a database already upgraded skip one step or run another twice.
constexpr int PatchCount = int(std::size(Patches));

} // namespace

QString SafekeepDb::requiredLevel()
{
    return levelText(PatchCount);
}

// `from` is the number of upgrades already recorded and also the index of the next one to run: 1
// starts at the second entry, and PatchCount runs nothing. The first failure ends the loop,
// because the exception leaves it before a later upgrade can run on an incomplete schema.
void SafekeepDb::upgrade(int from)
{
    // Each upgrade commits with its level, so that a stop between two never leaves a change
    // made and its level not recorded: the next start would run that change again and fail.
    // The table of the level is the one exception: it exists for its first row only once
    // committed, and a start that finds it without its row goes on from its row.
    for (int i = from; i < PatchCount; ++i) {
        try {
            // The creation is skipped when hasLevelTable finds the table, since a second CREATE
            // TABLE would fail and stop the upgrade there.
            if (i == 0) {
                if (!db::inShortRead(*db_, hasLevelTable))
                    db::runRecovering({ db_.get() }, [](db::Save& save) {
                        db::Query(save.transaction(), QString::fromUtf8(Patches[0])).execute();
                    });
            }
            db::runRecovering({ db_.get() }, [&](db::Save& save) {
                const auto run = [&](const QString& sql, const db::Query::Params& params) {
                    db::Query q(save.transaction(), sql);
                    q.setParams(params);
                    q.execute();
                };
                // At i = 0 the statement has already run above in its own save, so only the
                // level's row is left to write.
                if (i > 0)
                    run(QString::fromUtf8(Patches[i]), {});
                // The index counts from zero and the level from one: once Patches[1] has run, the
                // VERSION row reads "0002".
                const db::Query::Params reached { { QStringLiteral("I"),
                                                      QStringLiteral("VERSION") },
                    { QStringLiteral("V"), levelText(i + 1) } };
                // The table is still without its VERSION row at the first upgrade, so an UPDATE
                // would match nothing, raise no error and leave the level unrecorded.
                if (i == 0)
                    run(QStringLiteral("INSERT INTO INFO_VERSION (INFO, VALEUR) VALUES (:I, :V)"),
                        reached);
                else
                    run(QStringLiteral("UPDATE INFO_VERSION SET VALEUR = :V WHERE INFO = :I"),
                        reached);
            });
        } catch (const std::exception&) {
            // Read again after the failure, so the message gives the last level really committed.
            // Starting from 1, if the second upgrade succeeds and the third fails, it shows 0002
            // as current and 0003 as required.
            const QString now = level();
            throw core::Failure(QStringLiteral(
                "La mise à niveau de la base de données SAFEKEEP.GDB a échoué\r\n\r\n"
                "  - niveau actuel :%1\r\n  - niveau requis :%2")
                                    .arg(now, requiredLevel()));
        }
    }
}

// For the group, the application and the database file in turn, tries an UPDATE first and inserts
// only when no row was touched. Registering the same installation again therefore refreshes its
// rows instead of duplicating them. All three steps share one save, so a failure in the last one
// also undoes the group and application.
void SafekeepDb::registerBase(const QString& group, const QString& groupLongName,
    const QString& appli, const QString& appliLongName, const QString& ibUser, bool useWinTmp,
    const QString& path, const QString& etab)
{
    db::runRecovering(
        { &database() },
        [&](db::Save& save) {
            // Returns the number of rows touched, which the steps below use as their test for an
            // existing row.
            const auto run = [&](const QString& sql, const db::Query::Params& params) {
                db::Query q(save.transaction(), sql);
                q.setParams(params);
                q.execute();
                return q.rowsAffected();
            };
            if (run(QStringLiteral("UPDATE GROUPES SET NOMLONG = :L WHERE GROUPE = :G"),
                    { { QStringLiteral("L"), groupLongName }, { QStringLiteral("G"), group } })
                == 0)
                run(QStringLiteral("INSERT INTO GROUPES (GROUPE, NOMLONG) VALUES (:G, :L)"),
                    { { QStringLiteral("G"), group }, { QStringLiteral("L"), groupLongName } });
            if (run(QStringLiteral(
                        "UPDATE MODULES SET NOMLONG = :L WHERE APPLI = :A AND GROUPE = :G"),
                    { { QStringLiteral("L"), appliLongName }, { QStringLiteral("A"), appli },
                        { QStringLiteral("G"), group } })
                == 0)
                run(QStringLiteral(
                        "INSERT INTO MODULES (APPLI, NOMLONG, GROUPE) VALUES (:A, :L, :G)"),
                    { { QStringLiteral("A"), appli }, { QStringLiteral("L"), appliLongName },
                        { QStringLiteral("G"), group } });
            // With the code "E12", a path holding "\E12\" keeps it, while a path without it gets a
            // null string. The UPDATE and the INSERT below must use this same value, or a later
            // registration would not find the row.
            const QString etabKept = !etab.isEmpty() && path.contains(etab) ? etab : QString();
            const QString winTmp = useWinTmp ? QStringLiteral("O") : QString();
            // The path is compared without regard to case, so "c:\x.gdb" finds the row stored as
            // "C:\X.GDB" and leaves its spelling as it was. Clearing ACTIF is what makes a removed
            // database active again.
            if (run(QStringLiteral("UPDATE BASES SET ACTIF = NULL, IB_USER = :U, IB_PASSWORD = '', "
                                   "USE_WINTMP = :W WHERE APPLI = :A AND ETAB = :E AND "
                                   "UPPER(CHEMIN) = UPPER(:C)"),
                    { { QStringLiteral("U"), ibUser }, { QStringLiteral("W"), winTmp },
                        { QStringLiteral("A"), appli }, { QStringLiteral("E"), etabKept },
                        { QStringLiteral("C"), path } })
                == 0)
                run(QStringLiteral("INSERT INTO BASES (APPLI, ETAB, CHEMIN, IB_USER, IB_PASSWORD, "
                                   "USE_WINTMP) VALUES (:A, :E, :C, :U, '', :W)"),
                    { { QStringLiteral("A"), appli }, { QStringLiteral("E"), etabKept },
                        { QStringLiteral("C"), path }, { QStringLiteral("U"), ibUser },
                        { QStringLiteral("W"), winTmp } });
        },
        QStringLiteral("IBTransaction"));
}

void SafekeepDb::deactivateBase(const QString& path)
{
    deploy::deactivateRegisteredBase(database(), path);
}

// Deletes history rows by id, with a statement per row (no list built as text).
void SafekeepDb::deleteHistoryRows(db::Transaction& t, const std::vector<qint64>& ids)
{
    // One query object serves all the ids, with only its parameter changing between executions. An
    // empty list executes nothing.
    db::Query del(t, QStringLiteral("DELETE FROM HISTORIQUE WHERE OP_ID = :ID"));
    for (qint64 id : ids) {
        del.setParam(QStringLiteral("ID"), id);
        del.execute();
    }
}

// Inserts the new row, then lists the application's rows of the same kind and deletes those beyond
// the quota, all in one save. Backups and restores are counted apart, so many restores never push
// out a backup.
void SafekeepDb::addHistory(
    const QString& appli, QChar kind, bool defaultPlace, const QString& comment, const QString& zip)
{
    QStringList archives;
    db::runRecovering(
        { &database() },
        [&](db::Save& save) {
            // Declared outside the save's block because it is used after the commit, the list is
            // emptied here so that running the block again would not collect the same archives
            // twice.
            archives.clear();
            db::Transaction& t = save.transaction();
            // An unregistered application is refused before anything is written; the exception
            // leaves the block, so the save is not completed.
            db::Query known(t, QStringLiteral("SELECT APPLI FROM MODULES WHERE APPLI = :A"));
            known.setParam(QStringLiteral("A"), appli);
            known.open();
            if (known.eof())
                throw core::Failure(QStringLiteral("L'application \"%1\" n'est pas enregistrée,\r\n"
                                                   "La sauvegarde n'a pas pu être enregistrée dans "
                                                   "l'historique")
                                        .arg(appli));
            // The clock is read once, so the day and the hour stored always belong together, even
            // around midnight.
            const QDateTime now = QDateTime::currentDateTime();
            db::Query ins(t,
                QStringLiteral(
                    "INSERT INTO HISTORIQUE (APPLI, OPERATION, JOUR, HEURE, MACHINE, "
                    "UTILISATEUR, ZIP, EMPDEFAUT, COMMENT) VALUES (:A, :O, :J, :H, :M, :U, :Z, "
                    ":E, :C)"));
            ins.setParams({ { QStringLiteral("A"), appli }, { QStringLiteral("O"), QString(kind) },
                { QStringLiteral("J"), now.date() },
                { QStringLiteral("H"), now.time().toString(QStringLiteral("hh:mm")) },
                { QStringLiteral("M"), machineName() }, { QStringLiteral("U"), userName() },
                { QStringLiteral("Z"), zip },
                { QStringLiteral("E"), defaultPlace ? QStringLiteral("O") : QStringLiteral("N") },
                { QStringLiteral("C"), comment } });
            ins.execute();

            // Read after the insert in the same transaction, so the new row counts towards the
            // quota. The ascending order puts the rows to drop at the front.
            db::Query rows(t,
                QStringLiteral("SELECT OP_ID, MACHINE, ZIP FROM HISTORIQUE WHERE APPLI = :A AND "
                               "OPERATION = :O ORDER BY OP_ID"));
            rows.setParams(
                { { QStringLiteral("A"), appli }, { QStringLiteral("O"), QString(kind) } });
            struct Row {
                qint64 id;
                QString machine, zip;
            };
            std::vector<Row> all;
            for (rows.open(); !rows.eof(); rows.next())
                all.push_back({ rows.field(0).toInt64(), rows.field(1).toString().trimmed(),
                    rows.field(2).toString().trimmed() });
            std::vector<qint64> dropped;
            // With 31 rows, i = 0 passes (30 < 31) and i = 1 does not, so one row goes. Adding the
            // quota on the left avoids all.size() - HistoryQuota, which would wrap to a huge
            // unsigned number for a short history.
            for (size_t i = 0; i + HistoryQuota < all.size(); ++i) {
                dropped.push_back(all[i].id);
                // Only backups made on this machine give up their archive: a restore's row names a
                // file it merely read, and another machine's path may mean a different file here.
                // The stored name is folded to match machineName(), which is already folded.
                if (kind == QLatin1Char('B') && folded(all[i].machine) == machineName())
                    archives << all[i].zip;
            }
            deleteHistoryRows(t, dropped);
        },
        QStringLiteral("IBTransaction"));
    // The archives go once the rows that named them are gone for good.
    for (const QString& a : std::as_const(archives))
        QFile::remove(a);
}

} // namespace safekeep
