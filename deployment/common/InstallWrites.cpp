/*
 * Makes two single-statement updates, each run through runAlone on the database it is given, with
 * its values bound as parameters.
 */
#include "deployment/common/InstallWrites.h"

#include "deployment/common/ServerTools.h"

namespace deploy
{

void deactivateRegisteredBase(db::Database& safekeep, const QString& path)
{
    // With UPPER on both sides, /Data/a matches a path registered as /data/A.
    runAlone(safekeep,
        QStringLiteral("UPDATE BASES SET ACTIF = 'N' WHERE UPPER(CHEMIN) = UPPER(:C)"),
        { { QStringLiteral("C"), path } });
}

void storeLauncherPassword(db::Database& profiles, const QString& hash)
{
    runAlone(profiles,
        QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :hash WHERE LOGIN = :login"),
        { { QStringLiteral("hash"), hash },
            { QStringLiteral("login"), QStringLiteral("TORVEL") } });
}

} // namespace deploy
