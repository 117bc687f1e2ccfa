#pragma once
// The launcher's writes, each run in the save of its user action: the password of a user
// (an old scrambled value replaced by its hash at login, a new password chosen) and the name
// of a domain.
#include <QString>

namespace db
{
class Save;
}

namespace startdesk
{

// Replaces the stored value `ancien` of the user by `hash`, the user locked first (the
// profiles database's lock order). False when the stored value is no longer `ancien`
// (another workstation changed it meanwhile) or the user is gone: nothing is written.
bool remplaceMotPasseStocke(
    db::Save& save, int utilisateurId, const QString& ancien, const QString& hash);

// Stores `hash` as the password of `login`, the user `utilisateurId` locked first. A user
// gone, or a login that names no user, throws core::Failure with `echec`.
void changeMotPasse(db::Save& save, int utilisateurId, const QString& login, const QString& hash,
    const QString& echec);

// Gives the domain its new name, the domain locked first (ProfilesLocks): a rename of it on
// another workstation is waited for, and the last one stays.
void renommeDomaine(db::Save& save, int domaineId, const QString& nom);

} // namespace startdesk
