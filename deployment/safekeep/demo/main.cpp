// torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ: the demo's safekeep installation
// (parameter file, drive aliases, registrations of the demo databases), whose expert lock
// starts the pelgar_mdp beside this program.
// torvel-demo-safekeep CODE: the answer to the expert mode's challenge CODE; the site's
// command for it is pelgar_mdp.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

#include "deployment/common/Cipher.h"
#include "deployment/safekeep/demo/DemoSafekeep.h"
#include "platform/core/NumberFormat.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() == 1 && deploy::validCode(args[0].trimmed())) {
        const QString answer = deploy::deriveCode(args[0].trimmed());
        if (answer.isEmpty()) {
            err << deploy::expertModeRefusal() << Qt::endl;
            return 1;
        }
        QTextStream(stdout)
            << QStringLiteral("Mode expert, code %1 : %2").arg(args[0].trimmed(), answer)
            << Qt::endl;
        return 0;
    }
    if (args.size() != 5) {
        err << "usage: torvel-demo-safekeep DATA SAFEKEEP PROFILES STOCK UAJ" << Qt::endl;
        return 2;
    }
    try {
        safekeep::makeDemoInstallation(args[0], args[1], args[2], args[3], args[4],
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pelgar_mdp")));
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    return 0;
}
