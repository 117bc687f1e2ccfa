// startdesk: the launcher of the suite (login, choice of the establishment, one icon per
// module the user may start).
#include <QApplication>

#include "platform/forms/Translation.h"
#include "rights/startdesk/TFm_Module.h"
#include "rights/toolbox/Termination.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Lancement application TORVEL"));
    forms::installFrenchTranslation();
    rights::installTerminationHandling();
    startdesk::TFm_Module window;
    if (!window.started())
        return 0;
    window.show();
    return app.exec();
}
