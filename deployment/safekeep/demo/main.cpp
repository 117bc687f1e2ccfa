// torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ: the demo's safekeep installation
// (parameter file, drive aliases, registrations of the demo databases).
// torvel-demo-safekeep --answer CODE: the answer to the expert mode's challenge CODE, as
// the support technicians' tool gives it, for whoever can read the site's secret.
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

#include "deployment/common/Cipher.h"
#include "deployment/safekeep/demo/DemoSafekeep.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() == 2 && args[0] == QLatin1String("--answer")) {
        const QString answer = deploy::deriveCode(args[1].trimmed().toUpper());
        if (answer.isEmpty()) {
            err << "code invalide, ou aucun secret sur ce poste" << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << answer << Qt::endl;
        return 0;
    }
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
