#pragma once
// An installation for the start-up tests: a profiles database with an establishment, its
// food installation on a fresh stock database, users, profiles and rights, the settings
// pointing at it, and the launch values of the run in the globals.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include <memory>

#include "platform/core/Clock.h"
#include "platform/db/Save.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/PasswordHash.h"
#include "stock/TfmAccueil.h"
#include "stock/TfmMain.h"
#include "stockcore/base/Globale.h"
#include "stockcore/testing/StockTest.h"

namespace startuptest
{

// Component ids of the MENU rows of the food domain.
enum MenuId {
    mitFichier = 1,
    mitFActivite = 2,
    mitFArticle = 3,
    mitFChangerdatedetravail = 4,
    mitGestion = 6,
    mitGStock = 7,
    mitGAchats = 8,
    mitGDotations = 9,
    mitVoir = 10,
    mitVStock = 11,
    mitVAchat = 12,
    mitVDotations = 13,
    mitParametres = 15,
    mitPPeriodes = 17,
    mitOutils = 26,
    mitOExtractionsKEMBAL = 30,
    mitAffichage = 31,
    mitABarreoutils = 32,
    mitABarreetat = 33,
    mitFenetre = 35,
    mitNCascade = 36,
    mitNMosaique = 37,
    mitNFermer = 38,
    mitNToutfermer = 39,
    mitAide = 40,
    mitAAproposdeTORVEL = 43,
};

// The stock database without its data module: the main window opens its own.
class StartupFixture : public stocktest::StockTest
{
protected:
    void SetUp() override
    {
        core::Clock::setFixed(QDateTime(QDate(2026, 5, 15), QTime(10, 0)));
        profilsName = dbs.copy(QStringLiteral("profiles"));
        copyStock();
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, profilsName);
        motDePasse = rights::hashPassword(QStringLiteral("SECRET"), rights::HashCost::minimum());
        profils = testing_db::attached(profilsName, QStringLiteral("PROFILS"));
        testing_db::exec(*profils,
            {
                QStringLiteral(
                    "INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE, LIBELLE, VILLE) "
                    "VALUES (10, '0440001A', 1, 'LYC', 'Lycée Clemenceau', 'NANTES')"),
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, LIBELLE) "
                               "VALUES (11, '0440002B', 'Collège Voisin')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (2, 'CUISINE')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (3, 'MAGASIN')"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (2, 2, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (3, 2, 10)"),
                // The other user holds a profile in the other establishment only.
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (2, 3, 11)"),
            });
        {
            db::Save save(*profils);
            db::Query installation(save.transaction(),
                QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, "
                               "FIC_AIDE, VERSION) VALUES (10, 2, :BASE, '/opt/torvel/bin/stock', "
                               "'', 'V5.0')"));
            installation.setParam(QStringLiteral("BASE"), stockName);
            installation.execute();
            db::Query users(save.transaction(),
                QStringLiteral("INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, "
                               "MOT_DE_PASSE) VALUES (:ID, :NOM, :PRENOM, :LOGIN, :MDP)"));
            const char* const rows[][4]
                = { { "2", "DUPONT", "JEANNE", "JDUPONT" }, { "3", "MARTIN", "PAUL", "PMARTIN" } };
            for (const auto& r : rows) {
                users.setParam(QStringLiteral("ID"), QString::fromLatin1(r[0]).toInt());
                users.setParam(QStringLiteral("NOM"), QString::fromLatin1(r[1]));
                users.setParam(QStringLiteral("PRENOM"), QString::fromLatin1(r[2]));
                users.setParam(QStringLiteral("LOGIN"), QString::fromLatin1(r[3]));
                users.setParam(QStringLiteral("MDP"), motDePasse);
                users.execute();
            }
            save.commit();
        }
        // No recovery question unless a test asks for it.
        exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ETA_RECUP = 'A'") });

        using namespace globale;
        gLogin = QStringLiteral("JDUPONT");
        gEtabId = 10;
        gCodeDomaine = QStringLiteral("GAL");
        gUAJ = QStringLiteral("0440001A");
        gUtilisateurId = 2;
        gTitreApplication = QStringLiteral("TORVEL GAL JDUPONT 10");
    }

    void TearDown() override
    {
        profils.reset();
        StockTest::TearDown();
        globale::gCodeDomaine = QStringLiteral("GAL");
    }

    // Rights of a profile on MENU rows.
    void allow(int profil, std::initializer_list<int> menus)
    {
        QStringList statements;
        for (int menu : menus)
            statements << QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                                         "VALUES (%1, %2)")
                              .arg(profil)
                              .arg(menu);
        testing_db::exec(*profils, statements);
    }

    // The welcome dialog answered with OK, after typing `date` ("dd/mm/yy") when given.
    static void welcome(forms::ModalScript& script, const QString& date = {})
    {
        script.dialog(QStringLiteral("fmAccueil"), [date](QDialog& d) {
            auto& accueil = dynamic_cast<stock::TfmAccueil&>(d);
            if (!date.isEmpty())
                accueil.mskDatetravail->setText(date);
            accueil.btnOK->click();
        });
    }

    // A main window through its start-up; `started` tells whether it went through.
    std::unique_ptr<stock::TfmMain> start(bool& started)
    {
        auto main = std::make_unique<stock::TfmMain>();
        started = main->FormCreate();
        return main;
    }

    // A main window through its start-up, the welcome dialog answered with OK after typing
    // `date` when given; the test fails, and the window is null, when the start-up stops.
    std::unique_ptr<stock::TfmMain> startMain(forms::ModalScript& script, const QString& date = {})
    {
        welcome(script, date);
        bool started = false;
        auto main = start(started);
        if (started)
            return main;
        ADD_FAILURE() << "the start-up stopped: "
                      << script.texts().join(QLatin1Char('\n')).toStdString();
        return nullptr;
    }

    qint64 generator() { return stock->generatorValue(QStringLiteral("GEN_COMMANDE_ID")); }

    QString profilsName;
    QString motDePasse;
    std::unique_ptr<db::Database> profils;
};

} // namespace startuptest
