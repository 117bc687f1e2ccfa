// Creates a database from one of the suite's scripts:
//   torvel-sqlrun [--template] <database> <script.sql>
// --template turns forced writes off (test templates only). The login is the suite's
// (settings), its password passed to nobody else.
// The runner only ever makes a new database: it reads and splits the whole script
// before creating anything, never replaces a database that exists, and removes only the
// database it created itself when a statement fails.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include "platform/core/NumberFormat.h"
#include "platform/db/Script.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    QStringList args = app.arguments().mid(1);
    db::CreateOptions options;
    if (!args.isEmpty() && args.front() == QLatin1String("--template")) {
        options.forcedWrites = false;
        args.removeFirst();
    }
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: torvel-sqlrun [--template] <database> <script.sql>\n";
        return 2;
    }
    const QString& database = args[0];
    try {
        if (QFileInfo::exists(database))
            db::fail(db::Error::Script,
                QStringLiteral("La base existe déjà, elle est laissée telle quelle : %1")
                    .arg(database));
        db::createFromScript(database, args[1], db::Credentials::suite(), options);
    } catch (const db::Error& e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
