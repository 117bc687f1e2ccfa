#include "rights/startdesk/UOutils.h"

#include <exception>

#include "platform/forms/Messages.h"
#include "rights/startdesk/Globale.h"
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

// Replaces an old scrambled value by the hash of the password; false when someone else
// changed the stored value meanwhile.
bool upgrade(TDm_Chargement& dm, const Stored& s, const QString& password, QString* hash)
{
    *hash = rights::hashPassword(password);
    db::Query& q = dm.IBQryMajMotPasse;
    q.setParams({ { QStringLiteral("PASSWD"), *hash }, { QStringLiteral("PUTILISATEUR_ID"), s.id },
        { QStringLiteral("ANCIEN"), s.value } });
    q.execute();
    const bool done = q.rowsAffected() == 1;
    q.transaction().commit();
    return done;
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
            if (!rights::isPasswordHash(stored) && !upgrade(dm, s, password, &stored))
                continue;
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
            }
        }
        forms::error(QStringLiteral("Impossible de vérifier le mot de passe de l'utilisateur."));
        return false;
    }
}

} // namespace startdesk
