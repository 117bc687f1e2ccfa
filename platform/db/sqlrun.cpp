// Creates a database from one of the suite's scripts:
//   torvel-sqlrun [--template] <database> <script.sql>
// --template turns forced writes off (test templates only). The login is the suite's
// (settings), its password passed to nobody else.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "platform/db/Script.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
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
    try {
        if (QFile::exists(args[0]))
            QFile::remove(args[0]);
        db::createFromScript(args[0], args[1], db::Credentials::suite(), options);
    } catch (const db::Error& e) {
        QFile::remove(args[0]);
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
