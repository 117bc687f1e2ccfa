#include "deployment/common/ServerTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include "platform/db/Database.h"
#include "platform/db/Environment.h"
#include "platform/db/Query.h"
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

} // namespace

void runAlone(
    db::Database& database, const QString& sql, const db::Query::Params& params, bool paramCheck)
{
    db::Transaction t(database, {}, QStringLiteral("IBTransaction"));
    db::Query q(t, sql, QStringLiteral("IBQuery"));
    q.setParamCheck(paramCheck);
    q.setParams(params);
    q.execute();
    t.commit();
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

bool ServerTools::fail(const QString& text)
{
    lastError_ = text;
    return false;
}

bool ServerTools::run(const QString& tool, const QStringList& arguments, const QString& title)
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
        return fail(QStringLiteral("%1 : %2").arg(title, r.error));
    if (r.cancelled)
        return fail(QStringLiteral("%1 : opération annulée").arg(title));
    if (!succeeded(r.exitCode, output_))
        return fail(QStringLiteral("L'action \"%1\" n'a pas abouti").arg(command));
    return true;
}

bool ServerTools::backup(const QString& database, const QString& image)
{
    if (database.trimmed().isEmpty())
        return fail(QStringLiteral("Fichier à sauvegarder non précisé"));
    if (host_.isEmpty() && !QFileInfo::exists(database))
        return fail(QStringLiteral("Fichier à sauvegarder introuvable"));
    if (image.trimmed().isEmpty())
        return fail(QStringLiteral("Nom de l'image de sauvegarde non précisé"));
    QFile::remove(image);
    return run(QStringLiteral("gbak"),
        { QStringLiteral("-b"), QStringLiteral("-v"), nameForTools(database), image },
        QStringLiteral("Sauvegarde d'une base de données"));
}

bool ServerTools::shutdown(const QString& database, bool force)
{
    if (database.trimmed().isEmpty())
        return fail(QStringLiteral("Base de données non renseignée"));
    const bool ok = run(QStringLiteral("gfix"),
        { QStringLiteral("-shut"), QStringLiteral("full"),
            force ? QStringLiteral("-force") : QStringLiteral("-attach"), QStringLiteral("1"),
            nameForTools(database) },
        force ? QStringLiteral("Déconnexion de la base de données")
              : QStringLiteral("Attente deconnexion des utilisateurs"));
    return ok || fail(QStringLiteral("Des utilisateurs sont connectés à la base de données"));
}

bool ServerTools::bringOnline(const QString& database)
{
    return run(QStringLiteral("gfix"), { QStringLiteral("-online"), nameForTools(database) },
        QStringLiteral("Remise en service de la base de données"));
}

bool ServerTools::restore(
    const QString& image, const QString& database, int pageSize, bool oneAtATime)
{
    if (database.trimmed().isEmpty())
        return fail(
            QStringLiteral("Base de données à restaurer non précisée\r\n(%1)").arg(database));
    if (!QFileInfo::exists(image))
        return fail(QStringLiteral("Image de sauvegarde introuvable\r\n(%1)").arg(image));
    // The new file beside the database, so that replacing it is one rename on one disk.
    const QFileInfo target(database);
    QString fresh;
    {
        QTemporaryFile name(target.absoluteDir().filePath(
            target.completeBaseName() + QStringLiteral("-restauration-XXXXXX.tmp")));
        if (!name.open())
            return fail(QStringLiteral("Impossible de créer un fichier dans %1")
                            .arg(target.absolutePath()));
        fresh = name.fileName();
    } // gbak creates the file itself
    const auto dropFresh = [&] { QFile::remove(fresh); };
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
    if (!run(QStringLiteral("gbak"), arguments,
            QStringLiteral("Restauration d'une base de données"))) {
        dropFresh();
        return false;
    }
    QFile::setPermissions(fresh,
        QFileInfo(database).exists() ? QFileInfo(database).permissions()
                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString restoredError = lastError_;
    if (QFileInfo::exists(database)) {
        // Nobody may still work in the file that goes (on Linux a file held open can be
        // replaced under its users): a full shutdown succeeds only once every user left.
        if (!shutdown(database, false)) {
            dropFresh();
            return false;
        }
    }
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(database).constData())
        != 0) {
        bringOnline(database);
        dropFresh();
        return fail(QStringLiteral("Impossible de remplacer la base de données %1").arg(database));
    }
    lastError_ = restoredError;
    return true;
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
