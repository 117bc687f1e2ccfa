// safekeep: backups, restores and optimisations of the databases of the installed
// applications, from its window or, with a task and an application on its command line,
// unattended (errors to standard error, exit code 1). Without a display (a scheduler runs
// it), or with one that cannot be reached, an optimisation or a backup runs without any
// window; anything else ends at once, saying that it needs a display (exit code 1).
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <memory>

#include <cstdio>

#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/TFormMain.h"
#include "deployment/safekeep/Task.h"
#include "platform/core/Failure.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"

namespace
{

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The application of the window, or none when the display that the environment names
// cannot be reached (a DISPLAY left from a closed session): the X platform is tried, and
// the minimal one, which shows nothing, stands in when it fails, instead of the abort of
// an application without any platform.
std::unique_ptr<QApplication> windowApplication(int& argc, char** argv)
{
    const bool fallBack = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (fallBack)
        qputenv("QT_QPA_PLATFORM", "xcb;minimal");
    auto app = std::make_unique<QApplication>(argc, argv);
    if (fallBack) {
        qunsetenv("QT_QPA_PLATFORM"); // the programs it starts choose their own
        if (QGuiApplication::platformName() == QLatin1String("minimal"))
            return nullptr;
    }
    return app;
}

// A task without a window: its failure goes to standard error and to the trace of every
// set's drive, and the exit code says it.
int unattended(const safekeep::CommandLine& line)
{
    QTextStream err(stderr);
    QStringList refused;
    std::vector<deploy::ParamInstall> sets;
    try {
        sets = safekeep::parameterSets(line.network, [&](const QString& why) {
            err << why << Qt::endl;
            refused << why;
        });
        safekeep::recoverKilledRestores(sets);
        if (line.appli.isEmpty())
            throw core::Failure(QStringLiteral("Aucune application n'est indiquée (APPLI=code)"));
        switch (line.task) {
        case safekeep::CommandLine::Task::Optimise:
            safekeep::optimiseUnattended(line, sets);
            break;
        case safekeep::CommandLine::Task::Backup:
            safekeep::backupUnattended(line, sets);
            break;
        default:
            throw core::Failure(safekeep::restoreNeedsAWindow());
        }
        return 0;
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        QStringList lines = refused + QStringList { why };
        err << why << Qt::endl;
        if (const auto* failure = dynamic_cast<const safekeep::Failure*>(&e);
            failure && failure->tool)
            for (const QString& line : failure->tool->detail()) {
                err << line << Qt::endl;
                lines << line;
            }
        for (const deploy::ParamInstall& set : sets)
            safekeep::writeTrace(safekeep::safekeepTraceFolder(set), QStringLiteral("DMSvg"), lines,
                true, QStringLiteral(".log"));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const safekeep::CommandLine line = safekeep::CommandLine::parse(arguments);
    std::unique_ptr<QApplication> window;
    if (hasDisplay()
        && !(line.unattended() && line.task == safekeep::CommandLine::Task::Optimise)) {
        window = windowApplication(argc, argv);
    }
    if (!window && line.task == safekeep::CommandLine::Task::None) {
        QTextStream(stderr) << safekeep::needsADisplay(line.unknownTask) << Qt::endl;
        return 1;
    }
    if (!window) {
        QCoreApplication app(argc, argv);
        core::keepCNumbers();
        return unattended(line);
    }
    QApplication& app = *window;
    core::keepCNumbers();
    db::installTerminationHandling();
    QApplication::setApplicationDisplayName(QStringLiteral("Sauvegarde et restauration"));
    forms::installFrenchTranslation();
    safekeep::TFormMain main(line);
    if (main.startRefused() || (line.task != safekeep::CommandLine::Task::None && main.failed()))
        return 1;
    main.show();
    switch (line.task) {
    case safekeep::CommandLine::Task::Backup:
        // The window on the backup: 1 once a backup failed, 0 when the user closes it.
        app.exec();
        return main.failed() ? 1 : 0;
    case safekeep::CommandLine::Task::Restore:
        main.BitBtnRestorClick();
        return main.failed() ? 1 : 0;
    case safekeep::CommandLine::Task::Optimise:
        main.BitBtnOptimiseClick();
        return main.failed() ? 1 : 0;
    case safekeep::CommandLine::Task::None:
        break;
    }
    return app.exec();
}
