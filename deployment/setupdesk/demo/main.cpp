// torvel-demo-kit [--at FOLDER] KIT STOCK SAFEKEEP [PROFILES]: a single-user kit, made in the
// folder KIT from the stock and safekeep database files (and the profiles database, which its
// session then registers the establishment in); its script runs the appgate installed beside
// setupdesk. With --at, the kit names FOLDER, where it is read from once installed (the
// install step writes the site's kit into the package's staging folder).
// torvel-demo-kit --machine PREFIX [CODE]: a new single-user machine in PREFIX (its drive
// X: is PREFIX/x, with the parameter file naming the establishment CODE).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTextStream>

#include "deployment/common/ParamInstall.h"
#include "deployment/setupdesk/KitMaker.h"
#include "platform/core/Failure.h"
#include "platform/core/NumberFormat.h"
#include "platform/system/Settings.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    const QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() >= 2 && args[0] == QLatin1String("--machine")) {
        const QString drive = QDir(args[1]).absoluteFilePath(QStringLiteral("x"));
        QDir().mkpath(drive);
        try {
            deploy::setMountPoint(QStringLiteral("X"), drive);
            sys::Settings::setValue(deploy::SetupKey, QStringLiteral("Local"), QStringLiteral("X:"),
                sys::Settings::Layer::Machine);
        } catch (const core::Failure& f) {
            err << f.text() << Qt::endl;
            return 1;
        }
        deploy::ParamInstall params;
        params.file = deploy::ParamInstall::fileOnDrive(QStringLiteral("X:"));
        QDir().mkpath(QFileInfo(params.file).absolutePath());
        params.platform = QStringLiteral("LINUX");
        // A code with its right check letter, as the wizard asks it.
        params.establishments = QStringList { args.value(2, QStringLiteral("0750001U")) };
        params.drives.push_back({ QStringLiteral("X:"), drive });
        params.groups.push_back({ QStringLiteral("GESTION"), QStringLiteral("X:") });
        try {
            params.save();
        } catch (const core::Failure& f) {
            err << f.text() << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << drive << Qt::endl;
        return 0;
    }
    deploy::KitSource source;
    QStringList kitArgs = args;
    if (kitArgs.size() >= 2 && kitArgs[0] == QLatin1String("--at")) {
        source.location = kitArgs[1];
        kitArgs = kitArgs.mid(2);
    }
    if (kitArgs.size() != 3 && kitArgs.size() != 4) {
        err << "usage: torvel-demo-kit [--at FOLDER] KIT STOCK SAFEKEEP [PROFILES] | --machine "
               "PREFIX [CODE]"
            << Qt::endl;
        return 2;
    }
    source.stockDatabase = kitArgs[1];
    source.safekeepDatabase = kitArgs[2];
    source.profilesDatabase = kitArgs.value(3);
    // Each kit its own password, never one written in the sources.
    source.kitPassword.clear();
    const QString alphabet
        = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    for (int i = 0; i < 16; ++i)
        source.kitPassword
            += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    try {
        deploy::makeKit(kitArgs[0], source);
    } catch (const core::Failure& f) {
        err << f.text() << Qt::endl;
        return 1;
    }
    return 0;
}
