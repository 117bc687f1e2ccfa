// rightsdesk: the administration of the users, profiles and menu rights of the profiles
// database, started by the launcher for the login TORVEL with six arguments (login, a
// placeholder, establishment id, domain code, UAJ, user id) and a one-time launch token in
// its environment.
#include <QApplication>
#include <QStringList>

#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/Lancement.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/rightsdesk/Tfm_Main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    rightsdesk::globale::reset();
    QApplication::setApplicationDisplayName(rightsdesk::globale::gTitreApplication);

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    rightsdesk::TDm_Main dm;
    if (!rightsdesk::VerifieParametresLancement(arguments, dm))
        return 0;
    if (!rightsdesk::ActiveInstancePrecedente())
        return 0;
    QApplication::setApplicationDisplayName(rightsdesk::globale::gTitreApplication);

    rightsdesk::Tfm_Main fmMain(dm);
    if (!fmMain.FormCreate())
        return 0;
    rightsdesk::setFenetreInstance(&fmMain);
    fmMain.showMaximized();
    const int result = app.exec();
    rightsdesk::finInstance();
    return result;
}
