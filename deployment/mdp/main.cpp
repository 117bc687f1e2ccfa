// pelgar_mdp [--fenetre] CODE: the answer to the expert mode's challenge CODE (the code the
// lock of safekeep or removaldesk shows), for an account that may read the workstation's
// expert-mode secret (an administrator of the workstation): on standard output, or with
// --fenetre in a window (the lock starts it so). Exit code 0 with the answer; 1 when this
// account cannot answer; 2 for a code that is no challenge.
#include <QApplication>
#include <QTextStream>

#include "deployment/common/Cipher.h"
#include "deployment/common/ParamInstall.h"
#include "deployment/common/TFormReponseExpert.h"
#include "platform/core/NumberFormat.h"
#include "platform/forms/Translation.h"

int main(int argc, char** argv)
{
    const bool window = argc == 3 && deploy::AnswerWindowOption == QLatin1String(argv[1]);
    if (window) {
        QApplication app(argc, argv);
        core::keepCNumbers();
        QApplication::setApplicationDisplayName(QStringLiteral("Pelgar_Mdp"));
        forms::installFrenchTranslation();
        return deploy::showExpertAnswer(QApplication::arguments().at(2));
    }
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage : pelgar_mdp [--fenetre] CODE (le code affiché par la fenêtre du mode "
               "expert)"
            << Qt::endl;
        return 2;
    }
    const deploy::ChallengeAnswer reply = deploy::answerChallenge(args.front());
    if (reply.exitCode != 0) {
        err << reply.refusal << Qt::endl;
        return reply.exitCode;
    }
    QTextStream(stdout) << reply.answer << Qt::endl;
    return 0;
}
