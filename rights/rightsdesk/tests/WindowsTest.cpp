// The users and profiles windows of the main window, driven through their controls on a
// real profiles database; a failed save says why and keeps nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "platform/forms/EditGrid.h"
#include "platform/forms/testing/Clipping.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TFm_DroitAcces.h"
#include "rights/rightsdesk/TFm_GesProfil.h"
#include "rights/rightsdesk/TFm_Options.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"
#include "rights/toolbox/Grilles.h"

using namespace rightsdesk;

namespace
{

// Each test starts with two profiles, two users of one establishment and a main window over the
// same database, MAGASIN being already held by DUPONT. A test triggers an action of the main
// window, fetches the child window it opened, works the controls, then compares the grids with the
// rows in the tables. Message boxes are modal, so their answers are queued in a forms::ModalScript
// before the step that raises them, and the script's record of texts is checked afterwards.
class RightsdeskWindows : public rightsdesk_testing::RightsdeskFixture
{
protected:
    void SetUp() override
    {
        RightsdeskFixture::SetUp();
        cuisine = addProfil(QStringLiteral("CUISINE"), { 2 });
        magasin = addProfil(QStringLiteral("MAGASIN"), { 2 });
        dupont = addUser(
            QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JD"), { etabA });
        martin = addUser(
            QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PM"), { etabA });
        hold(dupont, magasin, etabA);
        main = std::make_unique<Tfm_Main>(dm);
        // This script ends with SetUp, so each test declares its own before it triggers anything.
        forms::ModalScript script;
        // A fatal failure here makes gtest skip the test body, so no test works on a main window
        // that was not set up.
        ASSERT_TRUE(main->FormCreate());
    }

    void TearDown() override
    {
        // The window was built on the fixture's dm, so it goes before the base class tears down.
        main.reset();
        RightsdeskFixture::TearDown();
    }

    // Returns the first row whose cell equals the text exactly, counting from 1. A miss records a
    // non-fatal failure and returns 0, so the calling test carries on with row 0.
    int rowOf(forms::EditGrid& grid, int col, const QString& text)
    {
        for (int r = 1; r <= grid.rowCount(); ++r)
            if (grid.cell(col, r) == text)
                return r;
        ADD_FAILURE() << "no row " << text.toStdString();
        return 0;
    }

    // Reads the table rather than the grid, so it shows what was really saved. Only etabA counts,
    // and the names come sorted, so expected lists must be alphabetical; a user without profiles
    // gives an empty list.
    QStringList heldBy(int user)
    {
        return rows(QStringLiteral("SELECT P.NOM_PROFIL FROM PROFIL_UTI PU JOIN PROFIL P ON "
                                   "P.PROFIL_ID = PU.PROFIL_ID WHERE PU.UTILISATEUR_ID = :U AND "
                                   "PU.ETAB_ID = :E ORDER BY 1"),
            { { "U", user }, { "E", etabA } });
    }

    int cuisine = 0;
    int magasin = 0;
    int dupont = 0;
    int martin = 0;
    std::unique_ptr<Tfm_Main> main;
};

} // namespace

TEST_F(RightsdeskWindows, TicksLeftUnsavedAreSavedOnYesWhenAnotherUserIsChosen)
{
    forms::ModalScript script;
    main->Droits_acces->trigger();
    TFm_DroitAcces* w = main->fenetreDroits();
    ASSERT_TRUE(w);
    // The users by name, TORVEL left out; the first one's profiles ticked.
    ASSERT_EQ(w->tsUtils->rowCount(), 2);
    EXPECT_EQ(w->tsUtils->cell(1, 1), QStringLiteral("DUPONT"));
    EXPECT_EQ(w->tsUtils->cell(4, 1), kMasqueMotPasse);
    // Column 1 holds the tick as "1" or "0" and column 2 the profile's name; MAGASIN is ticked
    // because SetUp gave it to DUPONT.
    EXPECT_EQ(w->tsProfils->cell(1, rowOf(*w->tsProfils, 2, QStringLiteral("MAGASIN"))),
        QStringLiteral("1"));
    EXPECT_FALSE(w->btnOK->isEnabled());

    w->tsProfilsClick(rowOf(*w->tsProfils, 2, QStringLiteral("CUISINE")));
    EXPECT_TRUE(w->btnOK->isEnabled());
    // The answer must be queued before the row changes, since setCurrentCell() itself raises the
    // question.
    script.answer(QMessageBox::Yes);
    w->tsUtils->setCurrentCell(1, 2);
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Les profils associés à l'utilisateur DUPONT JEANNE ont été "
                                     "modifiés.\r\nVoulez-vous sauvegarder ces changements ?") });
    // Yes saves for the user being left: CUISINE joins the MAGASIN already held.
    EXPECT_EQ(
        heldBy(dupont), (QStringList { QStringLiteral("CUISINE"), QStringLiteral("MAGASIN") }));
    // MARTIN's ticks are shown: none.
    EXPECT_EQ(w->tsUtils->currentRow(), 2);
    // Zero shows that the ticks were reloaded for MARTIN and not carried over from DUPONT, who now
    // has two.
    EXPECT_EQ(rights::CompteCoches(*w->tsProfils, 1), 0);

    // "Tous" then OK for MARTIN; the same item brings the same window to the front.
    w->btnTous->click();
    w->btnOK->click();
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_EQ(
        heldBy(martin), (QStringList { QStringLiteral("CUISINE"), QStringLiteral("MAGASIN") }));
    main->Droits_acces->trigger();
    // The same pointer and a single subwindow prove that the second trigger reused the window.
    EXPECT_EQ(main->fenetreDroits(), w);
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
}

