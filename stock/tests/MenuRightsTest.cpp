// The rights pass reads the user's allowed menu items in one statement; for every profile
// delivered with the profiles database, the demo's and a few mixed grants, that set is the
// one the former per-item count gave over every menu item.
#include <gtest/gtest.h>

#include <QSet>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "rights/demo/DemoUser.h"
#include "stock/MainMenu.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

namespace
{

// The statement the rights pass ran once per menu item.
const QString kPerItemCount
    = QStringLiteral("select count(*) from detail_profil dp "
                     "inner join menu m on (dp.menu_id = m.menu_id) "
                     "inner join profil_uti pu on (dp.profil_id = pu.profil_id) "
                     "where m.domaine_id = :PDOMAINE_ID and m.name = :PNAME "
                     "and pu.utilisateur_id = :PUTILISATEUR_ID and pu.etab_id = :PETAB_ID");

// Compares two ways of reading one user's menu rights on a private copy of the profiles database:
// the per-item count, run here through a direct connection, and the data module's single
// statement. Both take user, establishment and domain from the globals, so a test must set all
// three before calling perItem() or inOneStatement().
class MenuRightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        name = dbs.copy(QStringLiteral("profiles"));
        // The setting names the same copy that profils attaches to, so that grants written through
        // profils are the ones the data module reads. It has to be set before inOneStatement()
        // creates that module.
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, name);
        profils = testing_db::attached(name, QStringLiteral("PROFILS"));
        testing_db::exec(*profils,
            {
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, LIBELLE) "
                               "VALUES (10, '0440001A', 1, 'Lycée Clemenceau')"),
                QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, LIBELLE) "
                               "VALUES (11, '0440002B', 'Collège Voisin')"),
                QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, "
                               "FIC_AIDE, VERSION) VALUES (10, 2, '/srv/gal.fdb', "
                               "'/opt/torvel/bin/stock', '', 'V5.0')"),
                QStringLiteral("INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, "
                               "MOT_DE_PASSE) VALUES (50, 'DUPONT', 'JEANNE', 'JDUPONT', 'x')"),
            });
    }

    // Every name a menu item may be looked up by: the MENU rows of every domain, the items
    // of the main menu and one that exists nowhere.
    QSet<QString> everyItem()
    {
        // A set, because the same name may come from both the MENU table and the main menu; each
        // is counted once.
        QSet<QString> names;
        for (const QString& n :
            testing_db::rows(*profils, QStringLiteral("SELECT DISTINCT NAME FROM MENU")))
            names.insert(n);
        for (const auto& e : stock::mainMenuEntries())
            if (!e.name.isEmpty())
                names.insert(e.name);
        names.insert(QStringLiteral("mitNulle"));
        return names;
    }

    // The items the per-item count allows to the user of the globals.
    QSet<QString> perItem()
    {
        QSet<QString> allowed;
        for (const QString& item : everyItem()) {
            const qint64 count = testing_db::scalar(*profils, kPerItemCount,
                { { QStringLiteral("PDOMAINE_ID"), globale::gDomaineId },
                    { QStringLiteral("PNAME"), item },
                    { QStringLiteral("PUTILISATEUR_ID"), globale::gUtilisateurId },
                    { QStringLiteral("PETAB_ID"), globale::gEtabId } })
                                     .toInt64();
            // The joins give one row per profile that grants the item, so an item held through two
            // profiles counts 2. Any count above zero allows it, and the set keeps the name once.
            if (count > 0)
                allowed.insert(item);
        }
        return allowed;
    }

    // A new data module for each call, so nothing read under earlier grants or globals is carried
    // over. Its transaction is started here, before DroitsAcces() reads.
    QSet<QString> inOneStatement()
    {
        stock::TdmProfils dm;
        dm.IBTrnProfils.start();
        return dm.DroitsAcces();
    }

    // Declared before profils: members are destroyed in reverse order, so the connection goes
    // before the holder of the copies.
    testing_db::TestDatabases dbs;
    QString name;
    std::unique_ptr<db::Database> profils;
    forms::ModalScript script;
};

TEST_F(MenuRightsTest, OneStatementAllowsWhatThePerItemCountAllowed)
{
    struct Case {
        const char* what;
        QStringList grants; // run before the comparison
        int etab;
        int domaine;
        bool someAllowed;
    };
    // The cases run in order on one database and their grants add up; the last two insert nothing
    // and look at the second case's grants from elsewhere. There, menu ids 8 to 12 belong to both
    // profile 2 and profile 3, the overlap a single statement must not turn into a difference.
    // From establishment 11 only profile 4 counts, with ids above 20; in domain 1 only the rows
    // granted by the other-domain insert can appear.
    const Case cases[] = {
        { "the delivered ADMINISTRATEUR profile",
            { QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                             "VALUES (1, 50, 10)") },
            10, 2, false },
        { "two profiles that overlap, one held in the other establishment",
            { QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (2, 'CUISINE')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (3, 'MAGASIN')"),
                QStringLiteral("INSERT INTO PROFIL (PROFIL_ID, NOM_PROFIL) VALUES (4, 'ECONOME')"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (2, 50, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (3, 50, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (4, 50, 11)"),
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                               "SELECT 2, MENU_ID FROM MENU WHERE MENU_ID BETWEEN 1 AND 12"),
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                               "SELECT 3, MENU_ID FROM MENU WHERE MENU_ID BETWEEN 8 AND 20"),
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                               "SELECT 4, MENU_ID FROM MENU WHERE MENU_ID > 20"),
                // Rows of the other domain, some of the same names.
                QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                               "SELECT 2, MENU_ID FROM MENU WHERE DOMAINE_ID <> 2") },
            10, 2, true },
        { "the same grants seen from the other establishment", {}, 11, 2, true },
        { "the same grants in the other domain", {}, 10, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.grants.isEmpty())
            testing_db::exec(*profils, c.grants);
        // Set again for every case, since both readings take the user, establishment and domain
        // from here.
        globale::gUtilisateurId = 50;
        globale::gEtabId = c.etab;
        globale::gDomaineId = c.domaine;
        const QSet<QString> expected = perItem();
        EXPECT_EQ(inOneStatement(), expected);
        // Two empty sets are equal too, so this makes sure that a case meant to grant something
        // really does. The first case expects none: holding profile 1 alone allows no item in
        // domain 2.
        EXPECT_EQ(!expected.isEmpty(), c.someAllowed);
    }
    // The script lives as long as the fixture, so this covers every case above: no reading put up
    // a message box.
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(MenuRightsTest, TheDemoProfileAllowsWhatThePerItemCountAllowed)
{
    rights::demo::installDemoUser(*profils, QStringLiteral("0440001A"), QStringLiteral("DEMO"),
        QStringLiteral("DEMO1234"), QStringLiteral("/opt/torvel/bin/stock"));
    // The id is looked up by login because the installation chooses it, unlike the fixed 50 of the
    // other test.
    globale::gUtilisateurId = testing_db::scalar(
        *profils, QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = 'DEMO'"))
                                  .toInt();
    globale::gEtabId = 10;
    globale::gDomaineId = 2;
    const QSet<QString> expected = perItem();
    EXPECT_EQ(inOneStatement(), expected);
    // Keeps the comparison from passing on two empty or nearly empty sets: the demo user must be
    // allowed at least 41 items.
    EXPECT_GT(expected.size(), 40);
}

} // namespace
