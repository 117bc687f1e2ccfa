// The main window's start-up against real databases: a new database's parameters and
// order numbers, the working date, the gates of the welcome dialog, the rights pass, the
// tool bar, the budget menus, the caption, and the items that act on the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "stock/MainMenu.h"
#include "stock/MenuRegistration.h"
#include "stock/TFmRecup.h"
#include "stock/tests/StartupTestSupport.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/MenuDispatch.h"

using startuptest::StartupFixture;
using stock::TfmMain;
namespace m = startuptest;

namespace
{

// The one message for each refused date, whether it lies after today, between two periods or in
// another year.
const QString kDateHorsPeriodes
    = QStringLiteral("Date non comprise dans l'intervalle autorisé ou les périodes définies.");

// The items a user can reach: shown, under shown parents.
QSet<QString> reachable(const TfmMain& main)
{
    // The map is filled in a pass of its own, so the walk up the menus below does not depend on
    // the order of the entries.
    QHash<QString, QString> parents;
    for (const stock::MenuEntry& e : stock::mainMenuEntries())
        parents.insert(e.name, e.parent);
    QSet<QString> names;
    for (const stock::MenuEntry& e : stock::mainMenuEntries()) {
        if (e.name.isEmpty())
            continue;
        bool shown = true;
        // A QAction's visible flag says nothing about the menu it sits in, so the walk goes from
        // the item through each parent. An item two menus deep needs three visible actions. The
        // first hidden or absent one stops the walk, and so does the empty parent of a top-level
        // entry.
        for (QString n = e.name; !n.isEmpty() && shown; n = parents.value(n))
            shown = main.item(n) && main.item(n)->isVisible();
        if (shown)
            names.insert(e.name);
    }
    return names;
}

// Reads the flag of each button's action, not of a widget on screen, so the answer holds even when
// the window has not been shown. Each entry of the tool bar table must have its action in the
// window.
QSet<QString> shownButtons(const TfmMain& main)
{
    QSet<QString> names;
    for (const stock::ToolButtonEntry& b : stock::toolButtonEntries())
        if (main.item(b.name)->isVisible())
            names.insert(b.name);
    return names;
}

// Gives the expected names the same type as the results above, so that comparisons ignore order.
QSet<QString> set(std::initializer_list<const char*> names)
{
    QSet<QString> s;
    for (const char* n : names)
        s.insert(QString::fromLatin1(n));
    return s;
}

// Without a call to setParameters the stock database has no parameters of a year yet, and a start
// is the first one of a new database. Tests about an existing year call it before they start the
// window.
class MainWindowTest : public StartupFixture
{
protected:
    // Leaves the parameters as an earlier start would: year 2026, no longer at the start of the
    // year, and three decimals, where a new database gets two, so that a value read from the table
    // can be told from an initial one. The bounds come in pairs, the start and end of periods 1, 2
    // and 3. It is an UPDATE and adds no row.
    void setParameters(const QString& workingDate,
        std::array<const char*, 6> bornes
        = { "2026-01-01", "2026-03-31", "2026-04-01", "2026-08-31", "2026-09-01", "2026-12-31" })
    {
        testing_db::Params params { { QStringLiteral("W"),
            QDate::fromString(workingDate, Qt::ISODate) } };
        // Query parameters count from 1 and the array from 0: bornes[0] goes to B1, the start of
        // period 1, and bornes[5] to B6, the end of period 3.
        for (int i = 0; i < 6; ++i)
            params[QStringLiteral("B%1").arg(i + 1)]
                = QDate::fromString(QString::fromLatin1(bornes[size_t(i)]), Qt::ISODate);
        testing_db::exec(*stock,
            QStringLiteral(
                "UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_DEBUTANNEE = 'N', "
                "PAR_DATETRAVAIL = :W, PAR_PERIODE1DEBUT = :B1, PAR_PERIODE1FIN = :B2, "
                "PAR_PERIODE2DEBUT = :B3, PAR_PERIODE2FIN = :B4, PAR_PERIODE3DEBUT = :B5, "
                "PAR_PERIODE3FIN = :B6, PAR_NBDEC = 3"),
            params);
    }

