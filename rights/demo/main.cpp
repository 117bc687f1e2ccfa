// torvel-demo-user: gives the demo installation its user (see DemoUser.h).
//   torvel-demo-user <profiles database> <establishment code> <login> <stock program>
// Points the settings at the profiles database when they name none, sets a new password
// for the user and prints "login password" on one line, then a new password for the
// administrator TORVEL on a second line "TORVEL password".
//   torvel-demo-user --site-password
// Draws the site's database password into the secrets file unless it has one.
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

#include "platform/core/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/system/Settings.h"
#include "rights/demo/DemoUser.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args == QStringList { QStringLiteral("--site-password") }) {
        rights::demo::ensureSitePassword();
        return 0;
    }
    if (args.size() != 4) {
        err << "usage: torvel-demo-user <profiles database> <establishment code> <login> <stock "
               "program>\n       torvel-demo-user --site-password\n";
        return 2;
    }
    const QString configured
        = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString().trimmed();
    if (configured.isEmpty())
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, args[0]);
    else if (configured != args[0])
        err << "warning: the settings name another profiles database: " << configured << "\n";
    try {
        db::Database profiles(QStringLiteral("profiles"));
        profiles.attach(args[0], db::Credentials::suite());
        const QString password = rights::demo::newDemoPassword();
        rights::demo::installDemoUser(profiles, args[1], args[2], password, args[3]);
        out << args[2].toUpper() << ' ' << password << '\n';
        const QString administrator = rights::demo::newDemoPassword();
        rights::demo::setAdministratorPassword(profiles, administrator);
        out << "TORVEL " << administrator << '\n';
    } catch (const db::Error& e) {
        err << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}
