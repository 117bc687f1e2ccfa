#include "rights/startdesk/UOutils.h"

#include <exception>

#include "platform/db/Save.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Saves.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/StartdeskWrites.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/toolbox/PasswordHash.h"

namespace startdesk
{
namespace
{

struct Stored {
    bool found = false;
    int id = 0;
    QString value;
    QString login; // as stored
};

// The user of the login whatever its case; the one stored exactly so first.
Stored read(TDm_Chargement& dm, const QString& login)
{
    db::Query& q = dm.IBQryVerificationPasse;
    q.close();
    q.setParam(QStringLiteral("LOGIN"), login.toUpper());
    q.open();
    Stored s;
    for (; !q.eof(); q.next()) {
        const QString stored = q.field(QStringLiteral("LOGIN")).toString();
        if (s.found && stored != login)
            continue;
        s.found = true;
        s.id = q.field(QStringLiteral("UTILISATEUR_ID")).toInt();
        s.value = q.field(QStringLiteral("MOT_DE_PASSE")).toString();
        s.login = stored;
        if (stored == login)
            break;
    }
    q.close();
    return s;
}

const QString kVerificationImpossible
    = QStringLiteral("Impossible de vérifier le mot de passe de l'utilisateur.");

// What became of an old scrambled value that the hash of the password was to replace.
struct Remplacement {
    enum { Fait, ChangeAilleurs, Echec } issue = Echec;
    QString hash = {}; // stored when done
};

// Replaces an old scrambled value by the hash of the password, in a save of its own.
Remplacement remplace(TDm_Chargement& dm, const Stored& s, const QString& password)
{
    // Hashed before the save, which holds its locks only while it writes.
    Remplacement r { Remplacement::ChangeAilleurs, rights::hashPassword(password) };
    const forms::SaveOutcome outcome = forms::runSave(
        { &dm.IBDtbTorvel },
        [&](db::Save& save) {
            if (remplaceMotPasseStocke(save, s.id, s.value, r.hash))
                r.issue = Remplacement::Fait;
        },
        [](const std::exception&) { forms::error(kVerificationImpossible); });
    if (outcome != forms::SaveOutcome::Saved)
        r.issue = Remplacement::Echec;
    return r;
}

} // namespace

bool VerifieMotPasse(TDm_Chargement& dm, const QString& login, const QString& password)
{
    try {
        dm.ouvre();
        // A second reading when another workstation replaced the value meanwhile.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Stored s = read(dm, login);
            if (!s.found || !rights::passwordMatches(s.value, password))
                return false;
            QString stored = s.value;
            if (!rights::isPasswordHash(stored)) {
                const Remplacement r = remplace(dm, s, password);
                if (r.issue == Remplacement::Echec)
                    return false; // said
                // Another workstation changed the value meanwhile: read again.
                if (r.issue == Remplacement::ChangeAilleurs)
                    continue;
                stored = r.hash;
            }
            gMotPasseCode = stored;
            gUtilisateurId = s.id;
            // The statements that follow name the user by its login as stored.
            gLogin = s.login;
            return true;
        }
        return false;
    } catch (const std::exception&) {
        if (dm.IBTrnChangePasse.active()) {
            try {
                dm.IBTrnChangePasse.rollback();
            } catch (const std::exception&) {
                // The failure is told just below; the transaction ends with its connection.
            }
        }
        forms::error(kVerificationImpossible);
        return false;
    }
}

} // namespace startdesk
