// torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ: the demo's safekeep installation
// (parameter file, drive aliases, registrations of the demo databases).
// torvel-demo-safekeep --answer CODE: the answer to the expert mode's challenge CODE, as
// the support technicians' tool gives it, for whoever can read the site's secret.
// torvel-demo-safekeep CODE: the same, as the expert-mode lock starts its answer tool (the
// demo installation names this program as that tool).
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
    const bool fromLock = args.size() == 1 && deploy::validCode(args[0].trimmed());
    if (fromLock || (args.size() == 2 && args[0] == QLatin1String("--answer"))) {
        const QString answer = deploy::deriveCode(args.last().trimmed().toUpper());
        if (answer.isEmpty()) {
            err << "code invalide, ou aucun secret sur ce poste" << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << (fromLock
                ? QStringLiteral("Mode expert, code %1 : %2").arg(args[0].trimmed(), answer)
                : answer) << Qt::endl;
        return 0;
    }
    if (args.size() != 5) {
        err << "usage: torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ" << Qt::endl;
        return 2;
    }
    try {
        safekeep::makeDemoInstallation(
            args[0], args[1], args[2], args[3], args[4], QCoreApplication::applicationFilePath());
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
