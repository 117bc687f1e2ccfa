// appgate: runs the launch script named on its command line.
#include "appgate/ConsoleHost.h"
#include "appgate/Session.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vantor"));

    appgate::Options options;
    options.arguments = QCoreApplication::arguments();
    if (!options.arguments.isEmpty())
        options.arguments[0] = QCoreApplication::applicationFilePath();

    // The host is where the user sees the run: this one writes boxes, splash and about
    // panel to the console. The window version (message boxes, the borderless splash sized
    // by appgate::window::splashSize, the about panel) is another Host given here instead.
    appgate::ConsoleHost host;
    appgate::Session session(host, options);
    const int status = session.run();
    session.finish();
    return status;
}
