#include "deployment/common/ServerTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <ibase.h>

#include <chrono>
#include <cstdio>

#include "deployment/common/Replacement.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Environment.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"

namespace deploy
{
namespace
{

const QString FirebirdKey = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Firebird");

// A text as an SQL string literal, its quotes doubled: user statements take no parameter.
QString literal(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Any of the texts, without regard to case.
bool mentions(const QStringList& output, std::initializer_list<const char*> texts)
{
    for (const QString& line : output)
        for (const char* t : texts)
            if (line.contains(QLatin1String(t), Qt::CaseInsensitive))
                return true;
    return false;
}

// The restore's files beside a database: its lock, and the pattern of its new files.
QString lockPath(const QString& database)
{
    const QFileInfo target(database);
    return target.absoluteDir().filePath(target.fileName() + QStringLiteral("-restauration.lock"));
}

QString freshPattern(const QString& database)
{
    return QFileInfo(database).completeBaseName() + QStringLiteral("-restauration-*.tmp");
}

} // namespace

ToolError::ToolError(const QString& text, std::optional<ToolFailure> tool)
    : core::Failure(text)
    , tool(std::move(tool))
{
}

QStringList ToolFailure::detail() const
{
    return QStringList { QStringLiteral("La commande :"), command, QString(),
        QStringLiteral("a retourné le message suivant :") }
    + output;
}

QString toolFailureReason(const QString& title, const QStringList& output)
{
    if (mentions(output, { "No space left", "disk full", "not enough space", "Disk quota" }))
        return QStringLiteral("%1 impossible : le disque est plein.").arg(title);
    if (mentions(output,
            { "expected backup", "unexpected end of file on backup", "backup file is corrupt",
                "Invalid backup", "not a valid backup", "wrong length record",
                "error reading from backup", "while reading from backup", "cannot open backup",
                "bad attribute for", "unsupported backup version" }))
        return QStringLiteral("%1 impossible : l'image de sauvegarde est illisible ou "
                              "endommagée.")
            .arg(title);
    if (mentions(output, { "Permission denied", "Access is denied", "no permission" }))
        return QStringLiteral("%1 impossible : l'accès au fichier ou à son dossier est refusé.")
            .arg(title);
    if (mentions(output, { "in use", "lock time-out", "shutdown unsuccessful" }))
        return QStringLiteral("%1 impossible : la base de données est en cours d'utilisation.")
            .arg(title);
    if (mentions(output, { "shutdown" }))
        return QStringLiteral("%1 impossible : la base de données est arrêtée.").arg(title);
    return QStringLiteral("%1 : l'opération n'a pas abouti (voir le détail).").arg(title);
}

void runAlone(
    db::Database& database, const QString& sql, const db::Query::Params& params, bool paramCheck)
{
    db::runRecovering(
        { &database },
        [&](db::Save& save) {
            db::Query q(save.transaction(), sql, QStringLiteral("IBQuery"));
            q.setParamCheck(paramCheck);
            q.setParams(params);
            q.execute();
        },
        QStringLiteral("IBTransaction"));
}

ServerTools::ServerTools(QString host)
    : host_(std::move(host))
{
}

QString ServerTools::toolsFolder()
{
    return sys::Settings::value(FirebirdKey, QStringLiteral("BinPath")).toString();
}

QString ServerTools::nameForTools(const QString& file) const
{
    return host_.isEmpty() ? file : host_ + QLatin1Char(':') + file;
}

bool ServerTools::succeeded(int exitCode, const QStringList& output)
{
    if (exitCode != 0)
        return false;
    QString last;
    for (qsizetype i = output.size() - 1; i >= 0 && last.isEmpty(); --i)
        last = output.at(i).trimmed();
    if (last.contains(QLatin1String("shutdown unsuccessful"), Qt::CaseInsensitive))
        return false;
    if (!last.contains(QLatin1String("gbak"), Qt::CaseInsensitive))
        return true;
    // gbak's closing line: the last one of a backup; a restore of Firebird 3 still adjusts
    // the database's flags after it.
    for (qsizetype i = output.size() - 1; i >= 0 && i >= output.size() - 3; --i)
        if (output.at(i).contains(QLatin1String("finishing"), Qt::CaseInsensitive)
            && output.at(i).contains(QLatin1String("closing"), Qt::CaseInsensitive))
            return true;
    return false;
}

ServerTools::~ServerTools()
{
    endRestore();
}

void ServerTools::run(const QString& tool, const QStringList& arguments, const QString& title)
{
    db::prepareEnvironment();
    output_.clear();
    const QString program = QDir(toolsFolder()).filePath(tool);
    const db::Credentials login = db::Credentials::suite();
    sys::Process::Options options;
    options.arguments = arguments;
    options.environment = { { QStringLiteral("ISC_USER"), login.user },
        { QStringLiteral("ISC_PASSWORD"), login.password } };
    options.onLine = [&](const QString& line) {
        output_ << line;
        if (onLine)
            onLine(line);
    };
    options.keepGoing = keepGoing;
    const sys::Process::Result r = sys::Process::run(program, options);
    const QString command = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
    if (!r.started)
        throw ToolError(QStringLiteral("%1 : %2").arg(title, r.error));
    if (r.cancelled)
        throw ToolError(QStringLiteral("%1 : opération annulée").arg(title));
    if (!succeeded(r.exitCode, output_))
        throw ToolError(toolFailureReason(title, output_), ToolFailure { title, command, output_ });
}

void ServerTools::backup(const QString& database, const QString& image)
{
    if (database.trimmed().isEmpty())
        throw ToolError(QStringLiteral("Fichier à sauvegarder non précisé"));
    if (host_.isEmpty() && !QFileInfo::exists(database))
        throw ToolError(QStringLiteral("Fichier à sauvegarder introuvable"));
    if (image.trimmed().isEmpty())
        throw ToolError(QStringLiteral("Nom de l'image de sauvegarde non précisé"));
    QFile::remove(image);
    const QString title = QStringLiteral("Sauvegarde d'une base de données");
    if (!down_.contains(database)) {
        run(QStringLiteral("gbak"),
            { QStringLiteral("-b"), QStringLiteral("-v"), nameForTools(database), image }, title);
        return;
    }
    // Nobody, gbak included, attaches to a database in full shutdown: its file, which the
    // engine closed, is copied beside it (a name of a restore's new file, which the next
    // start removes after a kill), and the copy, brought online, is backed up.
    const QString copy = newFileBeside(database);
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove { copy };
    QFile::remove(copy);
    if (!QFile::copy(database, copy))
        throw ToolError(QStringLiteral("%1 : impossible de copier %2 dans %3")
                            .arg(title, database, QFileInfo(copy).absolutePath()));
    QFile::setPermissions(copy, QFileInfo(database).permissions());
    run(QStringLiteral("gfix"), { QStringLiteral("-online"), nameForTools(copy) }, title);
    run(QStringLiteral("gbak"),
        { QStringLiteral("-b"), QStringLiteral("-v"), nameForTools(copy), image }, title);
}

void ServerTools::shutdown(const QString& database, bool force)
{
    if (database.trimmed().isEmpty())
        throw ToolError(QStringLiteral("Base de données non renseignée"));
    const QString inUse = QStringLiteral("Des utilisateurs sont connectés à la base de données");
    try {
        run(QStringLiteral("gfix"),
            { QStringLiteral("-shut"), QStringLiteral("full"),
                force ? QStringLiteral("-force") : QStringLiteral("-attach"), QStringLiteral("1"),
                nameForTools(database) },
            force ? QStringLiteral("Déconnexion de la base de données")
                  : QStringLiteral("Attente deconnexion des utilisateurs"));
    } catch (const ToolError& e) {
        throw InUse(inUse, e.tool);
    }
    // gfix may end well and leave the database as it was (from the single-user mode, with
    // its user still attached): only its header says whether it is shut down.
    if (!header(database).fullShutdown)
        throw InUse(inUse);
}

ServerTools::Header ServerTools::header(const QString& database)
{
    run(QStringLiteral("fbstat"), { QStringLiteral("-h"), nameForTools(database) },
        QStringLiteral("Lecture de l'en-tête de la base de données"));
    Header h;
    for (const QString& line : std::as_const(output_)) {
        const QString text = line.simplified();
        if (text.startsWith(QLatin1String("Next transaction ")))
            h.nextTransaction = text.section(QLatin1Char(' '), -1).toLongLong();
        else if (text.startsWith(QLatin1String("Attributes ")))
            h.fullShutdown = text.contains(QLatin1String("full shutdown"));
    }
    if (h.nextTransaction < 0)
        throw ToolError(QStringLiteral("En-tête de la base de données %1 illisible").arg(database),
            ToolFailure { QStringLiteral("Lecture de l'en-tête de la base de données"),
                QStringLiteral("fbstat -h ") + nameForTools(database), output_ });
    return h;
}

void ServerTools::bringOnline(const QString& database)
{
    run(QStringLiteral("gfix"), { QStringLiteral("-online"), nameForTools(database) },
        QStringLiteral("Remise en service de la base de données"));
}

void ServerTools::bringOnlineIfAble(const QString& database) noexcept
{
    try {
        bringOnline(database);
    } catch (const std::exception&) {
        // Cleaning up after a failure or a kill: a database left shut down is brought back
        // at the next start (recoverKilledRestore), and the first failure is the one told.
    }
}

bool ServerTools::isShutDown(const QString& database) const
{
    db::prepareEnvironment();
    // A shutdown under way (its gfix may be ending) is waited for, 10 s at most.
    for (int tries = 0;; ++tries) {
        try {
            db::Database d;
            d.attach(nameForTools(database), db::Credentials::suite());
            // The owner gets into a database shut down for everybody else.
            return db::firstValue(d, QStringLiteral("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE"))
                       .toInt()
                != 0;
        } catch (const db::Error& e) {
            if (e.gdsCode() != isc_shutinprog || tries == 100)
                return e.isShutDown();
        }
        QThread::msleep(100);
    }
}

bool ServerTools::takeLock(const QString& database)
{
    if (locks_.count(database))
        return false;
    const QString path = lockPath(database);
    const bool killed = QFileInfo::exists(path);
    auto lock = std::make_unique<QLockFile>(path);
    // A lock of this machine is stale once its process is gone; one of another machine
    // (whose processes cannot be seen from here) after half a day, longer than any restore.
    lock->setStaleLockTime(std::chrono::hours(12));
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            throw ToolError(QStringLiteral("Une restauration de la base de données %1 est déjà "
                                           "en cours")
                                .arg(database));
        throw ToolError(QStringLiteral("Impossible de créer un fichier dans %1")
                            .arg(QFileInfo(database).absolutePath()));
    }
    locks_[database] = std::move(lock);
    return killed;
}

bool ServerTools::lock(const QString& database)
{
    if (locks_.count(database))
        return false;
    return recoverUnderLock(database, takeLock(database));
}

bool ServerTools::recoverUnderLock(const QString& database, bool killed)
{
    // A replacement killed part-way is finished or undone first, under the locks of every
    // database it names; those it left shut down come back online. One that cannot be
    // (its reference journal unreadable) leaves them shut down, and says why.
    // (A database whose folder is away cannot be locked, nor touched: without its journal,
    // when it is the first one, the recovery refuses.)
    for (const QString& other : Replacement::pending(database))
        if (QFileInfo(other).absoluteDir().exists())
            takeLock(other);
    QStringList recovered;
    try {
        recovered = Replacement::recover(database);
    } catch (const core::Failure& f) {
        throw ToolError(f.text());
    }
    for (const QString& other : std::as_const(recovered))
        if (QFileInfo::exists(other) && isShutDown(other))
            bringOnlineIfAble(other);
    killed = killed || !recovered.isEmpty();
    // Holding the lock, the new files that lie beside the database were left by a killed
    // restore: restored copies that never took its place (a former database is kept under
    // another name, which only its journal removes).
    const QDir folder = QFileInfo(database).absoluteDir();
    for (const QString& name : folder.entryList({ freshPattern(database) }, QDir::Files))
        QFile::remove(folder.filePath(name));
    return killed;
}

void ServerTools::beginRestore(const QString& database)
{
    if (database.trimmed().isEmpty())
        throw ToolError(
            QStringLiteral("Base de données à restaurer non précisée\r\n(%1)").arg(database));
    lock(database);
    // A restore stopped between the shutdown and the replacement left the database shut
    // down; one this object shut down itself (an optimisation's) stays so.
    if (down_.contains(database) || !QFileInfo::exists(database) || !isShutDown(database))
        return;
    try {
        bringOnline(database);
    } catch (const ToolError& e) {
        throw ToolError(QStringLiteral("La base de données %1 est arrêtée et n'a pas pu être "
                                       "remise en service.\r\n%2")
                            .arg(database, e.text()),
            e.tool);
    }
}

void ServerTools::recoverKilledRestore(const QString& database)
{
    if (locks_.count(database) != 0)
        return;
    bool killed = false;
    try {
        killed = takeLock(database);
    } catch (const ToolError&) {
        // Another restore of it runs, or its folder refuses the lock: left alone.
        return;
    }
    try {
        if (recoverUnderLock(database, killed) && QFileInfo::exists(database)
            && isShutDown(database))
            bringOnlineIfAble(database);
    } catch (...) {
        endRestore();
        throw;
    }
    endRestore();
}

QString ServerTools::restoreToFresh(
    const QString& image, const QString& database, int pageSize, bool oneAtATime)
{
    lock(database);
    if (!QFileInfo::exists(image))
        throw ToolError(QStringLiteral("Image de sauvegarde introuvable\r\n(%1)").arg(image));
    // The new file beside the database, so that replacing it is one rename on one disk.
    const QFileInfo target(database);
    const QString fresh = newFileBeside(database);
    fresh_ << fresh;
    QStringList arguments { QStringLiteral("-c"), QStringLiteral("-v") };
    if (pageSize == 1024 || pageSize == 2048 || pageSize == 4096 || pageSize == 8192
        || pageSize == 16384)
        arguments << QStringLiteral("-p") << QString::number(pageSize);
    if (oneAtATime)
        arguments << QStringLiteral("-one_at_a_time");
    // Through a server, creating a database is an administrator's right.
    if (!host_.isEmpty())
        arguments << QStringLiteral("-role") << QStringLiteral("RDB$ADMIN");
    arguments << image << nameForTools(fresh);
    try {
        run(QStringLiteral("gbak"), arguments,
            QStringLiteral("Restauration d'une base de données"));
    } catch (const ToolError&) {
        QFile::remove(fresh);
        fresh_.removeAll(fresh);
        throw;
    }
    QFile::setPermissions(fresh,
        target.exists() ? target.permissions() : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return fresh;
}

QString ServerTools::newFileBeside(const QString& database)
{
    const QFileInfo target(database);
    QTemporaryFile name(target.absoluteDir().filePath(
        target.completeBaseName() + QStringLiteral("-restauration-XXXXXX.tmp")));
    if (!name.open())
        throw ToolError(
            QStringLiteral("Impossible de créer un fichier dans %1").arg(target.absolutePath()));
    return name.fileName(); // removed with `name`: gbak or the copy creates the file itself
}

void ServerTools::swapIn(const std::vector<std::pair<QString, QString>>& freshAndDatabase)
{
    const auto stepDone = [this](const QString& step) {
        if (afterStep)
            afterStep(step);
    };
    std::vector<Replacement::File> files;
    try {
        for (const auto& [fresh, database] : freshAndDatabase) {
            const bool existed = QFileInfo::exists(database);
            files.push_back({ database, fresh, existed });
            if (existed && !down_.contains(database))
                keepUsersOut(database);
        }
        // Nobody may still work in a file that goes (on Linux a file held open can be
        // replaced under its users), nor have worked in it since it was kept from them: what
        // they saved would go with it.
        for (const Replacement::File& f : files) {
            if (!f.existed)
                continue;
            const Header h = header(f.database);
            if (!h.fullShutdown || h.nextTransaction != kept_[f.database])
                throw InUse(QStringLiteral("La base de données %1 a été utilisée pendant la "
                                           "restauration")
                                .arg(f.database));
        }
        stepDone(QStringLiteral("bases vérifiées"));
        // The restored files stay shut down until every one is in place: a kill between two
        // exchanges leaves nobody working in half a set.
        for (const Replacement::File& f : files)
            shutdown(f.fresh, true);
        stepDone(QStringLiteral("bases restaurées arrêtées"));
        Replacement::run(files, afterStep);
    } catch (const core::Failure& f) {
        letUsersBackIn();
        if (dynamic_cast<const ToolError*>(&f))
            throw;
        throw ToolError(f.text());
    }
    // The restored files, whole, stand in place of the former ones; the users come back
    // into every database.
    for (const Replacement::File& f : files) {
        fresh_.removeAll(f.fresh);
        down_.removeAll(f.database);
    }
    letUsersBackIn();
    QStringList offline;
    for (const Replacement::File& f : files) {
        try {
            bringOnline(f.database);
        } catch (const ToolError&) {
            offline << f.database;
        }
    }
    if (!offline.isEmpty())
        throw ToolError(QStringLiteral("La restauration est faite, mais la base de données %1 "
                                       "n'a pas pu être remise en service")
                            .arg(offline.join(QStringLiteral(", "))));
    stepDone(QStringLiteral("bases remises en service"));
}

void ServerTools::keepUsersOut(const QString& database)
{
    if (down_.contains(database))
        return;
    try {
        shutdown(database, false);
    } catch (const InUse&) {
        throw; // left as it was
    } catch (...) {
        // Shut down, maybe, but its header unread: it is given back.
        bringOnlineIfAble(database);
        throw;
    }
    down_ << database;
    kept_[database] = header(database).nextTransaction;
}

void ServerTools::letUsersBackIn()
{
    for (const QString& database : std::as_const(down_))
        bringOnlineIfAble(database);
    down_.clear();
    kept_.clear();
}

void ServerTools::endRestore()
{
    letUsersBackIn();
    for (const QString& fresh : std::as_const(fresh_))
        QFile::remove(fresh);
    fresh_.clear();
    locks_.clear();
}

void ServerTools::restore(
    const QString& image, const QString& database, int pageSize, bool oneAtATime)
{
    try {
        beginRestore(database);
        if (QFileInfo::exists(database))
            keepUsersOut(database);
        const QString fresh = restoreToFresh(image, database, pageSize, oneAtATime);
        // What is left to see of the restore is gbak's run, not the checks around it.
        const QStringList restored = output_;
        swapIn({ { fresh, database } });
        output_ = restored;
    } catch (...) {
        endRestore();
        throw;
    }
    endRestore();
}

void ServerTools::createUser(db::Database& admin, const QString& user, const QString& password,
    const QString& firstName, const QString& middleName, const QString& lastName)
{
    QString sql = QStringLiteral("CREATE USER %1 PASSWORD %2")
                      .arg(db::checkedIdentifier(user), literal(password));
    if (!firstName.isEmpty())
        sql += QStringLiteral(" FIRSTNAME ") + literal(firstName);
    if (!middleName.isEmpty())
        sql += QStringLiteral(" MIDDLENAME ") + literal(middleName);
    if (!lastName.isEmpty())
        sql += QStringLiteral(" LASTNAME ") + literal(lastName);
    runAlone(admin, sql + QStringLiteral(" USING PLUGIN Srp"), {}, false);
}

void ServerTools::changePassword(db::Database& admin, const QString& user, const QString& password)
{
    runAlone(admin,
        QStringLiteral("ALTER USER %1 PASSWORD %2 USING PLUGIN Srp")
            .arg(db::checkedIdentifier(user), literal(password)),
        {}, false);
}

void ServerTools::dropUser(db::Database& admin, const QString& user)
{
    runAlone(admin,
        QStringLiteral("DROP USER %1 USING PLUGIN Srp").arg(db::checkedIdentifier(user)), {},
        false);
}

} // namespace deploy
