// startdesk: the launcher of the suite (login, choice of the establishment, one icon per
// module the user may start).
#include <QApplication>

#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"
#include "rights/startdesk/TFm_Module.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    QApplication::setApplicationDisplayName(QStringLiteral("Lancement application TORVEL"));
    forms::installFrenchTranslation();
    db::installTerminationHandling();
    startdesk::TFm_Module window;
    if (!window.started())
        return 0;
    window.show();
    return app.exec();
}
