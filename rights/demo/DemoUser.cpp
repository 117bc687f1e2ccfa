/*
 * Prepares the rights database for a demonstration: a user who can open the whole GAL menu, and
 * the passwords the site needs. installDemoUser and setAdministratorPassword hash the password
 * first, then do their writing in one save, where a missing row raises core::Failure. The steps
 * for the demo user can be repeated: each looks for its row or matches on its keys before adding
 * anything. Generated passwords share one random draw; only the site's database password is stored
 * by the code that draws it.
 */
#include "rights/demo/DemoUser.h"

#include <QRandomGenerator>

#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/PasswordHash.h"

namespace rights::demo
{
namespace
{

using Params = std::vector<std::pair<QString, db::Value>>;

QString randomPassword(int length)
{
    // I, O, 0 and 1 are left out, as they are easily mistaken for one another. That leaves 32
    // characters, so 8 of them give 32^8, about 1.1 million million passwords.
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString p;
    // bounded() excludes its limit, so the index runs from 0 to 31 and stays inside the alphabet.
    // The system generator takes no seed, so the draw cannot be replayed.
    for (int i = 0; i < length; ++i)
        p += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return p;
}

// Returns the first column of a RETURNING clause, or a null value when the statement returns no
// columns. Callers use it for the id of a new row.
db::Value run(db::Transaction& t, const QString& sql, const Params& params)
{
    db::Query q(t, sql);
    for (const auto& [n, v] : params)
        q.setParam(n, v);
    q.execute();
    return q.fieldCount() > 0 ? q.field(0) : db::Value();
}

// The demo user's rows, each kept when it exists, in the save's transaction `t`.
void writeDemoUser(db::Transaction& t, const QString& uaj, const QString& login,
    const QString& hash, const QString& stockProgram)
{
    const db::Value etab = db::firstValue(
        t, QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE UAJ = :U"), { { "U", uaj } });
    const db::Value gal = db::firstValue(
        t, QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"), {});
    // Both this check and the next come before the first write, so a missing row stops the work
    // with nothing changed.
    if (etab.isNull() || gal.isNull())
        throw core::Failure(QStringLiteral("the demo establishment or the GAL domain is missing"));
    const db::Value installed = db::firstValue(t,
        QStringLiteral(
            "SELECT INSTALLATION_ID FROM INSTALLATION WHERE ETAB_ID = :E AND DOMAINE_ID = :D"),
        { { "E", etab }, { "D", gal } });
    if (installed.isNull())
        throw core::Failure(
            QStringLiteral("the GAL installation of the demo establishment is missing"));
    run(t, QStringLiteral("UPDATE INSTALLATION SET FIC_EXE = :X WHERE INSTALLATION_ID = :I"),
        { { "X", stockProgram }, { "I", installed } });

    // The search and the insertion use the same capitals, so "demo" and "DEMO" lead to one user
    // and not two.
    const QString upper = login.toUpper();
    db::Value user = db::firstValue(t,
        QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = :L"),
        { { "L", upper } });
    // Either way `user` holds an id afterwards, which the rows below need. An existing user keeps
    // its names and only gets the new password.
    if (user.isNull())
        user = run(t,
            QStringLiteral("INSERT INTO UTILISATEUR (NOM, PRENOM, LOGIN, MOT_DE_PASSE) "
                           "VALUES (:N, :P, :L, :M) RETURNING UTILISATEUR_ID"),
            { { "N", QStringLiteral("DEMONSTRATION") }, { "P", QStringLiteral("UTILISATEUR") },
                { "L", upper }, { "M", hash } });
    else
        run(t, QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :M WHERE UTILISATEUR_ID = :U"),
            { { "M", hash }, { "U", user } });

    // The matching columns are the whole row, so a second run finds it and adds no duplicate.
    run(t,
        QStringLiteral("UPDATE OR INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) VALUES (:E, :U) "
                       "MATCHING (ETAB_ID, UTILISATEUR_ID)"),
        { { "E", etab }, { "U", user } });
    // Inserted only when there is none, so display options the user has changed survive another
    // run.
    if (db::firstValue(t, QStringLiteral("SELECT 1 FROM PARAM_AFFICH WHERE UTILISATEUR_ID = :U"),
            { { "U", user } })
            .isNull())
        run(t,
            QStringLiteral(
                "INSERT INTO PARAM_AFFICH (UTILISATEUR_ID, BARRE_OUTILS, BARRE_ETAT, MOSAIQUE) "
                "VALUES (:U, 'O', 'O', 'V')"),
            { { "U", user } });

    db::Value profil
        = db::firstValue(t, QStringLiteral("SELECT PROFIL_ID FROM PROFIL WHERE NOM_PROFIL = :N"),
            { { "N", kDemoProfile } });
    if (profil.isNull())
        profil = run(t,
            QStringLiteral("INSERT INTO PROFIL (NOM_PROFIL) VALUES (:N) RETURNING PROFIL_ID"),
            { { "N", kDemoProfile } });
    run(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, :D) "
            "MATCHING (PROFIL_ID, DOMAINE_ID)"),
        { { "P", profil }, { "D", gal } });
    run(t,
        QStringLiteral("UPDATE OR INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                       "VALUES (:P, :U, :E) "
                       "MATCHING (PROFIL_ID, UTILISATEUR_ID, ETAB_ID)"),
        { { "P", profil }, { "U", user }, { "E", etab } });
    // Adds only the menu items the profile lacks, so a later run also picks up items that have
    // since joined the menu. The cast is needed because Firebird cannot work out the type of a
    // bare parameter in a select list.
    run(t,
        QStringLiteral(
            "INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
            "SELECT CAST(:P AS INTEGER), M.MENU_ID FROM MENU M WHERE M.DOMAINE_ID = :D AND NOT "
            "EXISTS "
            "(SELECT 1 FROM DETAIL_PROFIL DP WHERE DP.PROFIL_ID = :P AND DP.MENU_ID = M.MENU_ID)"),
        { { "P", profil }, { "D", gal } });
}

} // namespace

QString newDemoPassword()
{
    return randomPassword(8);
}

bool ensureSitePassword()
{
    // A stored password is never replaced; false tells the caller that nothing was drawn.
    if (sys::Settings::storedValue(sys::keys::Database, sys::keys::DatabasePassword).isValid())
        return false;
    sys::Settings::setValue(sys::keys::Database, sys::keys::DatabasePassword, randomPassword(24));
    return true;
}

void setAdministratorPassword(db::Database& profiles, const QString& password)
{
    const QString hash = hashPassword(password);
    db::runRecovering({ &profiles }, [&](db::Save& save) {
        const db::Value changed = run(save.transaction(),
            QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :M WHERE LOGIN = 'TORVEL' "
                           "RETURNING UTILISATEUR_ID"),
            { { "M", hash } });
        // An UPDATE that finds no row is not an error in SQL, so the null id is the only sign that
        // the login is missing.
        if (changed.isNull())
            throw core::Failure(QStringLiteral("the administrator login TORVEL is missing"));
    });
}

void installDemoUser(db::Database& profiles, const QString& uaj, const QString& login,
    const QString& password, const QString& stockProgram)
{
    const QString hash = hashPassword(password);
    // All the rows are written in one save, so a failure halfway does not leave a user without
    // rights.
    db::runRecovering({ &profiles },
        [&](db::Save& save) { writeDemoUser(save.transaction(), uaj, login, hash, stockProgram); });
}

} // namespace rights::demo
