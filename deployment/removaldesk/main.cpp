// removaldesk: removes the applications that setupdesk installed on this machine.
#include <QApplication>

#include "deployment/removaldesk/TFormUnInstall.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"

// Starts the program and runs its window until it closes. The number format, termination handling
// and translation come first because the window's constructor can already show dialogs, such as
// the expert lock.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    db::installTerminationHandling();
    QApplication::setApplicationDisplayName(QStringLiteral("Désinstallation"));
    forms::installFrenchTranslation();
    removaldesk::TFormUnInstall window;
    window.show();
    return app.exec();
}
