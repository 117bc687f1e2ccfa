// torvel-demo-kit KIT STOCK SAFEKEEP [PROFILES]: the demo's single-user kit, made in the
// folder KIT from the stock and safekeep database files (and the profiles database, which its
// session then registers the establishment in); its script runs the appgate installed beside
// setupdesk.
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
    if (args.size() != 3 && args.size() != 4) {
        err << "usage: torvel-demo-kit KIT STOCK SAFEKEEP [PROFILES] | --machine PREFIX [CODE]"
            << Qt::endl;
        return 2;
    }
    deploy::KitSource source;
    source.stockDatabase = args[1];
    source.safekeepDatabase = args[2];
    source.profilesDatabase = args.value(3);
    // Each kit its own password, never one written in the sources.
    source.kitPassword.clear();
    const QString alphabet
        = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    for (int i = 0; i < 16; ++i)
        source.kitPassword
            += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    try {
        deploy::makeKit(args[0], source);
    } catch (const core::Failure& f) {
        err << f.text() << Qt::endl;
        return 1;
    }
    return 0;
}
