/*
 * Starts milkswitch's main window on a throwaway database and checks what the user is told, which
 * windows and menus open and which version state is left. A test shapes the database through its
 * own connection `d`, normally detaches it, then lets `start` connect a TdmMain and run
 * FormCreate, which decides whether the program goes on. Message boxes are modal, so their answers
 * are queued in a ModalScript before the action that raises them. The window has to be reset
 * before its TdmMain goes out of scope.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "milkswitch/Globale.h"
#include "milkswitch/TMainForm.h"
#include "milkswitch/TdmMain.h"
#include "milkswitch/TdmProfils.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/TfrmValidation.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/kit/ModeleVisu.h"
#include "milkswitch/tests/Menus.h"
#include "milkswitch/tests/OlderStock.h"
#include "platform/core/Clock.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/SingleInstance.h"

using namespace milkswitch;
using testing_db::scalar;

namespace
{

// Two connections can meet on one database file: `d` from the base fixture and the one inside
// TdmMain. While `d` is attached it counts as another user, which some tests avoid and others rely
// on.
class Startup : public milkswitchtest::OlderStock
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it creates the database whose `name` is used by `start`.
        // The globals outlive a test, so they are set again for the next one.
        OlderStock::SetUp();
        globale::gLogin = QStringLiteral("DUPONT");
        globale::gUAJ = QStringLiteral("0123456A");
    }

    // The start-up of milkswitch on the test's database, its connection of its own.
    bool start(TdmMain& dm, TMainForm*& main)
    {
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. `main`
        // is set even when FormCreate answers false, so a refused start leaves a window to reset
        // as well.
        EXPECT_TRUE(dm.ConnecteBase(name));
        window = std::make_unique<TMainForm>(dm);
        main = window.get();
        return main->FormCreate();
    }

    // The steps prepared in the test's database (in `version` when given), which milkswitch
    // then has to itself.
    void prepare(const QString& version = {})
    {
        // The order matters: the articles must exist when the preparation copies their categories,
        // and MajVersion needs the version table that the preparation creates. Without `version`
        // the state stays at prepared, "9.0".
        milkswitchtest::seedArticles(*d);
        TdmStructureBD(*d).InitialiseBascule();
        if (!version.isEmpty())
            MajVersion(*d, version);
        // Detached last; a connection left open would make the next start refuse.
        d->detach();
    }

    // The main window of the last start; a test resets it before the TdmMain it was given
    // goes (its lists work on that connection).
    std::unique_ptr<TMainForm> window;
};

} // namespace

TEST_F(Startup, decidesFromTheVersionState)
{
    // `prepare` brings the older database into the state under test, `mainWindow` is the expected
    // answer of FormCreate, and `messages` are the boxes in the order they appear.
    struct Case {
        const char* name;
        std::function<void(db::Database&)> prepare;
        bool mainWindow;
        QStringList messages;
        QString versionAfter;
    } cases[] = {
        { "finished", [](db::Database& d) { TdmStructureBD(d).BasculeAutomatique(); }, false,
            { "La Bascule Onilait a déjà été effectuée pour cet établissement." },
            kVersionFinished },
        { "stopped half-way",
            [](db::Database& d) {
                // A version table without a row is what an interrupted preparation leaves, so no
                // real interruption is needed.
                testing_db::exec(
                    d, QStringList { "create table VERSIONS_BASE (VERSION char(10) not null)" });
            },
            false,
            { "La précédente exécution de la bascule s'est mal terminée :  vous devez repartir "
              "d'une sauvegarde. " },
            kVersionEmpty },
        { "no categorised article", [](db::Database&) {}, false,
            { "Il n'y a aucun article Onilait dans cette base. La bascule va se faire "
              "automatiquement.",
                "La bascule est terminée." },
            kVersionFinished },
        { "first run", [](db::Database& d) { milkswitchtest::seedArticles(d); }, true, {},
            kVersionPrepared },
        { "mapping entered",
            [](db::Database& d) {
                // A start on work already under way must resume it: the state stays at "mapping
                // entered" and is not prepared afresh.
                milkswitchtest::seedArticles(d);
                TdmStructureBD(d).InitialiseBascule();
                MajVersion(d, kVersionMappingEntered);
            },
            true, {}, kVersionMappingEntered },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, case1.fdb, case2.fdb and so on, so that no case sees the state
        // left by the one before.
        makeOlder(QStringLiteral("case%1.fdb").arg(++n));
        c.prepare(*d);
        d->detach(); // milkswitch alone on the database
        forms::ModalScript script;
        // One Ok per expected message, queued before the start; the automatic switch-over needs
        // two, the cases that open the main window none.
        for (int i = 0; i < c.messages.size(); ++i)
            script.answer(QMessageBox::Ok);
        TdmMain dm;
        TMainForm* main = nullptr;
        EXPECT_EQ(start(dm, main), c.mainWindow);
        EXPECT_EQ(script.texts(), c.messages);
        // Attached again only after FormCreate has decided, so this connection cannot cause a
        // refusal.
        d = testing_db::attached(name);
        EXPECT_EQ(LitVersion(*d), c.versionAfter);
        if (c.mainWindow) {
            EXPECT_EQ(main->panelUtilisateur->text(), "Utilisateur : DUPONT");
        }
        // `dm` ends with this pass of the loop, while `window` belongs to the fixture and would
        // outlive it.
        window.reset();
    }
}

TEST_F(Startup, refusesWhileAnotherProgramIsAttached)
{
    // With categorised articles an accepted start would prepare the steps, so a state still
    // "missing" afterwards proves that the refusal came before any change.
    milkswitchtest::seedArticles(*d);
    // The test's own connection stands for another workstation's stock program.
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        TdmMain dm;
        TMainForm* main = nullptr;
        EXPECT_FALSE(start(dm, main));
        EXPECT_EQ(script.texts(), QStringList({ kAutresUtilisateursLancement }));
        EXPECT_EQ(LitVersion(*d), kVersionMissing);
        window.reset();
    }
    // A listing that fails refuses too, with its reason.
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        // The function given to TdmMain takes the place of the count of other connections. Its
        // exception must end up as a refusal with a message, not escape from the start-up.
        TdmMain dm([](db::Database&) -> int { throw std::runtime_error("monitoring refusé"); });
        TMainForm* main = nullptr;
        EXPECT_FALSE(start(dm, main));
        EXPECT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().value(0).endsWith("monitoring refusé"));
        window.reset();
    }
    // Alone, it prepares the steps.
    d->detach();
    // No script here: a start that is allowed shows no box.
    TdmMain dm;
    TMainForm* main = nullptr;
    EXPECT_TRUE(start(dm, main));
    window.reset();
    d = testing_db::attached(name);
    EXPECT_EQ(LitVersion(*d), kVersionPrepared);
}

TEST_F(Startup, validationIsRefusedWhenAProgramAttachedSinceTheStart)
{
    prepare(kVersionMappingValidated);
    TdmMain dm;
    TMainForm* main = nullptr;
    ASSERT_TRUE(start(dm, main));
    d = testing_db::attached(name); // attaches after the start-up's check
    forms::ModalScript script;
    // Valider raises the question and then the refusal, answered by Yes and Ok below. The dialog
    // is still open after that, so Annuler is needed to close it and let the trigger return.
    script.dialog("frmValidation", [](QDialog& dialog) {
        auto& v = static_cast<TfrmValidation&>(dialog);
        QTest::mouseClick(v.btValider, Qt::LeftButton);
        QTest::mouseClick(v.BoutonAnnuler1, Qt::LeftButton);
    });
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    main->ActionValidation->trigger();
    // Every queued answer was used, so both boxes and the dialog did appear.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts().last(), kAutresUtilisateursValidation);
    // The Yes alone changes nothing: the other connection is looked for again before the
    // validation is carried out.
    EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);
    window.reset();
}

TEST_F(Startup, stepsFollowTheStateReadWhenChosen)
{
    prepare();
    TdmMain dm;
    TMainForm* main = nullptr;
    ASSERT_TRUE(start(dm, main));
    main->show();
    forms::ModalScript script;
    // "9.0": validation refused; step 2 offers step 1 first, and opens on No.
    script.answer(QMessageBox::Ok).answer(QMessageBox::No);
    // Two boxes are expected: validation is refused with Ok, then step 2 asks its question and
    // gets No, which opens the article list.
    main->ActionValidation->trigger();
    main->ActionParArticle->trigger();
    EXPECT_EQ(script.texts(),
        QStringList({ "Vous devez effectuer la bascule par catégorie et/ou par article.",
            "Voulez-vous effectuer la saisie de la bascule Onilait par catégorie?" }));
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // Opening the article list after declining step 1 is recorded at once, moving the state from
    // "9.0" to "9.3".
    EXPECT_EQ(dm.LitVersion(), kVersionArticlesOpened);
    // Step 1 closes the article list.
    main->ActionParCategorie->trigger();
    // Pending events run first, so that the windows are counted once the change of list has
    // settled.
    QCoreApplication::processEvents();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->mdiArea()->subWindowList()[0]->windowTitle(), "Basculement par catégorie");
    // Choosing the step whose list is already open must not add a second window.
    main->ActionParCategorie->trigger();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // "9.1": step 2 refused.
    MajVersion(dm.IBDatabase, kVersionMappingEntered);
    // The state was just changed directly in the database, without telling the window, so the
    // refusal shows that the action reads it again when chosen.
    script.answer(QMessageBox::Ok);
    main->ActionParArticle->trigger();
    EXPECT_EQ(script.texts().last(),
        "Vous devez effectuer la validation de la saisie de la bascule Onilait par catégorie.");
    // Quitting asks; Annuler keeps the program running.
    script.answer(QMessageBox::Cancel);
    main->ActionQuitter->trigger();
    EXPECT_TRUE(main->isVisible());
    // The space before the question mark is a no-break space, so an ordinary one would not match.
    EXPECT_EQ(script.boxes().back().text, "Voulez-vous quitter la bascule\u00A0?");
    // Closing the window asks the same way as the menu item, so this Ok has to be queued before
    // close().
    script.answer(QMessageBox::Ok);
    main->close();
    EXPECT_FALSE(main->isVisible());
    window.reset();
}

TEST_F(Startup, everyActionOfAStepIsOnItsWindowsMenus)
{
    using milkswitchtest::barMenu;
    using milkswitchtest::barTitles;
    using milkswitchtest::reachable;
    prepare();
    TdmMain dm;
    TMainForm* main = nullptr;
    ASSERT_TRUE(start(dm, main));
    main->show();
    // Before a step is opened, the bar holds no step menu.
    EXPECT_EQ(barTitles(*main), QStringList({ "Bascule Onilait", "&?" }));

    // Step 1: its menu on the bar, before the help menu, and the same items on the grid.
    main->ActionParCategorie->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(barTitles(*main), QStringList({ "Bascule Onilait", "&Bascule par catégorie", "&?" }));
    // The trailing spaces belong to the caption and are compared exactly; the help item of step 2
    // has none.
    const QStringList step1 { "&Modifier...", "&Valider les catégories", "&Aide     " };
    EXPECT_EQ(reachable(barMenu(*main, "&Bascule par catégorie")), step1);
    auto* categories = main->mdiArea()->subWindowList().value(0)->widget();
    // Both lists derive from TfrmModeleVisu, which gives access to the pop-up menu. The cast is
    // checked with ASSERT because the pointer is used right after.
    auto* list = dynamic_cast<TfrmModeleVisu*>(categories);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reachable(list->PopupMenu), step1);

    // Step 2 in place of step 1 (the state "9.0" first asks whether to do step 1).
    forms::ModalScript script;
    script.answer(QMessageBox::No);
    main->ActionParArticle->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(barTitles(*main), QStringList({ "Bascule Onilait", "&Bascule par article", "&?" }));
    const QStringList step2 { "&Modifier...", "&Aide" };
    EXPECT_EQ(reachable(barMenu(*main, "&Bascule par article")), step2);
    list = dynamic_cast<TfrmModeleVisu*>(main->mdiArea()->subWindowList().value(0)->widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(reachable(list->PopupMenu), step2);
    script.answer(QMessageBox::Ok);
    main->close();
    window.reset();
}

TEST_F(Startup, everyWindowShowsItsTextsWhole)
{
    // In this state both steps open without a question, which matters because no answer is queued
    // until the window closes. In "9.0", step 2 would stop on its question.
    prepare(kVersionMappingValidated);
    TdmMain dm;
    TMainForm* main = nullptr;
    ASSERT_TRUE(start(dm, main));
    main->show();
    forms::expectNothingClipped(main);
    main->ActionParCategorie->trigger();
    forms::expectNothingClipped(main);
    main->ActionParArticle->trigger();
    forms::expectNothingClipped(main);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    main->close();
    window.reset();
}

TEST_F(Startup, theStatusBarShowsTheSuitesDate)
{
    milkswitchtest::seedArticles(*d);
    d->detach();
    // Fixed before the start, because the date panel is checked against what the start-up wrote: 5
    // January 2008 reads 05/01/2008.
    core::Clock::setFixed(QDateTime(QDate(2008, 1, 5), QTime(10, 30)));
    TdmMain dm;
    TMainForm* main = nullptr;
    const bool started = start(dm, main);
    // Reset before the ASSERT: a failed ASSERT leaves the test at once and would hand the fixed
    // date to the tests that follow.
    core::Clock::reset();
    ASSERT_TRUE(started);
    EXPECT_EQ(main->panelDate->text(), "05/01/2008");
    window.reset();
}

// An establishment without its installation row in the profiles database: said, and the
// start-up goes no further.
TEST_F(Startup, aMissingInstallationRowIsSaid)
{
    TdmProfils profils;
    profils.PROFILSDatabase.attach(
        dbs.copy(QStringLiteral("profiles"), QStringLiteral("profils.fdb")),
        db::Credentials::suite());
    // A code and an id meant to match no installation, so the read finds no row; it must answer
    // false after exactly one message.
    globale::gCodeDomaine = QStringLiteral("ABSENT");
    globale::gEtabId = -1;
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(profils.LitInstallation());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList { "Problème de lecture de la table INSTALLATION\r\nVeuillez contacter votre "
                      "B.O.M.U." });
}

TEST(StartupPure, captionAndHelpFile)
{
    // The runs of spaces are part of the caption, and the establishment's code ends it.
    EXPECT_EQ(captionOf("0123456A"),
        " STOCK V5.0     (2010)                 Bascule ONILAIT              GESTION "
        "ALIMENTAIRE             0123456A");
    // Only the base name is replaced. Folder and extension are kept, with either kind of slash:
    // .hlp stays .hlp and .html stays .html.
    EXPECT_EQ(fichierAide("C:\\Aide\\Stock_Alimentaire.hlp"), "C:\\Aide\\bascule_onilait.hlp");
    EXPECT_EQ(fichierAide("/opt/aide/stock_alimentaire.html"), "/opt/aide/bascule_onilait.html");
}

TEST(SecondStart, endsSilently)
{
    // The test process takes the program's single-instance name and holds it until the end, so the
    // process launched below finds itself second.
    sys::SingleInstance first(QStringLiteral("milkswitch"));
    ASSERT_TRUE(first.start());
    QProcess second;
    // The program is expected in the same folder as the test binary.
    second.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/milkswitch"));
    // Five arguments: a first run would refuse them with a message.
    second.setArguments({ "u", "x", "12", "GAL", "0123456A" });
    second.start();
    // Allows 30 seconds; a second start that waited on a message box would run into this limit.
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Together with exit code 0 this shows that the instance check comes before the arguments are
    // looked at.
    EXPECT_FALSE(second.readAllStandardError().contains("nombre de param"));
}
