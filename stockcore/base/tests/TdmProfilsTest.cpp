/*
 * Checks the data module of the profiles database: finding and opening the database named in the
 * settings, then reading the installation, access rights, identity and display options. Much of
 * the data passes through the globale variables. The fixture sets user, establishment and domain
 * there, the module's calls read them, and the results are written back to the same place. A
 * database, table or rights query that cannot be read shows a message box and throws EndOfRun,
 * whereas an installation row or academy that is not found lets the program go on.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Help.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

using stock::TdmProfils;

namespace
{

// Expected both when the settings key is gone and when the path in it is empty. The comparison is
// exact, line breaks included.
const QString kRegistryMissing
    = QStringLiteral("L'installation de l'application TORVEL est incomplète.\r\n"
                     "La référence de la base PROFILS est incorrecte.\r\n"
                     "Veuillez contacter votre B.O.M.U.");

// Gives each test its own copy of the profiles database with a known set of rows. It creates no
// module, because several tests first change a setting or a global that the module reads.
class ProfilesModuleTest : public ::testing::Test
{
protected:
    // The setting has to name the copy before a test creates TdmProfils, whose constructor
    // connects to the path found there.
    void SetUp() override
    {
        name = dbs.copy(QStringLiteral("profiles"));
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, name);
        // A connection apart from the module's, which does not exist yet at this point.
        auto d = testing_db::attached(name);
        // User 2 thus holds profiles 2 and 3 in establishment 10 and profile 4 in establishment
        // 11. Menu 7 is reachable in 10 by two ways, menu 8 in 11 by one; the access rights test
        // relies on this split.
        testing_db::exec(*d,
            {
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE, LIBELLE, "
                               "ADRESSE, CODEPOSTAL, VILLE, "
                               "TELEPHONE, COMPTABLE, TORDONNATEUR) VALUES (10, '0440001A', 17, "
                               "'LYC', 'Lycée Clemenceau', "
                               "'1 rue Général Leclerc', 44000, 'NANTES', '02 40 00 00 01', 'M. "
                               "Durand', 'Proviseur')"),
                // An establishment whose academy has no row.
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, LIBELLE) VALUES (11, "
                               "'0440002B', 99, 'Collège Sans "
                               "Académie')"),
                QStringLiteral(
                    "INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, FIC_AIDE, "
                    "VERSION) VALUES "
                    "(10, 2, '/srv/torvel/gal_0440001A.fdb', 'C:\\Torvel\\Stock\\stock.exe', "
                    "'/opt/torvel/aide/torvel.html', '5.0.1')"),
                QStringLiteral(
                    "INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, MOT_DE_PASSE) "
                    "VALUES (2, 'DUPONT', 'JEANNE', 'JDUPONT', 'x')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (2, 'CUISINE')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (3, 'MAGASIN')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (4, 'ECONOME')"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES "
                               "(2, 2, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES "
                               "(3, 2, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES "
                               "(4, 2, 11)"),
                // mitGStock: allowed by both profiles of the establishment.
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (2, 7)"),
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (3, 7)"),
                // mitGAchats: allowed only by the profile held in the other establishment.
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (4, 8)"),
            });

        // Globals outlive a test, and the tests below change the establishment, the UAJ and the
        // domain number, so the values are set again each time.
        globale::gCodeDomaine = QStringLiteral("GAL");
        globale::gEtabId = 10;
        globale::gUtilisateurId = 2;
        globale::gUAJ = QStringLiteral("0440001A");
        globale::gDomaineId = 2;
    }

    // Declared first and therefore destroyed last, after the script. A module is local to a test
    // body and is gone before the database copies are.
    testing_db::TestDatabases dbs;
    QString name;
    forms::ModalScript script;
};

TEST_F(ProfilesModuleTest, ConnectsToTheDatabaseThatTheSettingsName)
{
    TdmProfils dm;
    EXPECT_TRUE(dm.PROFILSDatabase.connected());
    // The constructor also publishes the path it used, for the rest of the program to read.
    EXPECT_EQ(globale::gCheminProfils, name);
    EXPECT_TRUE(script.boxes().empty());
}

// Two kinds of incomplete settings, the key removed and the path left empty, have to end in the
// same way.
TEST_F(ProfilesModuleTest, AMissingOrEmptyProfilesPathEndsTheRun)
{
    for (const bool present : { false, true }) {
        // A script for each turn, so that each check counts the box of its own turn only.
        forms::ModalScript local;
        local.answer(QMessageBox::Ok);
        if (present)
            sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, QString());
        else
            sys::Settings::removeKey(sys::keys::Pelgar);
        EXPECT_THROW(TdmProfils dm, stock::EndOfRun);
        ASSERT_EQ(local.boxes().size(), 1u);
        EXPECT_EQ(local.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(local.boxes()[0].text, kRegistryMissing);
        // An earlier test in the same run may have left a path here, so the refused module must
        // not leave the old value standing.
        EXPECT_TRUE(globale::gCheminProfils.isEmpty());
    }
}

TEST_F(ProfilesModuleTest, AProfilesDatabaseThatCannotBeOpenedEndsTheRun)
{
    script.answer(QMessageBox::Ok);
    // Only names a file in the test folder without creating it, so the path is well formed but
    // leads to nothing.
    const QString missing = dbs.nameOf(QStringLiteral("absente.fdb"));
    sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, missing);
    EXPECT_THROW(TdmProfils dm, stock::EndOfRun);
    // The box gives the path and then the reason, unlike the case of incomplete settings, which
    // has a fixed text without a path.
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Installation de TORVEL incomplète.\r\n"
                                     "Impossible de se connecter à la base de données:\r\n")
            + missing + QStringLiteral("\r\nLe fichier de la base de données est introuvable.") });
}

TEST_F(ProfilesModuleTest, ReadsTheInstallationRowOfTheEstablishmentAndDomain)
{
    // Cleared so that the 2 expected further down can only come from the call; the domain is then
    // known by its code GAL alone.
    globale::gDomaineId = 0;
    TdmProfils dm;
    dm.LitInstallation();
    EXPECT_EQ(globale::gVersion, QStringLiteral("5.0.1"));
    EXPECT_EQ(globale::gCheminBase, QStringLiteral("/srv/torvel/gal_0440001A.fdb"));
    EXPECT_EQ(globale::gNomDomaine, QStringLiteral("Gestion Alimentaire"));
    EXPECT_EQ(globale::gDomaineId, 2);
    // Made from the folder of FIC_EXE and the domain code in lower case: C:\Torvel\Stock\stock.exe
    // and GAL give C:\Torvel\Stock\gal.bmp.
    EXPECT_EQ(globale::gImageDomaine, QStringLiteral("C:\\Torvel\\Stock\\gal.bmp"));
    EXPECT_EQ(globale::gFicAide, QStringLiteral("/opt/torvel/aide/torvel.html"));
    // The help path has to reach the help system as well as the global, or the two would disagree
    // about the file to open.
    EXPECT_EQ(sys::Help::file(), QStringLiteral("/opt/torvel/aide/torvel.html"));
    EXPECT_FALSE(globale::gIconeDomaine.isNull());
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_TRUE(script.boxes().empty());
}

// No row is an accepted state: the call returns normally, shows no box and empties the values
// instead of keeping old ones.
TEST_F(ProfilesModuleTest, WithoutAnInstallationRowTheValuesAreEmpty)
{
    // The fixture gives establishment 11 no INSTALLATION row.
    globale::gEtabId = 11;
    // A leftover value, to show that the call clears the path and does not merely leave it unset.
    globale::gCheminBase = QStringLiteral("ancienne valeur");
    TdmProfils dm;
    dm.LitInstallation();
    EXPECT_TRUE(globale::gCheminBase.isEmpty());
    EXPECT_TRUE(globale::gVersion.isEmpty());
    // The fixture had set this to 2, so the 0 was written by the call.
    EXPECT_EQ(globale::gDomaineId, 0);
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(ProfilesModuleTest, AnUnreadableInstallationTableEndsTheRun)
{
    script.answer(QMessageBox::Ok);
    // Created while the table still exists, so that the failure belongs to LitInstallation() and
    // not to the constructor.
    TdmProfils dm;
    testing_db::exec(*testing_db::attached(name), { QStringLiteral("DROP TABLE INSTALLATION") });
    // A table that cannot be read ends the run, whereas a table without the wanted row only
    // empties the values.
    EXPECT_THROW(dm.LitInstallation(), stock::EndOfRun);
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral(
            "Problème de lecture de la table INSTALLATION\r\nVeuillez contacter votre B.O.M.U.") });
}

// Needs neither database nor settings, since the path is computed from the two texts passed in.
TEST(DomainPicture, LiesBesideTheProgramFile)
{
    // The folder of the program is kept with its own kind of separator, and the code is put in
    // lower case before .bmp. GS2 and GSX share gsa.bmp. A program name without a folder gives a
    // bare file name. A code containing a path separator gives an empty text, so the picture
    // cannot lie outside the program's folder.
    const struct {
        const char* exe;
        const char* code;
        const char* picture;
    } cases[] = {
        { "C:\\Torvel\\stock.exe", "GAL", "C:\\Torvel\\gal.bmp" },
        { "/opt/torvel/bin/stock", "GAL", "/opt/torvel/bin/gal.bmp" },
        { "C:\\Torvel\\stock.exe", "GS2", "C:\\Torvel\\gsa.bmp" },
        { "C:\\Torvel\\stock.exe", "GSX", "C:\\Torvel\\gsa.bmp" },
        { "C:\\Torvel\\stock.exe", "PRO", "C:\\Torvel\\pro.bmp" },
        { "stock.exe", "GAL", "gal.bmp" },
        { "/opt/torvel/bin/stock", "../x", "" },
        { "/opt/torvel/bin/stock", "a/b", "" },
    };
    // The program path and the code are added to the message, because one loop covers all the
    // rows.
    for (const auto& c : cases)
        EXPECT_EQ(stock::imageDomaine(QString::fromLatin1(c.exe), QString::fromLatin1(c.code)),
            QString::fromLatin1(c.picture))
            << c.exe << " " << c.code;
}

// One profile that allows the item is enough, but only profiles held in the current establishment
// count.
TEST_F(ProfilesModuleTest, AMenuItemIsAllowedByAnyProfileOfTheUserInTheEstablishment)
{
    TdmProfils dm;
    EXPECT_TRUE(dm.DroitAcces(QStringLiteral("mitGStock"))); // two profiles allow it
    EXPECT_FALSE(
        dm.DroitAcces(QStringLiteral("mitGAchats"))); // allowed in another establishment only
    EXPECT_FALSE(dm.DroitAcces(QStringLiteral("mitVoir"))); // allowed by none
    // The same module is asked again, so the establishment has to be read at each call and not
    // remembered from creation. Both answers turn around.
    globale::gEtabId = 11;
    EXPECT_TRUE(dm.DroitAcces(QStringLiteral("mitGAchats")));
    EXPECT_FALSE(dm.DroitAcces(QStringLiteral("mitGStock")));
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(ProfilesModuleTest, ARightsQueryThatFailsEndsTheRun)
{
    script.answer(QMessageBox::Ok);
    TdmProfils dm;
    // Dropped after the module has connected, so that only the rights query can fail.
    testing_db::exec(*testing_db::attached(name), { QStringLiteral("DROP TABLE DETAIL_PROFIL") });
    // A failed query must not pass for a refusal: returning false would look like a user without
    // the right.
    EXPECT_THROW(dm.DroitAcces(QStringLiteral("mitGStock")), stock::EndOfRun);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text, QStringLiteral("Problème de recherche des droits d'accés"));
}

TEST_F(ProfilesModuleTest, ReadsTheIdentityOfTheEstablishmentWithItsAcademy)
{
    TdmProfils dm;
    // The establishment is found by globale::gUAJ, which the fixture sets to 0440001A.
    ASSERT_TRUE(dm.LitIdentite());
    EXPECT_EQ(globale::gLibelleEtab, QStringLiteral("Lycée Clemenceau"));
    EXPECT_EQ(globale::gAdresse, QStringLiteral("1 rue Général Leclerc"));
    // A number in the global, as in the inserted row, and not a text.
    EXPECT_EQ(globale::gCodePostal, 44000);
    EXPECT_EQ(globale::gVille, QStringLiteral("NANTES"));
    EXPECT_EQ(globale::gTelephone, QStringLiteral("02 40 00 00 01"));
    EXPECT_EQ(globale::gAcaCode, 17);
    // Comes from the academy row for code 17, not from VILLE, which is written NANTES in capitals.
    EXPECT_EQ(globale::gLibelleAcademie, QStringLiteral("Nantes"));
    EXPECT_EQ(globale::gSigCode, QStringLiteral("LYC"));
    EXPECT_EQ(globale::gComptable, QStringLiteral("M. Durand"));
    EXPECT_EQ(globale::gTitreOrdonnateur, QStringLiteral("Proviseur"));
    EXPECT_TRUE(script.boxes().empty());
}

// Reads a complete establishment first and then one whose academy is missing, to see that the
// failed read does not overwrite anything with half a result.
TEST_F(ProfilesModuleTest, AnEstablishmentWithoutItsAcademyLeavesTheIdentityAsItWas)
{
    script.answer(QMessageBox::Ok);
    TdmProfils dm;
    ASSERT_TRUE(dm.LitIdentite());
    globale::gUAJ = QStringLiteral("0440002B");
    // Code 99 leads to no academy, so the whole read counts as failed although the ETAB row itself
    // exists.
    EXPECT_FALSE(dm.LitIdentite());
    // Still the label from the first read, not "Collège Sans Académie".
    EXPECT_EQ(globale::gLibelleEtab, QStringLiteral("Lycée Clemenceau"));
    ASSERT_EQ(script.boxes().size(), 1u);
    // A plain box without the critical icon: here the caller gets false and the run goes on.
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(
        script.boxes()[0].text, QStringLiteral("problème dans la table ETAB de la base PROFILS"));
}

TEST_F(ProfilesModuleTest, TheEstablishmentDialogsEditsAndTheDisplayOptionsAreWrittenInASave)
{
    TdmProfils dm;
    // The parameter has to be set before opening, as it selects the single ETAB row to edit.
    dm.IBDSEtabProfils.setParam(QStringLiteral("UAJ"), QStringLiteral("0440001A"));
    dm.IBDSEtabProfils.open();
    ASSERT_EQ(dm.IBDSEtabProfils.recordCount(), 1);
    dm.IBDSEtabProfils.edit();
    dm.IBDSEtabProfils.setValue(QStringLiteral("VILLE"), QStringLiteral("SAINT-NAZAIRE"));
    dm.IBDSEtabProfils.post();
    // The display options are written by an update, which needs an existing row for user 2 to
    // change.
    testing_db::exec(dm.PROFILSDatabase,
        { QStringLiteral("INSERT INTO PARAM_AFFICH VALUES (2, 'O', 'O', 'H')") });
    {
        // The held dataset edit and the direct statement share one Save, so both become visible
        // with the same commit.
        db::Save save(dm.PROFILSDatabase);
        dm.IBDSEtabProfils.applyUpdates(save);
        const db::WriteStatement::Params options { { QStringLiteral("P_BARRE_OUTILS"), "N" },
            { QStringLiteral("P_BARRE_ETAT"), "O" }, { QStringLiteral("P_MOSAIQUE"), "V" },
            { QStringLiteral("P_UTILISATEUR_ID"), 2 } };
        // The result is the number of rows changed.
        EXPECT_EQ(dm.IBQryMajParam_Affich.execute(save, options), 1);
        // A user without a row: nothing changes.
        auto noRow = options;
        // Relies on P_UTILISATEUR_ID being the last entry of the list; an option added after it
        // would be overwritten in its place.
        noRow.back().second = 1;
        EXPECT_EQ(dm.IBQryMajParam_Affich.execute(save, noRow), 0);
        save.commit();
    }
    EXPECT_EQ(testing_db::scalar(dm.PROFILSDatabase,
                  QStringLiteral("SELECT VILLE FROM ETAB WHERE UAJ = '0440001A'"))
                  .toString(),
        QStringLiteral("SAINT-NAZAIRE"));
    EXPECT_EQ(
        testing_db::scalar(dm.PROFILSDatabase, QStringLiteral("SELECT MOSAIQUE FROM PARAM_AFFICH"))
            .toString(),
        QStringLiteral("V"));
    // Still one row, so the statement for user 1 did not insert a row when it found none to
    // change.
    EXPECT_EQ(
        testing_db::scalar(dm.PROFILSDatabase, QStringLiteral("SELECT COUNT(*) FROM PARAM_AFFICH"))
            .toInt(),
        1);

    dm.IBQrySigleProfils.open();
    dm.IBQryAcaProfils.open();
    // A code that is not in the list must be answered with false, not with an exception.
    EXPECT_FALSE(dm.IBQrySigleProfils.locate(QStringLiteral("SIG_CODE"), QStringLiteral("ZZZ")));
    EXPECT_FALSE(dm.IBQryAcaProfils.locate(QStringLiteral("ACA_CODE"), 0));
    // The fixture inserts no academy, so this number depends on the profiles database that is
    // copied and changes with its contents.
    EXPECT_EQ(dm.IBQryAcaProfils.recordCount(), 35);
}

} // namespace
