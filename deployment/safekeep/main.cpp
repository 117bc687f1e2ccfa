// safekeep: backups, restores and optimisations of the databases of the installed
// applications, from its window or, with a task and an application on its command line,
// unattended (errors to standard error, exit code 1).
#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <memory>

#include <cstdio>

#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/TFormMain.h"
#include "deployment/safekeep/Task.h"
#include "platform/forms/Translation.h"

namespace
{

// The unattended optimisation: no window, so no display either (a scheduler runs it).
int optimise(const safekeep::CommandLine& line)
{
    QTextStream err(stderr);
    QStringList refused;
    std::vector<deploy::ParamInstall> sets;
    try {
        sets = safekeep::parameterSets(line.network, [&](const QString& why) {
            err << why << Qt::endl;
            refused << why;
        });
        safekeep::optimiseUnattended(line, sets);
        return 0;
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        err << why << Qt::endl;
        // The failure also goes to the trace of every set's drive.
        for (const deploy::ParamInstall& set : sets)
            safekeep::writeTrace(safekeep::safekeepTraceFolder(set), QStringLiteral("DMSvg"),
                refused + QStringList { why }, true, QStringLiteral(".log"));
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
    if (line.unattended() && line.task == safekeep::CommandLine::Task::Optimise) {
        QCoreApplication app(argc, argv);
        return optimise(line);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Sauvegarde et restauration"));
    forms::installFrenchTranslation();
    safekeep::TFormMain window(line);
    window.show();
    switch (line.task) {
    case safekeep::CommandLine::Task::Backup:
        window.BitBtnSauveClick();
        return 0;
    case safekeep::CommandLine::Task::Restore:
        window.BitBtnRestorClick();
        return 0;
    case safekeep::CommandLine::Task::Optimise:
        window.BitBtnOptimiseClick();
        return 0;
    case safekeep::CommandLine::Task::None:
        break;
    }
    return app.exec();
}
