#include "rights/startdesk/StartdeskWrites.h"

#include "platform/core/Failure.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "rights/toolbox/ProfilesLocks.h"

namespace startdesk
{

bool remplaceMotPasseStocke(
    db::Save& save, int utilisateurId, const QString& ancien, const QString& hash)
{
    // The user locked first: a login on another workstation replacing the same value is
    // waited for, and then found done.
    const std::optional<rights::LockedUser> u
        = rights::ProfilesLocks(save).utilisateur(utilisateurId);
    if (!u || u->motDePasse != ancien.trimmed())
        return false;
    db::Query q(save.transaction(),
        QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :PASSWD "
                       "WHERE UTILISATEUR_ID = :PUTILISATEUR_ID AND MOT_DE_PASSE = :ANCIEN"),
        QStringLiteral("IBQryMajMotPasse"));
    q.setParams(
        { { QStringLiteral("PASSWD"), hash }, { QStringLiteral("PUTILISATEUR_ID"), utilisateurId },
            { QStringLiteral("ANCIEN"), ancien } });
    q.execute();
    return q.rowsAffected() == 1;
}

void changeMotPasse(db::Save& save, int utilisateurId, const QString& login, const QString& hash,
    const QString& echec)
{
    // The user locked first: two changes of one password follow each other, the last kept.
    if (!rights::ProfilesLocks(save).utilisateur(utilisateurId))
        throw core::Failure(echec);
    db::Query q(save.transaction(),
        QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :PASSWD WHERE LOGIN = :LOGIN"),
        QStringLiteral("IBQryChangePasse"));
    q.setParams({ { QStringLiteral("PASSWD"), hash }, { QStringLiteral("LOGIN"), login } });
    q.execute();
    if (q.rowsAffected() == 0)
        throw core::Failure(echec);
}

void renommeDomaine(db::Save& save, int domaineId, const QString& nom)
{
    // The domain locked first: two renames of one domain follow each other, the last kept.
    rights::ProfilesLocks(save).domaine(domaineId);
    db::Query q(save.transaction(),
        QStringLiteral(
            "UPDATE DOMAINE SET NOM_DOMAINE = :P_NOM_DOMAINE WHERE DOMAINE_ID = :P_DOMAINE_ID"),
        QStringLiteral("IBQryModifDomaine"));
    q.setParams({ { QStringLiteral("P_NOM_DOMAINE"), nom },
        { QStringLiteral("P_DOMAINE_ID"), domaineId } });
    q.execute();
}

} // namespace startdesk
