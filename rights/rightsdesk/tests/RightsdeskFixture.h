/*
 * Prepares a fresh profiles database for each test and opens a data module on it. SetUp runs the
 * base fixture first, then adds three establishments with their installations, the rights of user
 * 1, the globals and last the connection; TearDown closes that connection before the base fixture
 * cleans up. The helpers write rows with plain SQL rather than through the save functions, so a
 * test can set up states without depending on the code it checks.
 */
#pragma once
// A profiles database for rightsdesk: two establishments with the profiles domain and the
// food domain installed, TORVEL attached to the first with ADMINISTRATEUR, the data module
// connected, and the globals of a run for the first establishment.
#include <QMessageBox>

#include "platform/forms/testing/ModalScript.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/tests/ProfilesFixture.h"
#include "rights/toolbox/PasswordHash.h"

namespace rightsdesk_testing
{

class RightsdeskFixture : public rights_testing::ProfilesFixture
{
protected:
    void SetUp() override
    {
        ProfilesFixture::SetUp();
        // The ids come from the database and are kept in members, because the tests need them as
        // parameters.
        etabA = int(addEtab(QStringLiteral("0440001A")));
        etabB = int(addEtab(QStringLiteral("0440002B")));
        etabC = int(addEtab(QStringLiteral("0440003C")));
        // All three establishments get domain 1, whose database is the test's own file, and domain
        // 2, whose path is only text in a row here.
        for (int etab : { etabA, etabB, etabC }) {
            addInstallation(etab, 1, path, QStringLiteral("/opt/torvel/bin/rightsdesk"),
                QStringLiteral("V1.0"));
            addInstallation(etab, 2, QStringLiteral("/srv/gal.fdb"),
                QStringLiteral("/opt/torvel/bin/stock"), QStringLiteral("V5.0"));
        }
        // User 1 is linked to etabA alone, and the globals below describe that same user in that
        // same establishment; the two have to change together.
        exec(QStringLiteral("INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) VALUES (:E, 1)"),
            { { "E", etabA } });
        exec(QStringLiteral(
                 "INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES (1, 1, :E)"),
            { { "E", etabA } });
        // The globals outlive a test, so they are reset before this run's values are set.
        rightsdesk::globale::reset();
        rightsdesk::globale::gLogin = QStringLiteral("TORVEL");
        rightsdesk::globale::gEtabId = etabA;
        rightsdesk::globale::gCodeDomaine = QStringLiteral("PRO");
        rightsdesk::globale::gUtilisateurId = 1;
        rightsdesk::globale::gCheminProfils = path;
        dm.IBDtbTorvel.attach(path, db::Credentials::suite());
    }

    void TearDown() override
    {
        // A test may have closed the connection itself, so it is detached only if still open.
        if (dm.IBDtbTorvel.connected())
            dm.IBDtbTorvel.detach();
        ProfilesFixture::TearDown();
    }

    // A user with a password, attached to the establishments given.
    int addUser(const QString& nom, const QString& prenom, const QString& login,
        std::initializer_list<int> etabs, const QString& password = QStringLiteral("SECRET"))
    {
        // RETURNING hands back the generated id. The password goes in as a hash, as the login code
        // expects; tests that pass none can check against "SECRET".
        const int id = int(exec(QStringLiteral("INSERT INTO UTILISATEUR (NOM, PRENOM, LOGIN, "
                                               "MOT_DE_PASSE) VALUES (:N, :P, :L, :M) "
                                               "RETURNING UTILISATEUR_ID"),
            { { "N", nom }, { "P", prenom }, { "L", login },
                { "M", rights::hashPassword(password) } })
                               .toInt64());
        for (int etab : etabs)
            exec(QStringLiteral("INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) VALUES (:E, :U)"),
                { { "E", etab }, { "U", id } });
        return id;
    }

    // The name is stored exactly as given, without the upper case that creeProfil applies. An
    // empty list makes a profile with no domain.
    int addProfil(const QString& nom, std::initializer_list<int> domaines)
    {
        const int id = int(exec(
            QStringLiteral("INSERT INTO PROFIL (NOM_PROFIL) VALUES (:N) RETURNING PROFIL_ID"),
            { { "N", nom } }).toInt64());
        for (int d : domaines)
            exec(QStringLiteral(
                     "INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, :D)"),
                { { "P", id }, { "D", d } });
        return id;
    }

    // Does not look whether the user is linked to the establishment, so a test can leave a profile
    // held where there is no link.
    void hold(int user, int profil, int etab)
    {
        exec(QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES "
                            "(:P, :U, :E)"),
            { { "P", profil }, { "U", user }, { "E", etab } });
    }

    int count(const QString& sql, const rights_testing::Params& params = {})
    {
        return int(scalar(sql, params).toInt64());
    }

    // The text of a message code.
    QString texte(const QString& code) { return dm.texte(code); }

    // Zero until SetUp has filled them in.
    int etabA = 0;
    int etabB = 0;
    int etabC = 0;
    rightsdesk::TDm_Main dm;
};

} // namespace rightsdesk_testing
