#include "deployment/safekeep/SafekeepDb.h"

#include <QFile>
#include <QSysInfo>

#include "deployment/common/InfFile.h"
#include "deployment/common/ServerTools.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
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
constexpr int PatchCount = int(std::size(Patches));

QString levelText(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

QString folded(const QString& text)
{
    return deploy::foldedName(text);
}

QString machineName()
{
    return folded(QSysInfo::machineHostName());
}

QString userName()
{
    return qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")).left(50);
}

SafekeepDb::SafekeepDb() = default;
SafekeepDb::~SafekeepDb() = default;

db::Database& SafekeepDb::database()
{
    if (!db_ || !db_->connected())
        throw core::Failure(QStringLiteral("base SAFEKEEP non connectée"));
    return *db_;
}

QString SafekeepDb::requiredLevel()
{
    return levelText(PatchCount);
}

QString SafekeepDb::level()
{
    db::Transaction t(
        database(), db::TransactionOptions::freshRead(), QStringLiteral("IBTransaction"));
    db::Query has(t,
        QStringLiteral(
            "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'INFO_VERSION'"));
    has.open();
    if (has.field(0).toInt64() == 0)
        return levelText(0);
    db::Query q(t, QStringLiteral("SELECT VALEUR FROM INFO_VERSION WHERE INFO = :INFO"));
    q.setParam(QStringLiteral("INFO"), QStringLiteral("VERSION"));
    q.open();
    return q.eof() ? levelText(0) : q.field(0).toString().trimmed();
}

void SafekeepDb::connect(const QString& name)
{
    if (db_ && db_->connected() && db_->name() == name)
        return;
    disconnect();
    db_ = std::make_unique<db::Database>(QStringLiteral("IBDatabase"));
    try {
        db_->attach(name, db::Credentials::suite());
    } catch (const std::exception&) {
        db_.reset();
        throw core::Failure(
            QStringLiteral("Impossible de se connecter à la base de données\r\n%1").arg(name));
    }
    const QString current = level();
    if (current >= requiredLevel())
        return;
    // Each upgrade commits before its level is recorded, and the level before the next
    // upgrade: a table or column that an upgrade adds exists for the next statement only once
    // committed, and an upgrade that fails leaves the earlier ones recorded.
    for (int i = current.toInt(); i < PatchCount; ++i) {
        try {
            deploy::runAlone(*db_, QString::fromUtf8(Patches[i]));
            const QString reached = levelText(i + 1);
            if (i == 0)
                deploy::runAlone(*db_,
                    QStringLiteral("INSERT INTO INFO_VERSION (INFO, VALEUR) VALUES (:I, :V)"),
                    { { QStringLiteral("I"), QStringLiteral("VERSION") },
                        { QStringLiteral("V"), reached } });
            else
                deploy::runAlone(*db_,
                    QStringLiteral("UPDATE INFO_VERSION SET VALEUR = :V WHERE INFO = :I"),
                    { { QStringLiteral("V"), reached },
                        { QStringLiteral("I"), QStringLiteral("VERSION") } });
        } catch (const std::exception&) {
            const QString now = level();
            throw core::Failure(QStringLiteral(
                "La mise à niveau de la base de données SAFEKEEP.GDB a échoué\r\n\r\n"
                "  - niveau actuel :%1\r\n  - niveau requis :%2")
                                    .arg(now, requiredLevel()));
        }
    }
}

void SafekeepDb::disconnect()
{
    if (db_ && db_->connected())
        db_->detach();
    db_.reset();
}

void SafekeepDb::registerBase(const QString& group, const QString& groupLongName,
    const QString& appli, const QString& appliLongName, const QString& ibUser, bool useWinTmp,
    const QString& path, const QString& etab)
{
    db::runRecovering(
        { &database() },
        [&](db::Save& save) {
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
            const QString etabKept = !etab.isEmpty() && path.contains(etab) ? etab : QString();
            const QString winTmp = useWinTmp ? QStringLiteral("O") : QString();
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
    deploy::runAlone(database(),
        QStringLiteral("UPDATE BASES SET ACTIF = 'N' WHERE UPPER(CHEMIN) = UPPER(:C)"),
        { { QStringLiteral("C"), path } });
}

std::vector<Module> SafekeepDb::applications()
{
    db::Transaction t(
        database(), db::TransactionOptions::freshRead(), QStringLiteral("IBTransaction"));
    db::Query q(t,
        QStringLiteral("SELECT G.GROUPE, G.NOMLONG AS G_NOMLONG, M.APPLI, M.NOMLONG AS M_NOMLONG, "
                       "B.CHEMIN, B.IB_USER, B.USE_WINTMP FROM GROUPES G, MODULES M, BASES B "
                       "WHERE G.GROUPE = M.GROUPE AND M.APPLI = B.APPLI "
                       "AND (B.ACTIF IS NULL OR B.ACTIF <> 'N') "
                       "ORDER BY M.GROUPE, M.APPLI, B.BASE_ID"));
    std::vector<Module> modules;
    for (q.open(); !q.eof(); q.next()) {
        const QString appli = q.field(QStringLiteral("APPLI")).toString().trimmed();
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
        modules.back().bases.push_back({ q.field(QStringLiteral("CHEMIN")).toString().trimmed(),
            q.field(QStringLiteral("IB_USER")).toString().trimmed(),
            q.field(QStringLiteral("USE_WINTMP")).toString().trimmed() == QLatin1String("O") });
    }
    return modules;
}

std::optional<Module> SafekeepDb::module(const QString& appli)
{
    for (Module& m : applications())
        if (folded(m.appli) == folded(appli))
            return m;
    return std::nullopt;
}

namespace
{

// Deletes history rows by id, with a statement per row (no list built as text).
void deleteRows(db::Transaction& t, const std::vector<qint64>& ids)
{
    db::Query del(t, QStringLiteral("DELETE FROM HISTORIQUE WHERE OP_ID = :ID"));
    for (qint64 id : ids) {
        del.setParam(QStringLiteral("ID"), id);
        del.execute();
    }
}

} // namespace

void SafekeepDb::addHistory(
    const QString& appli, QChar kind, bool defaultPlace, const QString& comment, const QString& zip)
{
    QStringList archives;
    db::runRecovering(
        { &database() },
        [&](db::Save& save) {
            archives.clear();
            db::Transaction& t = save.transaction();
            db::Query known(t, QStringLiteral("SELECT APPLI FROM MODULES WHERE APPLI = :A"));
            known.setParam(QStringLiteral("A"), appli);
            known.open();
            if (known.eof())
                throw core::Failure(QStringLiteral("L'application \"%1\" n'est pas enregistrée,\r\n"
                                                   "La sauvegarde n'a pas pu être enregistrée dans "
                                                   "l'historique")
                                        .arg(appli));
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
            for (size_t i = 0; i + HistoryQuota < all.size(); ++i) {
                dropped.push_back(all[i].id);
                if (kind == QLatin1Char('B') && folded(all[i].machine) == machineName())
                    archives << all[i].zip;
            }
            deleteRows(t, dropped);
        },
        QStringLiteral("IBTransaction"));
    // The archives go once the rows that named them are gone for good.
    for (const QString& a : std::as_const(archives))
        QFile::remove(a);
}

History SafekeepDb::history()
{
    // The rows of archives gone are deleted in the save that reads the history.
    History h;
    db::runRecovering(
        { &database() },
        [&](db::Save& save) {
            h = History();
            db::Transaction& t = save.transaction();
            db::Query forgotten(t,
                QStringLiteral(
                    "SELECT OP_ID, ZIP FROM HISTORIQUE WHERE MACHINE = :M AND EMPDEFAUT = 'O' "
                    "AND OPERATION = 'B'"));
            forgotten.setParam(QStringLiteral("M"), machineName());
            std::vector<qint64> gone;
            for (forgotten.open(); !forgotten.eof(); forgotten.next())
                if (!QFile::exists(forgotten.field(1).toString().trimmed()))
                    gone.push_back(forgotten.field(0).toInt64());
            deleteRows(t, gone);

            db::Query q(t,
                QStringLiteral(
                    "SELECT G.NOMLONG AS G_NOMLONG, G.GROUPE, M.NOMLONG AS M_NOMLONG, H.* "
                    "FROM HISTORIQUE H, GROUPES G, MODULES M "
                    "WHERE H.APPLI = M.APPLI AND M.GROUPE = G.GROUPE ORDER BY H.OP_ID DESC"));
            for (q.open(); !q.eof(); q.next()) {
                Operation op;
                op.id = q.field(QStringLiteral("OP_ID")).toInt64();
                op.appli = q.field(QStringLiteral("APPLI")).toString().trimmed();
                const QString kind = q.field(QStringLiteral("OPERATION")).toString().trimmed();
                op.kind = kind.isEmpty() ? QChar() : kind.front();
                const QTime time = QTime::fromString(
                    q.field(QStringLiteral("HEURE")).toString().trimmed(), QStringLiteral("hh:mm"));
                op.when = QDateTime(q.field(QStringLiteral("JOUR")).toDate(), time);
                op.machine = q.field(QStringLiteral("MACHINE")).toString().trimmed();
                op.user = q.field(QStringLiteral("UTILISATEUR")).toString().trimmed();
                op.zip = q.field(QStringLiteral("ZIP")).toString().trimmed();
                op.defaultPlace = q.field(QStringLiteral("EMPDEFAUT")).toString().trimmed()
                    == QLatin1String("O");
                op.comment = q.field(QStringLiteral("COMMENT")).toString().trimmed();
                op.groupLabel = q.field(QStringLiteral("G_NOMLONG")).toString().trimmed();
                if (op.groupLabel.isEmpty())
                    op.groupLabel = q.field(QStringLiteral("GROUPE")).toString().trimmed();
                op.moduleName = q.field(QStringLiteral("M_NOMLONG")).toString().trimmed();
                if (op.kind != QLatin1Char('B') && op.kind != QLatin1Char('R'))
                    continue;
                if (op.comment.contains(QLatin1String("Mode optimisation")))
                    h.optimisations.push_back(op);
                else if (op.kind == QLatin1Char('B'))
                    h.backups.push_back(op);
                else
                    h.restores.push_back(op);
            }
        },
        QStringLiteral("IBTransaction"));
    return h;
}

bool SafekeepDb::purgeHistory(const std::function<bool(const QStringList&)>& confirm)
{
    std::vector<qint64> ids;
    QStringList names, archives;
    {
        db::Transaction t(
            database(), db::TransactionOptions::freshRead(), QStringLiteral("IBTransaction"));
        db::Query q(t,
            QStringLiteral(
                "SELECT H.OP_ID, H.OPERATION, H.MACHINE, H.ZIP, M.NOMLONG FROM HISTORIQUE H "
                "INNER JOIN MODULES M ON M.APPLI = H.APPLI WHERE (SELECT COUNT(*) FROM BASES "
                "B2 WHERE B2.APPLI = H.APPLI AND (B2.ACTIF <> 'N' OR B2.ACTIF IS NULL)) = 0 "
                "ORDER BY H.OP_ID"));
        for (q.open(); !q.eof(); q.next()) {
            ids.push_back(q.field(0).toInt64());
            const QString name = q.field(4).toString().trimmed();
            if (!names.contains(name))
                names << name;
            if (q.field(1).toString().trimmed() == QLatin1String("B")
                && folded(q.field(2).toString().trimmed()) == machineName())
                archives << q.field(3).toString().trimmed();
        }
    }
    // The question is asked with no transaction open; the rows it names are deleted by key.
    if (ids.empty() || !confirm(names))
        return false;
    db::runRecovering(
        { &database() }, [&](db::Save& save) { deleteRows(save.transaction(), ids); },
        QStringLiteral("IBTransaction"));
    for (const QString& a : std::as_const(archives))
        QFile::remove(a);
    return true;
}

} // namespace safekeep
