/*
 * Reads and maintains the SAFEKEEP database: the registered applications with their databases, and
 * the history of backups and restores. connect() comes first, attaching the database and upgrading
 * it when its level is too low; the later calls reach it through database(), which refuses when
 * nothing is connected. Reading the history also tidies it, by deleting rows whose archive has
 * gone from this machine. A purge runs in separate stages, so that no transaction is open while
 * the user is asked.
 */
#include "deployment/safekeep/SafekeepDb.h"

#include <QFile>
#include <QSysInfo>

#include "deployment/common/InfFile.h"
#include "deployment/common/ServerTools.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"

namespace safekeep
{

QString folded(const QString& text)
{
    return deploy::foldedName(text);
}

QString machineName()
{
    // Folded, so a machine name read from a row must be folded too before it is compared with this
    // one.
    return folded(QSysInfo::machineHostName());
}

QString userName()
{
    // LOGNAME serves only when USER is not set; with neither the name is empty. It is cut to 50
    // characters.
    return qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).left(50);
}

bool SafekeepDb::hasLevelTable(db::Transaction& t)
{
    // The server's own catalogue is asked because a query naming a table that does not exist fails
    // instead of returning no row.
    db::Query has(t,
        QStringLiteral(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INFO_VERSION'"));
    has.open();
    return has.field(0).toInt64() != 0;
}

QString SafekeepDb::levelText(int n)
{
    // 7 gives "0007". The four digits let connect() compare levels as text: "0009" sorts before
    // "0010", whereas "9" would sort after "10".
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

SafekeepDb::SafekeepDb() = default;
SafekeepDb::~SafekeepDb() = default;

db::Database& SafekeepDb::database()
{
    if (!db_ || !db_->connected())
        throw core::Failure(QStringLiteral("base SAFEKEEP non connectée"));
    return *db_;
}

QString SafekeepDb::level()
{
    return db::inShortRead(database(), [](db::Transaction& t) {
        // A database without the table, or without the VERSION row, counts as level "0000" and so
        // as the oldest.
        if (!hasLevelTable(t))
            return levelText(0);
        db::Query q(t, QStringLiteral("SELECT VALEUR FROM INFO_VERSION WHERE INFO = :INFO"));
        q.setParam(QStringLiteral("INFO"), QStringLiteral("VERSION"));
        q.open();
        return q.eof() ? levelText(0) : q.field(0).toString().trimmed();
    });
}

void SafekeepDb::connect(const QString& name)
{
    // Asking again for the database already attached costs nothing and skips the level check;
    // another name closes the current one first.
    if (db_ && db_->connected() && db_->name() == name)
        return;
    disconnect();
    db_ = std::make_unique<db::Database>(QStringLiteral("IBDatabase"));
    try {
        db_->attach(name, db::Credentials::suite());
    } catch (const std::exception&) {
        // The half-made object is dropped, so database() reports "not connected" instead of
        // handing out a database that never attached.
        db_.reset();
        throw core::Failure(
            QStringLiteral("Impossible de se connecter à la base de données\r\n%1").arg(name));
    }
    const QString current = level();
    // A comparison of texts, right only while both levels have the same zero-padded width.
    if (current >= requiredLevel())
        return;
    upgrade(current.toInt());
}

void SafekeepDb::disconnect()
{
    if (db_ && db_->connected())
        db_->detach();
    db_.reset();
}

std::vector<Module> SafekeepDb::applications()
{
    std::vector<Module> modules;
    db::readEachRow(database(),
        QStringLiteral("SELECT G.GROUPE, G.NOMLONG AS G_NOMLONG, M.APPLI, M.NOMLONG AS M_NOMLONG, "
                       "B.CHEMIN, B.IB_USER, B.USE_WINTMP FROM GROUPES G, MODULES M, BASES B "
                       "WHERE G.GROUPE = M.GROUPE AND M.APPLI = B.APPLI "
                       "AND (B.ACTIF IS NULL OR B.ACTIF <> 'N') "
                       "ORDER BY M.GROUPE, M.APPLI, B.BASE_ID"),
        {}, [&](const db::Query& q) {
            const QString appli = q.field(QStringLiteral("APPLI")).toString().trimmed();
            // The query sorts by group and application, so the rows of one application follow each
            // other and comparing with the last module is enough. Three databases of one
            // application give three rows but one Module with three bases. An application with no
            // active database gives no row and is absent.
            if (modules.empty() || modules.back().appli != appli) {
                Module m;
                m.group = q.field(QStringLiteral("GROUPE")).toString().trimmed();
                m.groupLabel = q.field(QStringLiteral("G_NOMLONG")).toString().trimmed();
                if (m.groupLabel.isEmpty())
                    m.groupLabel = m.group;
                m.appli = appli;
                m.longName = q.field(QStringLiteral("M_NOMLONG")).toString().trimmed();
                modules.push_back(m);
            }
            // A row goes to the module just added or to the one before it in the list; only "O"
            // sets the flag, so a null or any other value leaves it off.
            modules.back().bases.push_back({ q.field(QStringLiteral("CHEMIN")).toString().trimmed(),
                q.field(QStringLiteral("IB_USER")).toString().trimmed(),
                q.field(QStringLiteral("USE_WINTMP")).toString().trimmed() == QLatin1String("O") });
        });
    return modules;
}

std::optional<Module> SafekeepDb::module(const QString& appli)
{
    // The whole list is read again at each call, so the answer follows the current rows; inactive
    // databases are left out here too.
    for (Module& m : applications())
        if (folded(m.appli) == folded(appli))
            return m;
    return std::nullopt;
}

History SafekeepDb::history()
{
    History h;
    db::runRecovering(
        { &database() }, [&](db::Save& save) { h = history(save); },
        QStringLiteral("IBTransaction"));
    return h;
}

History SafekeepDb::history(db::Save& save)
{
    // The rows of archives gone are deleted in the save that reads the history.
    History h;
    db::Transaction& t = save.transaction();
    // Limited to this machine's backups in the default place: whether another machine's file still
    // exists cannot be judged from here.
    db::Query forgotten(t,
        QStringLiteral("SELECT OP_ID, ZIP FROM HISTORIQUE WHERE MACHINE = :M AND EMPDEFAUT = 'O' "
                       "AND OPERATION = 'B'"));
    forgotten.setParam(QStringLiteral("M"), machineName());
    // The keys are collected first and the rows deleted after the loop, so the table is not
    // changed while the cursor is reading it.
    std::vector<qint64> gone;
    for (forgotten.open(); !forgotten.eof(); forgotten.next())
        if (!QFile::exists(forgotten.field(1).toString().trimmed()))
            gone.push_back(forgotten.field(0).toInt64());
    deleteHistoryRows(t, gone);

    // The highest OP_ID comes first, and each of the three lists keeps that order. The joins leave
    // out rows whose application is no longer in MODULES.
    db::Query q(t,
        QStringLiteral("SELECT G.NOMLONG AS G_NOMLONG, G.GROUPE, M.NOMLONG AS M_NOMLONG, H.* "
                       "FROM HISTORIQUE H, GROUPES G, MODULES M "
                       "WHERE H.APPLI = M.APPLI AND M.GROUPE = G.GROUPE ORDER BY H.OP_ID DESC"));
    for (q.open(); !q.eof(); q.next()) {
        Operation op;
        op.id = q.field(QStringLiteral("OP_ID")).toInt64();
        op.appli = q.field(QStringLiteral("APPLI")).toString().trimmed();
        const QString kind = q.field(QStringLiteral("OPERATION")).toString().trimmed();
        // An empty text has no first character to take; the null QChar given instead is neither
        // 'B' nor 'R', so the row is skipped below.
        op.kind = kind.isEmpty() ? QChar() : kind.front();
        const QTime time = QTime::fromString(
            q.field(QStringLiteral("HEURE")).toString().trimmed(), QStringLiteral("hh:mm"));
        op.when = QDateTime(q.field(QStringLiteral("JOUR")).toDate(), time);
        op.machine = q.field(QStringLiteral("MACHINE")).toString().trimmed();
        op.user = q.field(QStringLiteral("UTILISATEUR")).toString().trimmed();
        op.zip = q.field(QStringLiteral("ZIP")).toString().trimmed();
        op.defaultPlace
            = q.field(QStringLiteral("EMPDEFAUT")).toString().trimmed() == QLatin1String("O");
        op.comment = q.field(QStringLiteral("COMMENT")).toString().trimmed();
        op.groupLabel = q.field(QStringLiteral("G_NOMLONG")).toString().trimmed();
        if (op.groupLabel.isEmpty())
            op.groupLabel = q.field(QStringLiteral("GROUPE")).toString().trimmed();
        op.moduleName = q.field(QStringLiteral("M_NOMLONG")).toString().trimmed();
        if (op.kind != QLatin1Char('B') && op.kind != QLatin1Char('R'))
            continue;
        // Tested before the kind, so both rows of an optimisation, its 'B' and its 'R', land in
        // the same list. The words are those that Engine::optimise() puts in the comment.
        if (op.comment.contains(QLatin1String("Mode optimisation")))
            h.optimisations.push_back(op);
        else if (op.kind == QLatin1Char('B'))
            h.backups.push_back(op);
        else
            h.restores.push_back(op);
    }
    return h;
}

SafekeepDb::Purge SafekeepDb::purgeable()
{
    Purge p;
    // Picks the applications that have no active database left, a null ACTIF counting as active:
    // the ones applications() no longer lists.
    db::readEachRow(database(),
        QStringLiteral(
            "SELECT H.OP_ID, H.OPERATION, H.MACHINE, H.ZIP, M.NOMLONG FROM HISTORIQUE H "
            "INNER JOIN MODULES M ON M.APPLI = H.APPLI WHERE (SELECT COUNT(*) FROM BASES "
            "B2 WHERE B2.APPLI = H.APPLI AND (B2.ACTIF <> 'N' OR B2.ACTIF IS NULL)) = 0 "
            "ORDER BY H.OP_ID"),
        {}, [&](const db::Query& q) {
            p.ids.push_back(q.field(0).toInt64());
            const QString name = q.field(4).toString().trimmed();
            // An application with several rows is named once in the question put to the user.
            if (!p.names.contains(name))
                p.names << name;
            // Only backups made on this machine give a file to delete; rows of other machines are
            // purged without touching their archives.
            if (q.field(1).toString().trimmed() == QLatin1String("B")
                && folded(q.field(2).toString().trimmed()) == machineName())
                p.archives << q.field(3).toString().trimmed();
        });
    return p;
}

void SafekeepDb::purge(db::Save& save, const Purge& purge)
{
    // The question was asked with no transaction open; the rows it names are deleted by key.
    deleteHistoryRows(save.transaction(), purge.ids);
}

void SafekeepDb::removeArchives(const Purge& purge)
{
    // The result is ignored: a file that is already gone or cannot be removed does not stop the
    // others.
    for (const QString& a : purge.archives)
        QFile::remove(a);
}

bool SafekeepDb::purgeHistory(const std::function<bool(const QStringList&)>& confirm)
{
    const Purge p = purgeable();
    // Nothing to purge and a refusal both return false; in the first case the user is not asked.
    if (p.ids.empty() || !confirm(p.names))
        return false;
    // The rows go first and the files only afterwards: if the deletion fails, the exception skips
    // removeArchives(), and no remaining row loses its archive.
    db::runRecovering(
        { &database() }, [&](db::Save& save) { purge(save, p); }, QStringLiteral("IBTransaction"));
    removeArchives(p);
    return true;
}

} // namespace safekeep
