// Profiles, their domains and their menu rights on a real profiles database.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/forms/EditGrid.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TFm_MAJProfil.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"

using namespace rightsdesk;

namespace
{

// Adds to the shared database two lookups by name, so that the tests can speak of menu captions
// and names rather than of row numbers and ids.
class RightsdeskProfiles : public rightsdesk_testing::RightsdeskFixture
{
protected:
    // Reads the saved rights straight from the tables instead of through arbreDroits, so a save is
    // not checked by the code that reads it back. The order by MENU_ID makes the list comparable
    // with a fixed one.
    QStringList rights(int profil)
    {
        return rows(QStringLiteral("SELECT M.NAME FROM DETAIL_PROFIL DP JOIN MENU M ON M.MENU_ID "
                                   "= DP.MENU_ID WHERE DP.PROFIL_ID = :P ORDER BY M.MENU_ID"),
            { { "P", profil } });
    }

    // Gives the first row with this caption. ADD_FAILURE records the failure without leaving the
    // test, so a value still has to be returned.
    int rowOf(const std::vector<MenuTreeRow>& tree, const QString& caption)
    {
        for (size_t i = 0; i < tree.size(); ++i)
            if (tree[i].caption == caption)
                return int(i);
        ADD_FAILURE() << "no row " << caption.toStdString();
        return -1;
    }
};

} // namespace

TEST_F(RightsdeskProfiles, AProfileCreatedWithItsDomainsThenGivenMenuRights)
{
    forms::ModalScript script;
    const int profil = creeProfil(dm, QStringLiteral("ECONOMAT"), { 2 });
    // Profile 1 is in the database from the start, so a new profile must have a higher id.
    ASSERT_GT(profil, 1);
    const auto domaines = domainesProfil(dm, etabA, profil);
    ASSERT_TRUE(domaines);
    ASSERT_EQ(domaines->size(), 1u);
    EXPECT_EQ(domaines->at(0).code, QStringLiteral("GAL"));
    // The comparison is with an optional that holds false: an empty optional would fail here, so
    // "no rights yet" is told apart from an answer that could not be read.
    EXPECT_EQ(droitsDefinis(dm, 2, profil), std::optional<bool>(false));

    auto tree = *arbreDroits(dm, 2, profil);
    // GAL's delivered menu: 8 menus, 35 items, in rank order.
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](auto& r) { return r.level == 1; }), 8);
    // 8 menus and 35 items: the counts by level show that the whole delivered menu is offered even
    // though the profile has no right yet.
    EXPECT_EQ(std::count_if(tree.begin(), tree.end(), [](auto& r) { return r.level == 2; }), 35);
    EXPECT_EQ(tree.front().caption, QStringLiteral("Fichier"));
    EXPECT_EQ(tree.back().caption, QStringLiteral("A propos de ..."));

    // One click gives two rights, because ticking an item also ticks its menu: "Articles" brings
    // "Fichier" with it, hence the two names expected after the save.
    toggleRight(tree, rowOf(tree, QStringLiteral("Articles")));
    ASSERT_TRUE(enregistreDroits(dm, profil, 2, tree));
    EXPECT_EQ(rights(profil),
        (QStringList { QStringLiteral("mitFichier"), QStringLiteral("mitFArticle") }));
    EXPECT_EQ(droitsDefinis(dm, 2, profil), std::optional<bool>(true));

    // Read back, unticked and saved: the rows of unticked items go.
    tree = *arbreDroits(dm, 2, profil);
    EXPECT_EQ(tree[size_t(rowOf(tree, QStringLiteral("Articles")))].right, 1);
    // Unticking the item does not untick its menu, so mitFichier remains after this save and only
    // mitFArticle goes.
    toggleRight(tree, rowOf(tree, QStringLiteral("Articles")));
    ASSERT_TRUE(enregistreDroits(dm, profil, 2, tree));
    EXPECT_EQ(rights(profil), QStringList { QStringLiteral("mitFichier") });

    // A second save without change writes nothing.
    const qint64 generator
        = scalar(QStringLiteral("SELECT GEN_ID(GEN_DETAIL_PROFIL_ID, 0) FROM RDB$DATABASE"))
              .toInt64();
    // GEN_ID with a step of 0 reads the generator without moving it, and generators are not rolled
    // back with a transaction. An equal value before and after therefore shows that no new id was
    // drawn, which a save deleting and inserting the same rows again would do.
    ASSERT_TRUE(enregistreDroits(dm, profil, 2, tree));
    EXPECT_EQ(rights(profil), QStringList { QStringLiteral("mitFichier") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_DETAIL_PROFIL_ID, 0) FROM RDB$DATABASE"))
                  .toInt64(),
        generator);
    EXPECT_TRUE(script.boxes().empty());
}

