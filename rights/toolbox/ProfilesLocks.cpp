/*
 * Locks single rows of the profiles database for the length of a save, and returns what they hold
 * as read under the lock. Each method first announces its stage and key to the save's
 * ProfilesLockOrder, then goes through lockedRow, which selects by key WITH LOCK in the save's
 * transaction. A row that does not exist gives an empty result, or false, rather than an
 * exception.
 */
#include "rights/toolbox/ProfilesLocks.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace rights
{
namespace
{

// `sql` must name its key parameter :K and select by a unique key, since only the first row is
// read.
std::optional<std::vector<db::Value>> lockedRow(
    db::Save& save, db::Database& profiles, const QString& sql, qint64 key)
{
    db::Query q(save.transaction(), profiles, sql, QStringLiteral("ProfilesLocks"));
    q.setParam(QStringLiteral("K"), key);
    q.open();
    if (q.eof())
        return std::nullopt;
    // Copied out before the query closes; the lock belongs to the transaction and outlasts the
    // query.
    std::vector<db::Value> row = q.row();
    q.close();
    return row;
}

} // namespace

// Without a database of its own, works on the one the save's transaction was opened on.
ProfilesLocks::ProfilesLocks(db::Save& save)
    : ProfilesLocks(save, save.transaction().database())
{
}

ProfilesLocks::ProfilesLocks(db::Save& save, db::Database& profiles)
    : save_(save)
    , profiles_(profiles)
    , order_(ProfilesLockOrder::of(save))
{
}

bool ProfilesLocks::etablissement(qint64 etabId)
{
    // Asked before the query, so that the order is checked before a lock is taken or waited for.
    order_.ask(ProfilesLockStage::Establishment, { etabId });
    return lockedRow(save_, profiles_,
        QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE ETAB_ID = :K WITH LOCK"), etabId)
        .has_value();
}

std::optional<LockedUser> ProfilesLocks::utilisateur(qint64 utilisateurId)
{
    order_.ask(ProfilesLockStage::User, { utilisateurId });
    const auto row = lockedRow(save_, profiles_,
        QStringLiteral("SELECT NOM, PRENOM, LOGIN, MOT_DE_PASSE FROM UTILISATEUR "
                       "WHERE UTILISATEUR_ID = :K WITH LOCK"),
        utilisateurId);
    if (!row)
        return std::nullopt;
    // The fields are taken by position: NOM, PRENOM, LOGIN, MOT_DE_PASSE. The SELECT list and
    // LockedUser must keep the same order.
    return LockedUser { row->at(0).toString().trimmed(), row->at(1).toString().trimmed(),
        row->at(2).toString().trimmed(), row->at(3).toString().trimmed() };
}

std::optional<QString> ProfilesLocks::profil(qint64 profilId)
{
    order_.ask(ProfilesLockStage::Profile, { profilId });
    const auto row = lockedRow(save_, profiles_,
        QStringLiteral("SELECT NOM_PROFIL FROM PROFIL WHERE PROFIL_ID = :K WITH LOCK"), profilId);
    if (!row)
        return std::nullopt;
    return row->at(0).toString().trimmed();
}

std::optional<QString> ProfilesLocks::domaine(qint64 domaineId)
{
    order_.ask(ProfilesLockStage::Domain, { domaineId });
    const auto row = lockedRow(save_, profiles_,
        QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE DOMAINE_ID = :K WITH LOCK"),
        domaineId);
    if (!row)
        return std::nullopt;
    return row->at(0).toString();
}

} // namespace rights
