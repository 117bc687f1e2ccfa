// The launch tokens' rows in the profiles database (JETON_LANCEMENT): recorded by the
// launcher in a save of their own, consumed in the save of the module's identification.
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "rights/toolbox/LaunchToken.h"

namespace rights
{

// Only the hash goes into the table; the clear token exists nowhere but in the value returned, so
// it cannot be read back later.
QString recordLaunchToken(db::Save& save, int utilisateurId, int etabId)
{
    const QString token = newLaunchToken();
    db::Query purge(save.transaction(),
        QStringLiteral("DELETE FROM JETON_LANCEMENT WHERE EXPIRATION < CURRENT_TIMESTAMP"));
    purge.execute();
    db::Query insert(save.transaction(),
        QStringLiteral("INSERT INTO JETON_LANCEMENT (EMPREINTE, UTILISATEUR_ID, ETAB_ID, "
                       "EXPIRATION) VALUES (:EMPREINTE, :UTILISATEUR_ID, :ETAB_ID, "
                       "DATEADD(:DUREE SECOND TO CURRENT_TIMESTAMP))"));
    // With a lifetime of 120 seconds, a token recorded at 10:00:00 is live until just before
    // 10:02:00, by the database's clock both here and when it is consumed.
    insert.setParams({ { QStringLiteral("EMPREINTE"), launchTokenHash(token) },
        { QStringLiteral("UTILISATEUR_ID"), utilisateurId }, { QStringLiteral("ETAB_ID"), etabId },
        { QStringLiteral("DUREE"), kLaunchTokenLifetime } });
    insert.execute();
    return token;
}

QString issueLaunchToken(db::Database& profiles, int utilisateurId, int etabId)
{
    QString token;
    // If the save runs again, `token` is overwritten and so matches the row of the last run.
    db::runRecovering(
        { &profiles },
        [&](db::Save& save) { token = recordLaunchToken(save, utilisateurId, etabId); },
        QStringLiteral("IBTrnJeton"));
    return token;
}

bool consumeLaunchToken(db::Transaction& t, const QString& token, int utilisateurId, int etabId)
{
    if (token.isEmpty())
        return false;
    // One statement finds, deletes and reads the row, so two starts with the same token cannot
    // both obtain it. An expired row is deleted too, and reported by a 0.
    db::Query consume(t,
        QStringLiteral("DELETE FROM JETON_LANCEMENT WHERE EMPREINTE = :EMPREINTE "
                       "RETURNING UTILISATEUR_ID, ETAB_ID, "
                       "CASE WHEN EXPIRATION > CURRENT_TIMESTAMP THEN 1 ELSE 0 END"));
    consume.setParam(QStringLiteral("EMPREINTE"), launchTokenHash(token));
    consume.execute();
    // An unknown or already used token deletes nothing, and there are no fields to read.
    if (consume.rowsAffected() != 1)
        return false;
    // Compared after the deletion: a token presented for the wrong user or establishment is spent
    // all the same.
    return consume.field(0).toInt() == utilisateurId && consume.field(1).toInt() == etabId
        && consume.field(2).toInt() == 1;
}

} // namespace rights