// The profile gets one right in each of two domains, so that the test shows both halves of the
// rule: the rights of the domain taken off go, those of the domain kept stay.
TEST_F(RightsdeskProfiles, UnlinkingADomainDeletesTheProfilesRightsInIt)
{
    const int newDomain = int(addDomaine(QStringLiteral("LAI"), QStringLiteral("Lait")));
    addInstallation(etabA, newDomain, QStringLiteral("/srv/lai.fdb"), QStringLiteral("/opt/x"),
        QStringLiteral("V1.0"));
    // The id 900 is set by hand so that the right inserted further down can name this menu row.
    exec(QStringLiteral("INSERT INTO MENU (MENU_ID, DOMAINE_ID, LL_MENU, NAME, RANG) VALUES "
                        "(900, :D, 'Lait', 'mitLait', 1)"),
        { { "D", newDomain } });
    const int profil = addProfil(QStringLiteral("ECONOMAT"), { 2, newDomain });
    exec(QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (:P, 1)"),
        { { "P", profil } });
    exec(QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (:P, 900)"),
        { { "P", profil } });
    forms::ModalScript script;
    // The name the window had read goes in beside the new one, since a stored name that differs
    // from it makes the save a conflict. Domain 2 is unticked, which takes menu right 1 with it;
    // the new domain stays ticked and keeps 900.
    ASSERT_TRUE(modifieProfil(dm, profil, QStringLiteral("ECONOMAT"), QStringLiteral("ECONOME"),
        { { 2, false }, { newDomain, true } }));
    EXPECT_EQ(rights(profil), QStringList { QStringLiteral("mitLait") });
    EXPECT_EQ(rows(QStringLiteral("SELECT DOMAINE_ID FROM PROFIL_DOMAINE WHERE PROFIL_ID = :P"),
                  { { "P", profil } }),
        QStringList { QString::number(newDomain) });
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOM_PROFIL FROM PROFIL WHERE PROFIL_ID = :P"),
                  { { "P", profil } })
                  .toString(),
        QStringLiteral("ECONOME"));
}

TEST_F(RightsdeskProfiles, DeletingAProfileListsItsHoldersAndRemovesThemEverywhere)
{
    const int profil = addProfil(QStringLiteral("CUISINE"), { 2 });
    // The two holders belong to different establishments, and the question below must name both:
    // deleting a profile is not limited to the establishment of the run.
    const int a = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JD"), { etabA });
    const int b = addUser(
        QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PM"), { etabB });
    hold(a, profil, etabA);
    hold(b, profil, etabB);
    exec(QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) VALUES (:P, 1)"),
        { { "P", profil } });
    // This call only builds the question, with the holders in it; nothing is deleted until
    // supprimeProfil is called, so the caller can still give up in between.
    const auto question = utilisateursDuProfil(dm, profil, QStringLiteral("CUISINE"));
    ASSERT_TRUE(question);
    EXPECT_EQ(*question,
        QStringLiteral("Les utilisateurs suivants sont affectés au profil CUISINE :\r\n"
                       "    . DUPONT JEANNE\r\n    . MARTIN PAUL\r\n"
                       "Confirmez vous la suppression du profil CUISINE ?"));
    ASSERT_TRUE(supprimeProfil(dm, profil));
    // The four tables share the PROFIL_ID column, so one query serves them all. The table name is
    // streamed into the failure because the counts alone would not tell which one kept rows.
    for (const char* table : { "PROFIL", "PROFIL_DOMAINE", "PROFIL_UTI", "DETAIL_PROFIL" })
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PROFIL_ID = :P")
                            .arg(QString::fromLatin1(table)),
                      { { "P", profil } }),
            0)
            << table;
}

TEST_F(RightsdeskProfiles, TheProfileDialogRefusesAnEmptyNameNoDomainAndANameTaken)
{
    addProfil(QStringLiteral("CUISINE"), { 2 });
    struct Case {
        const char* what;
        QString name;
        bool tick;
        QString code;
    };
    // Each case breaks one rule and keeps the others, so that the message can come from that rule
    // alone: the taken name, for example, is given with a domain ticked.
    const Case cases[] = {
        { "no name", QString(), true, QStringLiteral("PROI0009XXXX") },
        { "no domain", QStringLiteral("NOUVEAU"), false, QStringLiteral("PROI0010XXXX") },
        { "a name taken", QStringLiteral("CUISINE"), true, QStringLiteral("PROI011XXXX") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Profile -1 with an empty name opens the dialog for a creation.
        TFm_MAJProfil dialog(dm, -1, QString());
        // The profiles domain is never offered.
        ASSERT_EQ(dialog.tsModules->rowCount(), 1);
        EXPECT_EQ(dialog.tsModules->cell(2, 1), QStringLiteral("GAL"));
        forms::ModalScript script;
        // The steps are registered before the dialog is shown, in the order the windows open:
        // first the dialog, then the message box raised by its OK button. The callback has to
        // close the dialog itself, as a refused OK leaves it open.
        script.dialog(QStringLiteral("Fm_MAJProfil"), [&](QDialog& d) {
            dialog.edtNomProfil->setText(c.name);
            if (c.tick)
                dialog.tsModulesClick(1);
            dialog.btnOK->click();
            EXPECT_TRUE(d.isVisible());
            dialog.btnAnnuler->click();
        });
        script.answer(QMessageBox::Ok);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), QStringList { texte(c.code) });
        // A refusal followed by Annuler leaves no profile selected, which the dialog reports as
        // -1.
        EXPECT_EQ(dialog.profilSel(), -1);
    }
    // The two profiles are the one present from the start and CUISINE: none of the three refused
    // dialogs wrote a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROFIL")), 2);
}
