// pelgar_mdp CODE: the answer to the expert mode's challenge CODE (the code the lock of
// safekeep or removaldesk shows), for an account that may read the workstation's
// expert-mode secret (an administrator of the workstation). Exit code 0 with the answer on
// standard output; 1 when this account cannot answer; 2 for a code that is no challenge.
#include <QCoreApplication>
#include <QTextStream>

#include "deployment/common/Cipher.h"
#include "platform/core/NumberFormat.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage : pelgar_mdp CODE (le code affiché par la fenêtre du mode expert)"
            << Qt::endl;
        return 2;
    }
    const QString challenge = args.front().trimmed().toUpper();
    if (!deploy::validCode(challenge)) {
        err << QStringLiteral("Code invalide : %1").arg(args.front()) << Qt::endl;
        return 2;
    }
    if (const QString refusal = deploy::expertModeRefusal(); !refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << deploy::deriveCode(challenge) << Qt::endl;
    return 0;
}