    // Joins fourteen columns of the parameters into one text, so a test can compare the whole row
    // at once, either with expected values or with a copy taken before a start that must write
    // nothing.
    QString parametres()
    {
        db::Transaction t(*stock);
        db::Query q(t, QStringLiteral("SELECT * FROM PARAMETRE"));
        q.open();
        QStringList values;
        for (const char* c : { "PAR_ANNEE", "PAR_DATETRAVAIL", "PAR_PERIODE1DEBUT",
                 "PAR_PERIODE1FIN", "PAR_PERIODE2DEBUT", "PAR_PERIODE2FIN", "PAR_PERIODE3DEBUT",
                 "PAR_PERIODE3FIN", "PAR_DEBUTANNEE", "PAR_NBDEC", "TVA_ID", "PAR_ACHATP",
                 "PAR_ACHATM", "PAR_SAUVECONFIG" })
            values << q.field(QString::fromLatin1(c)).toString();
        q.close();
        t.commit();
        return values.join(QLatin1Char('|'));
    }
};

// No parameters are set beforehand, so this start has to create them. The clock is fixed at 15 May
// 2026: the year, the three periods and the proposed working date all come from it.
TEST_F(MainWindowTest, TheFirstStartOfANewDatabaseInitialisesItsParameters)
{
    forms::ModalScript script;
    auto main = startMain(script); // today, as the dialog proposes it
    ASSERT_TRUE(main);
    EXPECT_TRUE(script.boxes().empty());

    EXPECT_EQ(parametres(),
        QStringLiteral("2026|15/05/2026|01/01/2026|31/03/2026|01/04/2026|31/08/2026|01/09/2026|"
                       "31/12/2026|O|2|1|15.00|15.00|N"));
    // The year followed by five zeros: 2026 times 100000 is 202600000.
    EXPECT_EQ(generator(), 202600000);

    const stock::WorkingState& s = main->state();
    EXPECT_EQ(s.FDateJour, QStringLiteral("15/05/2026"));
    EXPECT_EQ(s.FDateTravail, QStringLiteral("15/05/26")); // as the welcome dialog holds it
    EXPECT_EQ(s.FAnneeExercice, QStringLiteral("2026"));
    EXPECT_EQ(s.FPeriode1Debut, QStringLiteral("01/01/2026"));
    EXPECT_EQ(s.FPeriode3Fin, QStringLiteral("31/12/2026"));
    EXPECT_EQ(s.FDebutAnnee, QStringLiteral("O"));
    EXPECT_EQ(s.FNbDecimales, 2);
    EXPECT_EQ(s.FFormatMontant, QStringLiteral("#,0.00;-#,0.00"));
    EXPECT_EQ(s.FFormatQuantite, QStringLiteral("########0.000"));
    EXPECT_EQ(s.FPrevisionRecette, QStringLiteral("N"));
    EXPECT_EQ(s.FActivite, 1);
    EXPECT_EQ(s.FLibelleActivite, QStringLiteral("GESTION ALIMENTAIRE"));
    EXPECT_EQ(s.FCodeValorisation, QStringLiteral("2"));
    ASSERT_NE(main->dm(), nullptr);
    EXPECT_EQ(stock::dmMain, main->dm());
    // Once the start-up is over no transaction of the data module may still be active; the
    // component name in the output tells which one was left open.
    for (db::Transaction* t : main->dm()->transactions())
        EXPECT_FALSE(t->active()) << t->componentName().toStdString();
}

TEST_F(MainWindowTest, TheCaptionAndTheStatusBarFollowTheFormat)
{
    setParameters(QStringLiteral("2026-05-14"));
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    // The start helpers run FormCreate only, so a test that needs what FormShow sets up calls it
    // itself.
    main->FormShow();
    EXPECT_EQ(main->windowTitle(),
        QStringLiteral(" STOCK V5.0     (2026)        14/05/2026         Gestion Alimentaire"
                       "              GESTION ALIMENTAIRE             0440001A"));
    EXPECT_EQ(main->panneau(0)->text(), QStringLiteral("Utilisateur : JDUPONT"));
    // The panel shows today, 15/05/2026, while the caption above carries the working date,
    // 14/05/2026.
    EXPECT_EQ(main->panneau(1)->text(), QStringLiteral("15/05/2026"));
    EXPECT_EQ(main->panneau(2)->text(), stockName);
    // Three decimals come from the stored parameters; a new database would give two.
    EXPECT_EQ(main->state().FNbDecimales, 3);
    EXPECT_EQ(main->state().FFormatPU, QStringLiteral("#0.0000;-#0.0000"));
}

// The order of the cases matters. All of them share one database, and the first call of
// setParameters ends its time as a new one, so both new-database cases come first. The second can
// still count as new because the refused first one wrote nothing.
TEST_F(MainWindowTest, AWorkingDateOutsideThePeriodsEndsTheRunAndWritesNothing)
{
    struct Case {
        const char* what;
        bool newDatabase;
        QString typed;
    };
    const Case cases[] = {
        { "new database, after today", true, QStringLiteral("16/05/26") },
        { "new database, previous year", true, QStringLiteral("15/05/25") },
        { "between two periods", false, QStringLiteral("05/04/26") },
        { "after today inside a period", false, QStringLiteral("20/05/26") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Period 2 starts on 10 April here instead of the 1st, which leaves a gap from 1 to 9
        // April; the typed 05/04/26 falls into it. 20/05/26 lies inside period 2 but five days
        // after the fixed clock.
        if (!c.newDatabase)
            setParameters(QStringLiteral("2026-05-14"),
                { "2026-01-01", "2026-03-31", "2026-04-10", "2026-08-31", "2026-09-01",
                    "2026-12-31" });
        const QString before = parametres();
        const qint64 generatorBefore = generator();
        forms::ModalScript script;
        welcome(script, c.typed);
        script.answer(QMessageBox::Ok);
        bool started = true;
        // start is used instead of startMain, which would report a stopped start-up as a failure.
        // It hands back the window even then, so the test can see that no data module is left in
        // it.
        auto main = start(started);
        EXPECT_FALSE(started);
        EXPECT_EQ(script.texts(), QStringList { kDateHorsPeriodes });
        EXPECT_EQ(script.beeps(), 1);
        EXPECT_EQ(main->dm(), nullptr);
        EXPECT_EQ(parametres(), before);
        EXPECT_EQ(generator(), generatorBefore);
    }
}

// The form of the date in the state shows where it came from. Left alone, it keeps the four-digit
// year read from the database, 14/05/2026; once typed, it is the text of the field, 04/05/26. The
// column holds a full date either way.
TEST_F(MainWindowTest, TheWorkingDateTypedIsStoredAndTheSameDateWritesNothing)
{
    setParameters(QStringLiteral("2026-05-14"));
    {
        // Each run has a block of its own, so the first window is gone before the second one
        // starts on the same database.
        forms::ModalScript script;
        auto main = startMain(script);
        ASSERT_TRUE(main);
        EXPECT_EQ(main->state().FDateTravail, QStringLiteral("14/05/2026"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).toDate(),
        QDate(2026, 5, 14));
    {
        forms::ModalScript script;
        auto main = startMain(script, QStringLiteral("04/05/26"));
        ASSERT_TRUE(main);
        EXPECT_EQ(main->state().FDateTravail, QStringLiteral("04/05/26"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).toDate(),
        QDate(2026, 5, 4));
}

// A counter at 0 or at last year's 202500042 is raised to 202600000. One already inside the year,
// 202600007, stays, because lowering it would give out order numbers a second time.
TEST_F(MainWindowTest, AStartSetsTheOrderNumberGeneratorOnlyWhenItIsBelowTheYear)
{
    setParameters(QStringLiteral("2026-05-14"));
    struct Case {
        qint64 before;
        qint64 after;
    };
    for (const Case c :
        { Case { 0, 202600000 }, Case { 202500042, 202600000 }, Case { 202600007, 202600007 } }) {
        SCOPED_TRACE(c.before);
        // The loop reuses one database and the previous start may have moved the counter, so each
        // case sets it again.
        stock->setGenerator(QStringLiteral("GEN_COMMANDE_ID"), c.before);
        forms::ModalScript script;
        auto main = startMain(script);
        ASSERT_TRUE(main);
        EXPECT_EQ(generator(), c.after);
    }
}

TEST_F(MainWindowTest, TheRightsPassShowsExactlyWhatTheProfilesAllow)
{
    // User 2 holds profiles 2 and 3 in establishment 10, so the window shows the union of both.
    // Rights are given on menus such as mitGStock, and the entries below it, mitGSEntrees and the
    // others, show without a right of their own. mitFQuitter shows although neither profile names
    // it.
    allow(2,
        { m::mitFichier, m::mitFArticle, m::mitGestion, m::mitGStock, m::mitVoir, m::mitVStock });
    allow(
        3, { m::mitGestion, m::mitGAchats, m::mitGDotations, m::mitAide, m::mitAAproposdeTORVEL });
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->FormShow();

    EXPECT_EQ(reachable(*main),
        set({ "mitFichier", "mitFArticle", "mitFQuitter", "mitGestion", "mitGStock", "mitGSEntrees",
            "mitGSSorties", "mitGSAjustementstock", "mitGSStocksMinimums", "mitGAchats",
            "mitGACommandes", "mitGALivraisons", "mitGAFournisseurs", "mitGAMarches",
            // Without a revenue forecast only the forecast can be entered.
            "mitGDotations", "mitGDBudget", "mitVoir", "mitVStock", "mitVSEntrees", "mitVSSorties",
            "mitVSAjustementstock", "mitVSArticle", "mitVSFournisseur", "mitVSFcj", "mitVSFca",
            "mitVSListearticles", "mitVSListearticlesmini", "mitVSInventaire", "mitAide",
            "mitAAproposdeTORVEL" }));
    // The buttons follow the items shown: stock and purchases bring theirs, while SpdBtnCN stays
    // away because neither profile has mitVDotations.
    EXPECT_EQ(shownButtons(*main),
        set({ "SpdBtnArticle", "SpdBtnEntrees", "SpdBtnSorties", "SpdBtnCommande",
            "SpdBtnLivraison", "SpdBtnFCJ" }));
    // Two separate flags: mitGDotations was given and sets the first, mitVDotations was not and
    // leaves the second false.
    EXPECT_TRUE(globale::gGererDotations);
    EXPECT_FALSE(globale::gVoirDotations);
    EXPECT_EQ(main->item(QStringLiteral("mitAAproposdeTORVEL"))->text(),
        QStringLiteral("A propos de GESTION ALIMENTAIRE"));

    // A forecast saved meanwhile: every Dotations item the pass allowed shows again.
    main->state().FPrevisionRecette = QStringLiteral("O");
    // Applies the changed state to the window already open. While the forecast was 'N',
    // mitGDBudget was the only one of these four that could be reached.
    main->rafraichit();
    for (const char* name :
        { "mitGDBudget", "mitGDRecette", "mitGDComparaison", "mitGDModificationEffectifs" })
        EXPECT_TRUE(reachable(*main).contains(QString::fromLatin1(name))) << name;
}

// Goes the whole way round: the administration's own functions save a profile, the saved rows are
// read back, and the main window then starts on them. Both sides must agree on what a right on a
// menu means.
TEST_F(MainWindowTest, AProfileMadeInTheRightsAdministrationShowsExactlyItsItems)
{
    rightsdesk::TDm_Main dm;
    dm.IBDtbTorvel.attach(profilsName, db::Credentials::suite());
    // The fixture wrote its profiles with their keys: the generator goes past them.
    testing_db::exec(*profils,
        { QStringLiteral("DELETE FROM PROFIL_UTI WHERE UTILISATEUR_ID = 2"),
            QStringLiteral("SET GENERATOR GEN_PROFIL_ID TO 100"),
            // rightsdesk gives profiles to the users of the establishment only.
            QStringLiteral("UPDATE OR INSERT INTO UTI_ETAB (UTI_ETAB_ID, ETAB_ID, UTILISATEUR_ID) "
                           "VALUES (900, 10, 2) MATCHING (UTILISATEUR_ID, ETAB_ID)") });
    {
        // Nothing is scripted here; the object is there to show that saving the rights opened no
        // message box.
        forms::ModalScript admin;
        const int profil = rightsdesk::creeProfil(dm, QStringLiteral("ECONOMAT"), { 2 });
        ASSERT_GT(profil, 0);
        auto tree = *rightsdesk::arbreDroits(dm, 2, profil);
        ASSERT_EQ(tree.size(), 43u); // 8 menus, 35 items
        // Rows are found by caption, but toggleRight wants their index. The two toggles end as
        // seven rights: mitFArticle brings its menu mitFichier along, and mitVoir brings the four
        // entries below it.
        for (size_t i = 0; i < tree.size(); ++i)
            if (tree[i].caption == QStringLiteral("Articles")
                || tree[i].caption == QStringLiteral("Voir"))
                rightsdesk::toggleRight(tree, int(i));
        ASSERT_TRUE(rightsdesk::enregistreDroits(dm, profil, 2, tree));
        ASSERT_TRUE(rightsdesk::enregistreProfilsUtilisateur(dm, 10, 2, { { profil, true } }));
        EXPECT_TRUE(admin.boxes().empty());
    }
    QSet<QString> given;
    // Read from the tables and not from the tree in memory, since the rows are what the start-up
    // will find.
    for (const QString& n : testing_db::rows(*profils,
             QStringLiteral("SELECT M.NAME FROM DETAIL_PROFIL DP JOIN MENU M ON M.MENU_ID = "
                            "DP.MENU_ID JOIN PROFIL P ON P.PROFIL_ID = DP.PROFIL_ID WHERE "
                            "P.NOM_PROFIL = 'ECONOMAT'")))
        given.insert(n);
    EXPECT_EQ(given,
        set({ "mitFichier", "mitFArticle", "mitVoir", "mitVStock", "mitVAchat", "mitVDotations",
            "mitVOnilait" }));
    // Names that have a row in MENU for the food domain. The window can also show entries that
    // have none, and the comparison at the end leaves those out.
    QSet<QString> rowsOfMenu;
    for (const QString& n :
        testing_db::rows(*profils, QStringLiteral("SELECT NAME FROM MENU WHERE DOMAINE_ID = 2")))
        rowsOfMenu.insert(n);

    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->FormShow();
    // Quitter stays whatever the rights.
    EXPECT_EQ(reachable(*main) & rowsOfMenu, given + set({ "mitFQuitter" }));
}

TEST_F(MainWindowTest, AnExistingForecastAndTheDotationsRightsShowTheBudgetMenusAndButton)
{
    allow(2, { m::mitGestion, m::mitGDotations, m::mitVoir, m::mitVDotations });
    // A budget row present before the start is what turns FPrevisionRecette to 'O'; without one it
    // is 'N' and mitGDRecette and mitGDComparaison stay hidden.
    exec({ QStringLiteral("INSERT INTO BUDGET (BUD_NUM, BUD_DATE) VALUES (0, '2026-02-01')") });
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->FormShow();
    EXPECT_EQ(main->state().FPrevisionRecette, QStringLiteral("O"));
    const QSet<QString> shown = reachable(*main);
    for (const char* name :
        { "mitGDRecette", "mitGDComparaison", "mitVDCreditnourriture", "mitVDEffectifs" })
        EXPECT_TRUE(shown.contains(QString::fromLatin1(name))) << name;
    EXPECT_EQ(shownButtons(*main), set({ "SpdBtnCN" }));
    EXPECT_TRUE(globale::gVoirDotations);
}

// The run answered No must come first. Yes writes activity 1 back to ETABLISSEMENT, as the last
// check shows, and with that the question would have no reason to come up again.
TEST_F(MainWindowTest, AnotherActivityHidesTheDotationsMenusUnlessTheUserReturnsToFood)
{
    allow(2, { m::mitGestion, m::mitGDotations, m::mitVoir, m::mitVDotations });
    exec(
        { QStringLiteral("INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE) VALUES (2, 'CENTRE LOISIRS')"),
            QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 2") });
    const QString question = QStringLiteral(
        "ATTENTION : Vous n'êtes pas en 'GESTION ALIMENTAIRE' mais en activité 'CENTRE LOISIRS'. "
        "Voulez-vous vous remettre en 'GESTION ALIMENTAIRE'?\r\n");
    {
        forms::ModalScript script;
        // The welcome dialog is scripted by hand instead of through startMain, because the answer
        // to the question has to be queued before the start-up begins to run.
        welcome(script);
        script.answer(QMessageBox::No);
        bool started = false;
        auto main = start(started);
        ASSERT_TRUE(started);
        EXPECT_EQ(script.texts(), QStringList { question });
        EXPECT_EQ(main->state().FActivite, 2);
        EXPECT_EQ(main->state().FLibelleActivite, QStringLiteral("CENTRE LOISIRS"));
        const QSet<QString> shown = reachable(*main);
        // The profile grants both Dotations menus, yet the activity hides them: the rights alone
        // do not decide. SpdBtnCN goes with them, which leaves no button at all.
        EXPECT_FALSE(shown.contains(QStringLiteral("mitGDotations")));
        EXPECT_FALSE(shown.contains(QStringLiteral("mitVDotations")));
        EXPECT_TRUE(shownButtons(*main).isEmpty());
    }
    {
        forms::ModalScript script;
        welcome(script);
        script.answer(QMessageBox::Yes);
        bool started = false;
        auto main = start(started);
        ASSERT_TRUE(started);
        EXPECT_EQ(main->state().FActivite, 1);
        EXPECT_TRUE(reachable(*main).contains(QStringLiteral("mitVDotations")));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);
}

// Three runs on one database, where each depends on the mark the last one left. Oui stops the
// start and keeps 'N', so the second run asks again; Non stores 'A' and lets the start go on, so
// the third run asks nothing.
TEST_F(MainWindowTest, TheRecoveryQuestionEndsTheRunOnOuiAndIsNotAskedAgainAfterNon)
{
    // The fixture sets 'A' to keep this question out of the other tests; 'N' brings it back.
    exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ETA_RECUP = 'N'") });
    // The lambda keeps only the pointer to the button's name. That works because the callers pass
    // string literals, which are still there when the dialog opens later.
    auto answerRecovery = [](forms::ModalScript& script, const char* button) {
        script.dialog(QStringLiteral("FmRecup"), [button](QDialog& d) {
            d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
        });
    };
    {
        forms::ModalScript script;
        welcome(script);
        answerRecovery(script, "BtnOUI");
        script.answer(QMessageBox::Ok);
        bool started = true;
        auto main = start(started);
        EXPECT_FALSE(started);
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("VOUS DEVEZ LANCER VOTRE RECUPERATION DES DONNEES DE "
                                         "Orvo AVANT D'UTILISER L'APPLICATION TORVEL.") });
        // The year is still null: the start-up stopped before it initialised the parameters.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).isNull());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETA_RECUP FROM ETABLISSEMENT")).toString(),
        QStringLiteral("N"));
    {
        forms::ModalScript script;
        welcome(script);
        answerRecovery(script, "BtnNON");
        bool started = false;
        auto main = start(started);
        EXPECT_TRUE(started);
        EXPECT_TRUE(script.boxes().empty());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETA_RECUP FROM ETABLISSEMENT")).toString(),
        QStringLiteral("A"));
    {
        forms::ModalScript script;
        auto main = startMain(script); // no question any more
        EXPECT_TRUE(main);
    }
}

TEST_F(MainWindowTest, TheMilkSubsidySwitchOverMustBeDoneAndFinished)
{
    struct Case {
        const char* what;
        const char* file;
        QString statement;
        QString message;
    };
    // The version in the second case has a blank on each side, so the check has to recognise 9.2
    // whatever surrounds it.
    const Case cases[] = {
        { "version table missing", "sans_version.fdb", QStringLiteral("DROP TABLE VERSIONS_BASE"),
            QStringLiteral("Vous devez effectuer la bascule ONILAIT pour cet établissement") },
        { "switch-over in progress", "bascule.fdb",
            QStringLiteral("UPDATE VERSIONS_BASE SET VERSION = ' 9.2 '"),
            QStringLiteral("Vous devez terminer la bascule ONILAIT de cet établissement") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a copy of its own under its own file name, so the table dropped in the
        // first is still there in the second.
        auto local
            = testing_db::attached(dbs.copy(QStringLiteral("stock"), QString::fromLatin1(c.file)));
        // The fixture wrote 'A' to its own stock database, not to this copy. Without it the
        // recovery question could come up, and no answer is scripted for that.
        testing_db::exec(*local, { QStringLiteral("UPDATE ETABLISSEMENT SET ETA_RECUP = 'A'") });
        testing_db::exec(*local, { c.statement });
        // The name is taken before reset closes the connection, because the installation row and
        // the check at the end both need it.
        const QString name = local->name();
        local.reset();
        // The fixture's row points to its own stock database; it goes so that the only
        // installation left is the damaged copy.
        testing_db::exec(*profils, { QStringLiteral("DELETE FROM INSTALLATION") });
        testing_db::exec(*profils,
            QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, "
                           "FIC_AIDE, VERSION) VALUES (10, 2, :B, '/opt/stock', '', 'V5.0')"),
            { { QStringLiteral("B"), name } });
        forms::ModalScript script;
        welcome(script);
        script.answer(QMessageBox::Ok);
        bool started = true;
        auto main = start(started);
        EXPECT_FALSE(started);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Warning);
        EXPECT_EQ(script.boxes()[0].text, c.message);
        // The window goes first, and the database is then read through a new connection: neither
        // the year nor the order number counter was touched.
        main.reset();
        auto check = testing_db::attached(name);
        EXPECT_TRUE(
            testing_db::scalar(*check, QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).isNull());
        EXPECT_EQ(check->generatorValue(QStringLiteral("GEN_COMMANDE_ID")), 0);
    }
}

TEST_F(MainWindowTest, OutsideTheFoodDomainOnlyTheForecastAndNoDailySheets)
{
    // A non-food domain installed beside the food one, on a database without the milk
    // subsidy's version table: its welcome dialog checks nothing.
    auto local = testing_db::attached(dbs.copy(QStringLiteral("stock"), QStringLiteral("gsa.fdb")));
    testing_db::exec(*local, { QStringLiteral("DROP TABLE VERSIONS_BASE") });
    const QString name = local->name();
    local.reset();
    // Copies the food menu for domain 6 with 600 added to both the ids and the parent ids, which
    // keeps the tree whole: mitGestion, 6, becomes 606. The names stay the same, so the window
    // finds its items as before, and the rights below must use the shifted ids.
    testing_db::exec(*profils,
        { QStringLiteral("INSERT INTO DOMAINE (DOMAINE_ID, COD_DOMAINE, NOM_DOMAINE, ICO_DOMAINE) "
                         "VALUES (6, 'GSA', 'Stock entretien', x'00')"),
            QStringLiteral(
                "INSERT INTO MENU (MENU_ID, DOMAINE_ID, MENU_PERE_ID, LL_MENU, NAME, RANG) "
                "SELECT MENU_ID + 600, 6, MENU_PERE_ID + 600, LL_MENU, NAME, RANG "
                "FROM MENU WHERE DOMAINE_ID = 2") });
    // The food installation stays in place beside this one, for the same establishment;
    // gCodeDomaine, set below before the start, makes the difference.
    testing_db::exec(*profils,
        QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, "
                       "FIC_AIDE, VERSION) VALUES (10, 6, :B, '/opt/stock', '', 'V5.0')"),
        { { QStringLiteral("B"), name } });
    allow(2,
        { 600 + m::mitGestion, 600 + m::mitGDotations, 600 + m::mitVoir, 600 + m::mitVStock,
            600 + m::mitVDotations });
    globale::gCodeDomaine = QStringLiteral("GSA");

    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->FormShow();
    const QSet<QString> shown = reachable(*main);
    EXPECT_TRUE(shown.contains(QStringLiteral("mitGDBudget")));
    // These stay hidden although mitGDotations and mitVStock, the menus they belong to, were
    // granted: here the domain overrules the rights.
    for (const char* hidden : { "mitGDRecette", "mitGDComparaison", "mitGDModificationEffectifs",
             "mitVSFcj", "mitVSFca" })
        EXPECT_FALSE(shown.contains(QString::fromLatin1(hidden))) << hidden;
    // Voir > Dotations follows the rights.
    EXPECT_TRUE(shown.contains(QStringLiteral("mitVDotations")));
    EXPECT_FALSE(shownButtons(*main).contains(QStringLiteral("SpdBtnFCJ")));
    EXPECT_FALSE(shownButtons(*main).contains(QStringLiteral("SpdBtnCN")));
    EXPECT_EQ(main->state().FLibelleActivite, QStringLiteral("Stock non alimentaire"));
    // The menu entry shows, but the flag stays false outside the food domain, so the two must not
    // be taken for the same thing.
    EXPECT_FALSE(globale::gVoirDotations);
}

TEST_F(MainWindowTest, TheDisplayOptionsOfTheUserSetTheBarsAndTheirItems)
{
    allow(2, { m::mitAffichage, m::mitABarreoutils, m::mitABarreetat });
    testing_db::exec(*profils,
        { QStringLiteral("INSERT INTO PARAM_AFFICH (UTILISATEUR_ID, "
                         "BARRE_OUTILS, BARRE_ETAT, MOSAIQUE) VALUES (2, 'N', 'O', 'V')") });
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    // A widget counts as visible only when its window is shown, so without this call the checks on
    // the bars would see false whatever the options say.
    main->show();
    QAction* outils = main->item(QStringLiteral("mitABarreoutils"));
    EXPECT_FALSE(outils->isChecked());
    EXPECT_FALSE(main->pnToolsBarMain()->isVisible());
    EXPECT_TRUE(main->item(QStringLiteral("mitABarreetat"))->isChecked());
    EXPECT_EQ(globale::gMosaique, QStringLiteral("V"));
    // The tool bar starts hidden by 'N' and the status bar shown by 'O', so one trigger each turns
    // them the other way and tests both directions.
    outils->trigger();
    EXPECT_TRUE(outils->isChecked());
    EXPECT_TRUE(main->pnToolsBarMain()->isVisible());
    main->item(QStringLiteral("mitABarreetat"))->trigger();
    EXPECT_FALSE(main->statusBar()->isVisible());
    main->close();
}

TEST_F(MainWindowTest, QuitterAsksFirstAndTheCloseBoxDoesNot)
{
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->show();
    // The box blocks inside trigger, so the answer has to be queued before the item is triggered.
    // After No the window and its data module must both still be there.
    script.answer(QMessageBox::No);
    main->item(QStringLiteral("mitFQuitter"))->trigger();
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(main->dm(), nullptr);
    script.answer(QMessageBox::Yes);
    main->item(QStringLiteral("mitFQuitter"))->trigger();
    EXPECT_FALSE(main->isVisible());
    // Leaving releases the data module at once, while the window object still exists, and clears
    // the global pointer to it as well.
    EXPECT_EQ(main->dm(), nullptr);
    EXPECT_EQ(stock::dmMain, nullptr);
    ASSERT_EQ(script.boxes().size(), 2u);
    for (const auto& box : script.boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Voulez-vous sortir de l'application ?"));
        EXPECT_EQ(box.caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(box.icon, QMessageBox::Question);
    }
}

TEST_F(MainWindowTest, TheWindowItemsArrangeAndCloseTheChildWindows)
{
    allow(2, { m::mitFenetre, m::mitNCascade, m::mitNMosaique, m::mitNFermer, m::mitNToutfermer });
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->show();
    main->item(QStringLiteral("mitNFermer"))->trigger(); // nothing to close
    for (int i = 0; i < 2; ++i) {
        auto* viewer = new QLabel(QStringLiteral("Crédit nourriture"));
        main->addChild(viewer);
    }
    // Arranging must work on two children and keep both; the positions themselves are not checked.
    main->item(QStringLiteral("mitNCascade"))->trigger();
    main->item(QStringLiteral("mitNMosaique"))->trigger();
    ASSERT_EQ(main->childCount(), 2);
    main->item(QStringLiteral("mitNToutfermer"))->trigger();
    EXPECT_EQ(main->childCount(), 0);
    // Nothing here may open a message box, including mitNFermer when there was no child window to
    // close.
    EXPECT_TRUE(script.boxes().empty());
    main->close();
}

TEST_F(MainWindowTest, FeatureItemsRunTheirHandlerOrSayTheyAreNotAvailable)
{
    int runs = 0;
    stock::WorkingState* seen = nullptr;
    // The handler is registered before the window is built. It writes to runs and seen by
    // reference, so it can only be used while this test is running.
    stock::registerMenuHandler(QStringLiteral("mitFArticle"), [&](stock::MenuContext& c) {
        ++runs;
        seen = &c.state;
        c.addChildWindow(new QLabel(QStringLiteral("liste")));
    });
    stock::registerStartupMenuHandlers();
    allow(2,
        { m::mitFichier, m::mitFArticle, m::mitOutils, m::mitOExtractionsKEMBAL, m::mitAide,
            m::mitAAproposdeTORVEL });
    forms::ModalScript script;
    auto main = startMain(script);
    ASSERT_TRUE(main);
    main->show();

    main->item(QStringLiteral("mitFArticle"))->trigger();
    main->item(QStringLiteral("SpdBtnArticle"))->trigger(); // the tool button shares it
    EXPECT_EQ(runs, 2);
    // Compares addresses: the handler works on the window's own state and not on a copy, so what
    // it changes there is seen by the window.
    EXPECT_EQ(seen, &main->state());
    EXPECT_EQ(main->childCount(), 2);

    // No handler of this test stands behind this item, so the window answers with a message that
    // contains the item's caption.
    script.answer(QMessageBox::Ok);
    main->item(QStringLiteral("mitOExtractionsKEMBAL"))->trigger();
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral(
            "La fonction « Extractions KEMBAL » n'est pas disponible dans cette version."));
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);

    script.dialog(QStringLiteral("fmApropos"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("A propos de l'application GESTION ALIMENTAIRE"));
        EXPECT_EQ(
            d.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("V5.0"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    main->item(QStringLiteral("mitAAproposdeTORVEL"))->trigger();
    // The checks on the about dialog sit inside its scripted step and would not run if it never
    // opened; this makes sure that nothing in the script was left over.
    EXPECT_TRUE(script.done());
    main->close();
}

} // namespace
