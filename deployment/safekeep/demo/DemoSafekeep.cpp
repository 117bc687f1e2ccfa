/*
 * Prepares a demonstration site: it declares the drives, writes a parameter file, sets up the
 * expert mode's secret and registers two databases in safekeep. The order matters, because the
 * parameter file's location depends on the drive settings, and the safekeep path is checked before
 * anything is registered.
 */
#include "deployment/safekeep/demo/DemoSafekeep.h"

#include <QDir>
#include <QRandomGenerator>

#include "deployment/common/ParamInstall.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"

namespace safekeep
{

void makeDemoInstallation(const QString& dataFolder, const QString& safekeepDatabase,
    const QString& profilesDatabase, const QString& stockDatabase, const QString& uaj,
    const QString& answerTool)
{
    const QString drives = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives");
    sys::Settings::setValue(drives, QStringLiteral("D"), dataFolder);
    sys::Settings::setValue(drives, QStringLiteral("C"), dataFolder);
    // "Local" names D, so in network mode parameterSets() skips D and can reach the same folder
    // through C.
    sys::Settings::setValue(deploy::SetupKey, QStringLiteral("Local"), QStringLiteral("D:"));

    deploy::ParamInstall p;
    p.platform = QStringLiteral("LINUX");
    p.establishments = { uaj };
    p.addGroup(QStringLiteral("GESTION"), QStringLiteral("D:"));
    p.save(deploy::ParamInstall::fileOnDrive(QStringLiteral("D:")));
    // Read back from disk so that the check below works on the set a later start will load.
    p.load(p.file);
    // Both paths are cleaned first, so "data//x" and "data/x" count as equal. On a mismatch the
    // settings and the parameter file are already written, but no base is registered.
    if (QDir::cleanPath(p.safekeepDatabase()) != QDir::cleanPath(safekeepDatabase))
        throw core::Failure(
            QStringLiteral("La base SAFEKEEP doit être %1").arg(p.safekeepDatabase()));

    // The expert mode's secret of the demo site, drawn once into the user's secrets file:
    // the demo's answer tool (this program, or pelgar_mdp) reads it there.
    if (!sys::Settings::storedValue(sys::keys::Database, sys::keys::CipherSecret).isValid()) {
        QString secret;
        // bounded(26) gives 0 to 25, hence 24 letters from a to z. A secret already stored is
        // kept, so running the demo again does not change it.
        for (int i = 0; i < 24; ++i)
            secret += QChar(u'a' + QRandomGenerator::system()->bounded(26));
        sys::Settings::setValue(sys::keys::Database, sys::keys::CipherSecret, secret);
    }
    if (!answerTool.isEmpty())
        sys::Settings::setValue(deploy::AnswerToolKey, QStringLiteral("Path"), answerTool);

    SafekeepDb sk;
    sk.connect(safekeepDatabase);
    sk.registerBase(QStringLiteral("GESTION"), QStringLiteral("Gestion"), QStringLiteral("GAL"),
        QStringLiteral("Stock alimentaire"), QString(), false, stockDatabase, uaj);
    sk.registerBase(QStringLiteral("GESTION"), QStringLiteral("Gestion"), QStringLiteral("TORVEL"),
        QStringLiteral("Profils et droits"), QString(), false, profilesDatabase, QString());
}

} // namespace safekeep