TEST_F(RightsdeskWindows, TheRightsPageSavesTheTicksOfTheTreeAndTheAdministratorsStayUnchangeable)
{
    forms::ModalScript script;
    main->Profils->trigger();
    TFm_GesProfil* w = main->fenetreProfils();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tsProEtab->rowCount(), 3); // ADMINISTRATEUR shown too
    // The profile is picked on the list page first, because the rights page shown next works on
    // the selected profile.
    w->tsProEtab->setCurrentCell(1, rowOf(*w->tsProEtab, 1, QStringLiteral("CUISINE")));
    EXPECT_EQ(w->profilSel(), cuisine);
    w->pcProfils->setCurrentIndex(1);
    ASSERT_EQ(w->tsModulesProfil->rowCount(), 1);
    EXPECT_EQ(w->tsModulesProfil->cell(3, 1), QStringLiteral("0"));
    // The count is that of the whole menu tree in the test database, so it changes whenever a menu
    // is added there or removed.
    ASSERT_EQ(w->tsMenus->rowCount(), 43);
    // The column gives the depth: Fichier is a top entry in column 1, its child Activités sits in
    // column 2 of the next row. Column 3 holds the tick.
    EXPECT_EQ(w->tsMenus->cell(1, 1), QStringLiteral("Fichier"));
    EXPECT_EQ(w->tsMenus->cell(2, 2), QStringLiteral("Activités"));

    w->tsMenusClick(2); // Activités, and with it Fichier
    // Row 2 was clicked but row 1 is checked: ticking a child ticks its parent too.
    EXPECT_EQ(w->tsMenus->cell(3, 1), QStringLiteral("1"));
    EXPECT_TRUE(w->btnOK->isEnabled());
    w->btnOK->click();
    EXPECT_FALSE(w->btnOK->isEnabled());
    // Two menus were ticked, yet the module shows "1": the column marks the module as granted and
    // does not count its menus.
    EXPECT_EQ(w->tsModulesProfil->cell(3, 1), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT M.NAME FROM DETAIL_PROFIL DP JOIN MENU M ON M.MENU_ID "
                                  "= DP.MENU_ID WHERE DP.PROFIL_ID = :P ORDER BY M.MENU_ID"),
                  { { "P", cuisine } }),
        (QStringList { QStringLiteral("mitFichier"), QStringLiteral("mitFActivite") }));
    EXPECT_TRUE(script.boxes().empty());

    // ADMINISTRATEUR: said unchangeable, its tree read-only.
    w->pcProfils->setCurrentIndex(0);
    w->tsProEtab->setCurrentCell(1, rowOf(*w->tsProEtab, 1, kProfilAdministrateur));
    // The notice appears when the rights page opens, not when the row is selected, so one answer
    // is queued between the two steps.
    script.answer(QMessageBox::Ok);
    w->pcProfils->setCurrentIndex(1);
    EXPECT_EQ(script.texts(), QStringList { texte(QStringLiteral("PROI0008XXXX")) });
    ASSERT_GT(w->tsMenus->rowCount(), 0);
    // The tick is compared with its earlier value, so the check holds whether the administrators'
    // menu starts ticked or not.
    const QString before = w->tsMenus->cell(3, 1);
    w->tsMenusClick(1);
    w->toutCocher(1);
    EXPECT_EQ(w->tsMenus->cell(3, 1), before);
    EXPECT_FALSE(w->btnOK->isEnabled());
    EXPECT_FALSE(w->btnTousDroits->isVisible());

    // Nor modified (here from the list's pop-up menu), nor deleted.
    w->pcProfils->setCurrentIndex(0);
    // One answer for the refused change and one for the refused deletion, in that order.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    w->findChild<QMenu*>(QStringLiteral("pmProfils"))
        ->findChild<QAction*>(QStringLiteral("mitModifier"))
        ->trigger();
    w->btnSupprimer->click();
    // texts() keeps every box since the script was made; mid(1) skips the notice already checked
    // above.
    EXPECT_EQ(script.texts().mid(1),
        (QStringList {
            texte(QStringLiteral("PROI0008XXXX")), texte(QStringLiteral("PROI0007XXXX")) }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROFIL")), 3);
}

TEST_F(RightsdeskWindows, ClosingTheMainWindowAsksFirstUnlessQuitterWasChosen)
{
    // Without show(), the later check that the window is no longer visible would pass without
    // proving anything.
    main->show();
    {
        // The inner scope ends this script before the next one starts, so the second one's empty
        // list of boxes speaks for Quitter alone.
        forms::ModalScript script;
        script.answer(QMessageBox::No);
        // close() returns false when the close event is refused, which is what answering No leads
        // to.
        EXPECT_FALSE(main->close());
        EXPECT_EQ(script.texts(), QStringList { texte(QStringLiteral("GENI0001XXXX")) });
    }
    forms::ModalScript script;
    main->Quitter->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(RightsdeskWindows, AFailedSaveShowsItsStatementsTextThenTheRollbacksAndKeepsNothing)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // The name is taken: the insert of the profile fails after the key was drawn.
    EXPECT_EQ(creeProfil(dm, QStringLiteral("CUISINE"), { 2 }), -1);
    EXPECT_EQ(script.texts(),
        (QStringList {
            texte(QStringLiteral("PROE0023XXXX")), texte(QStringLiteral("GENE0001XXXX")) }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROFIL")), 3);
    // The count of domain rows is checked as well, so a half-written profile would show up in
    // either table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROFIL_DOMAINE")), 3);
}

TEST_F(RightsdeskWindows, TheDisplayOptionsShowTheBarsAndAreKeptForTheNextRun)
{
    forms::ModalScript script;
    // The steps are registered before the trigger because the dialog is modal: they run while it
    // is open, and must close it with OK for the test to go on.
    script.dialog(QStringLiteral("Fm_Options"), [](QDialog& d) {
        auto& options = static_cast<TFm_Options&>(d);
        EXPECT_TRUE(options.chkBarreOutils->isChecked());
        EXPECT_TRUE(options.rbHorizontale->isChecked());
        options.chkDefaut->click();
        EXPECT_TRUE(options.chkDefaut->isChecked());
        options.chkBarreOutils->click(); // no longer the defaults
        EXPECT_FALSE(options.chkDefaut->isChecked());
        options.rbVerticale->click();
        options.btnOK->click();
    });
    main->show();
    main->Options->trigger();
    // The expectations inside the lambda count only if the dialog really opened, so this confirms
    // that the script was used up.
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(main->Barredoutils->isChecked());
    EXPECT_FALSE(main->pnlOutils->isVisible());
    EXPECT_TRUE(main->Barredetat->isChecked());
    // The three columns joined read "NOV": N for the toolbar switched off, O for the status bar
    // left on, V for the vertical tiling.
    EXPECT_EQ(rows(QStringLiteral("SELECT BARRE_OUTILS || BARRE_ETAT || MOSAIQUE FROM PARAM_AFFICH "
                                  "WHERE UTILISATEUR_ID = 1")),
        QStringList { QStringLiteral("NOV") });
}

TEST_F(RightsdeskWindows, TheHeadingOfTheLoginOrdersTheUsersByLoginAndTheSearchFollowsIt)
{
    forms::ModalScript script;
    // By name ALBERT comes first, by login last.
    addUser(QStringLiteral("ALBERT"), QStringLiteral("ZOE"), QStringLiteral("ZA"), { etabA });
    main->Droits_acces->trigger();
    TFm_DroitAcces* w = main->fenetreDroits();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tsUtils->cell(1, 1), QStringLiteral("ALBERT"));
    // Header sections count from 0 and grid columns from 1, so section 2 is the login in column 3.
    // Calling the signal stands for a click on the heading.
    w->tsUtils->horizontalHeader()->sectionClicked(2);
    EXPECT_TRUE(w->rbLogin->isChecked());
    EXPECT_EQ(w->lblRecherche->text(), QStringLiteral("Login"));
    EXPECT_EQ(
        (QStringList { w->tsUtils->cell(3, 1), w->tsUtils->cell(3, 2), w->tsUtils->cell(3, 3) }),
        (QStringList { QStringLiteral("JD"), QStringLiteral("PM"), QStringLiteral("ZA") }));
    // A lower-case "p" finds PM, in row 2 of JD, PM, ZA, so the search ignores case and looks at
    // the login, now the sort column.
    w->edtRecherche->setText(QStringLiteral("p"));
    w->edtRechercheChange();
    EXPECT_EQ(w->tsUtils->currentRow(), 2);
}

TEST_F(RightsdeskWindows, TheTilingFollowsTheDisplayOption)
{
    forms::ModalScript script;
    main->resize(800, 600);
    main->show();
    main->Droits_acces->trigger();
    main->Profils->trigger();
    const QList<QMdiSubWindow*> windows = main->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    // Both windows are open before the area is measured, and each tiling is compared with this one
    // rectangle.
    const QRect area = main->mdiArea()->viewport()->rect();
    for (const char* option : { "H", "V" }) {
        SCOPED_TRACE(option);
        // The option is read from this global when Mosaique is triggered, so setting it is enough
        // to switch. With "H" each window takes the full width, with "V" the full height.
        globale::gMosaique = QString::fromLatin1(option);
        main->Mosaique->trigger();
        for (QMdiSubWindow* w : windows) {
            if (globale::gMosaique == QStringLiteral("H"))
                EXPECT_EQ(w->width(), area.width());
            else
                EXPECT_EQ(w->height(), area.height());
        }
    }
}

TEST_F(RightsdeskWindows, TheAboutBoxNamesTheProgramAndItsVersion)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("Fm_APropos"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("A propos de la gestion des profils"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblTitre"))->text(),
            QStringLiteral("Gestion des Profils V1.0"));
        d.findChild<QPushButton*>(QStringLiteral("btnFermer"))->click();
    });
    // The trigger returns once the scripted click on btnFermer has closed the box.
    main->Aproposde->trigger();
    EXPECT_TRUE(script.done());
}

