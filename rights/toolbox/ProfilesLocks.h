#pragma once
#include <QString>

#include <optional>

#include "platform/db/LockOrder.h"

namespace db
{
class Database;
class Save;
} // namespace db

namespace rights
{

// The stages of the profiles database's lock order, each by increasing key: the
// establishment (ETAB) by ETAB_ID, the users (UTILISATEUR) by UTILISATEUR_ID, the profiles
// (PROFIL) by PROFIL_ID, the domains (DOMAINE) by DOMAINE_ID. A save that attaches rows to
// one of them (a link of a user to an establishment, a profile held by a user, a right or a
// domain of a profile) locks it first, a deletion locks what it deletes and a rename what it
// renames: whichever comes second finds the other's work done, never a row half gone.
enum class ProfilesLockStage { Establishment, User, Profile, Domain };

class ProfilesLockOrder final : public db::StagedLockOrder<ProfilesLockStage>
{
public:
    // The profiles database's lock order of `save`. Throws std::logic_error for a save
    // already committed.
    static ProfilesLockOrder& of(db::Save& save)
    {
        return db::LockOrder::of<ProfilesLockOrder>(save);
    }
};

// A user as locked: what the users window shows of it and its password hash.
struct LockedUser {
    QString nom;
    QString prenom;
    QString login;
    QString motDePasse;
};

// Rows of the profiles database read WITH LOCK in a save, through the save's
// ProfilesLockOrder (a row asked out of its order is a std::logic_error). Another
// workstation's save that wants the same row waits for this one to end (up to the lock
// timeout), then fails with a conflict (db::Error::isLockConflict()). A row that does not
// exist gives nothing. Failures are db::Error.
class ProfilesLocks
{
public:
    // Locks in the save's transaction on `profiles` (the save's first database by default).
    explicit ProfilesLocks(db::Save& save);
    ProfilesLocks(db::Save& save, db::Database& profiles);

    bool etablissement(qint64 etabId);
    std::optional<LockedUser> utilisateur(qint64 utilisateurId);
    // The profile's name.
    std::optional<QString> profil(qint64 profilId);
    // The domain's name.
    std::optional<QString> domaine(qint64 domaineId);

private:
    db::Save& save_;
    db::Database& profiles_;
    ProfilesLockOrder& order_;
};

} // namespace rights
