// appgate: runs the launch script named on its command line; without one, shows its about
// panel.
#include "appgate/Program.h"
#include "platform/core/NumberFormat.h"
#include "platform/forms/Translation.h"
#include "platform/system/TerminationSignals.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    // appgate holds no database connection: nothing to end before it exits.
    sys::installTerminationHandling({});
    forms::installFrenchTranslation();
    QApplication::setApplicationName(QStringLiteral("Vantor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantor"));

    appgate::Options options;
    options.arguments = QApplication::arguments();
    if (!options.arguments.isEmpty())
        options.arguments[0] = QApplication::applicationFilePath();
    options.maxSeconds = appgate::scriptTimeLimit();
    return appgate::runProgram(options);
}
