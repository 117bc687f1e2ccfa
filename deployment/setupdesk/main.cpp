// setupdesk: installs the applications of a kit's catalogue ("Catalogue/catalog.inf" of the
// current folder, or the catalogue named on the command line). "DEBUG" is accepted and
// changes nothing.
#include <QApplication>
#include <QDir>

#include "deployment/setupdesk/TFormMain.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Termination.h"
#include "platform/forms/Translation.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    core::keepCNumbers();
    db::installTerminationHandling();
    QApplication::setApplicationDisplayName(QStringLiteral("Installation - Pelgar"));
    forms::installFrenchTranslation();
    setupdesk::TFormMain::Options options;
    options.catalogue = QDir::current().filePath(QStringLiteral("Catalogue/catalog.inf"));
    for (const QString& argument : QApplication::arguments().mid(1))
        if (argument.compare(QLatin1String("DEBUG"), Qt::CaseInsensitive) != 0)
            options.catalogue = QDir::current().absoluteFilePath(argument);
    // The suite's programs are installed beside setupdesk, in the installation prefix.
    options.programsSource = options.programsTarget = QApplication::applicationDirPath();
    setupdesk::TFormMain window(options);
    if (window.exitCode() != 0) // another installation runs on the machine
        return window.exitCode();
    window.show();
    const int code = app.exec();
    return code != 0 ? code : window.exitCode();
}