TEST_F(RightsdeskWindows, ChangingTheSortWithUnsavedTicksAsksByFirstNameThenName)
{
    forms::ModalScript script;
    main->Droits_acces->trigger();
    TFm_DroitAcces* w = main->fenetreDroits();
    ASSERT_TRUE(w);
    w->tsProfilsClick(rowOf(*w->tsProfils, 2, QStringLiteral("CUISINE")));
    // Queued before the click on rbLogin, which asks about the unsaved ticks. The wording differs
    // from the one shown on a change of user: first name before name, and "les changements" for
    // "ces changements".
    script.answer(QMessageBox::Yes);
    w->rbLogin->click();
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Les profils associés à l'utilisateur JEANNE DUPONT ont été "
                                     "modifiés.\r\nVoulez-vous sauvegarder les changements ?") });
    EXPECT_EQ(
        heldBy(dupont), (QStringList { QStringLiteral("CUISINE"), QStringLiteral("MAGASIN") }));
}

TEST_F(RightsdeskWindows, EveryWindowShowsItsTextsWholeOnTheScreen)
{
    forms::ModalScript script;
    main->show();
    forms::expectNothingClipped(main.get());
    main->Droits_acces->trigger();
    forms::expectNothingClipped(main->fenetreDroits());
    main->Profils->trigger();
    TFm_GesProfil* profils = main->fenetreProfils();
    ASSERT_TRUE(profils);
    // A profile is selected before measuring, so the window is checked with its data shown.
    profils->tsProEtab->setCurrentCell(1, rowOf(*profils->tsProEtab, 1, QStringLiteral("CUISINE")));
    forms::expectNothingClipped(profils);
}
