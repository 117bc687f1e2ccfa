// stock: the food and non-food stock program of an establishment, started by the launcher
// with six arguments (login, a placeholder, establishment id, domain code, UAJ, user id)
// and a one-time launch token in its environment.
#include <QApplication>
#include <QStringList>

#include "platform/forms/Translation.h"
#include "rights/toolbox/Termination.h"
#include "stockcore/app/Lancement.h"
#include "stockcore/app/MenuRegistration.h"
#include "stockcore/app/TfmMain.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    forms::installFrenchTranslation();
    rights::installTerminationHandling();
    globale::gTitreApplication = QStringLiteral("TORVEL");
    QApplication::setApplicationDisplayName(globale::gTitreApplication);

    // The arguments as given, Qt's own options taken out by QApplication.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // The profiles database stays connected from the launch check to the end of the
    // start-up.
    std::unique_ptr<stock::TdmProfils> profils;
    if (!stock::VerifieParametresLancement(arguments, &profils))
        return 0;
    if (!stock::ActiveInstancePrecedente())
        return 0;

    stock::registerMenuHandlers();
    stock::TfmMain fmMain;
    fmMain.adopteProfils(std::move(profils));
    if (!fmMain.FormCreate())
        return 0;
    fmMain.show();
    const int result = app.exec();
    stock::finInstance();
    return result;
}
