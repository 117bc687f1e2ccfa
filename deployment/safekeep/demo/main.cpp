// torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ: the demo's safekeep installation
// (parameter file, drive aliases, registrations of the demo databases).
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

#include "deployment/safekeep/demo/DemoSafekeep.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 5) {
        err << "usage: torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ" << Qt::endl;
        return 2;
    }
    try {
        safekeep::makeDemoInstallation(args[0], args[1], args[2], args[3], args[4]);
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
