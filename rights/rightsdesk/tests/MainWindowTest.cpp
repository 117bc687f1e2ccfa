// rightsdesk's launch, start-up and main window on a real profiles database; its menu
// against the delivered MENU rows of its domain; the two text exports.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QTemporaryDir>

#include "platform/core/Win1252.h"
#include "platform/testing/Paths.h"
#include "rights/rightsdesk/Lancement.h"
#include "rights/rightsdesk/Nomenclature.h"
#include "rights/rightsdesk/Tfm_Main.h"
#include "rights/rightsdesk/UserWrites.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"
#include "rights/toolbox/LaunchToken.h"

using namespace rightsdesk;

namespace
{

// Adds to the shared fixture what these tests need: a launch token placed in the process
// environment, and text files read back as lines so that an export can be compared with its
// reference. The database side (`dm`, `etabA`, `exec`, `rows`) comes from the base class.
class RightsdeskMainWindow : public rightsdesk_testing::RightsdeskFixture
{
protected:
    // The environment belongs to the whole test process, so a token left in it would reach the
    // tests that run next.
    void TearDown() override
    {
        qunsetenv(rights::kLaunchTokenVariable);
        RightsdeskFixture::TearDown();
    }

    QString issue(int user, int etab)
    {
        const QString token = rights::issueLaunchToken(check, user, etab);
        qputenv(rights::kLaunchTokenVariable, token.toLatin1());
        return token;
    }

    // Reads a Windows-1252 file as lines and requires CRLF after the last one. "a\r\nb\r\n" splits
    // into "a", "b" and "", and the empty tail is dropped, leaving two lines. Just one tail is
    // dropped, so a blank last line in the file still counts. An empty file gives an empty list.
    QStringList fileLines(const QString& path)
    {
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // A file that can't be opened therefore records a failure and goes on with no bytes.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n"));
        QStringList lines = core::fromWin1252(bytes).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // References go through the same decoding as the exported files, so both sides of a comparison
    // are split and checked alike.
    QStringList reference(const QString& name)
    {
        return fileLines(
            testing_paths::inSource(QStringLiteral(TORVEL_TEST_REFERENCE_DIR "/") + name));
    }
};

} // namespace

TEST_F(RightsdeskMainWindow, OnlyTORVELRunsRightsdeskAndALineOfTheWrongFormIsRefusedFirst)
{
    const int jd = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"), { etabA });
    // The user is given a profile on domain 1, so the refusal of the first case comes from the
    // login and not from missing rights.
    hold(jd, addProfil(QStringLiteral("PROFS"), { 1 }), etabA);
    // The launch check is given an unattached database, as in a real start; the end of the loop
    // restores that state for the next case.
    dm.IBDtbTorvel.detach();
    struct Case {
        const char* what;
        QStringList line;
        QString message;
    };
    const QString a = QString::number(etabA);
    const QString j = QString::number(jd);
    // Each line has one thing wrong: the first is well formed but has another login, the second
    // lacks the user id, and the third has all six arguments with an establishment id of 0.
    const Case cases[] = {
        { "another user holding the profiles domain",
            { QStringLiteral("JDUPONT"), QStringLiteral("*"), a, QStringLiteral("PRO"),
                QStringLiteral("0440001A"), j },
            kAccesInterdit },
        { "five arguments",
            { QStringLiteral("TORVEL"), QStringLiteral("*"), a, QStringLiteral("PRO"),
                QStringLiteral("0440001A") },
            kErreurNombreParametres },
        { "establishment 0",
            { QStringLiteral("TORVEL"), QStringLiteral("*"), QStringLiteral("0"),
                QStringLiteral("PRO"), QStringLiteral("0440001A"), QStringLiteral("1") },
            kErreurParametres },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A launch token serves once, so each case gets a new one.
        issue(jd, etabA);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(rightsdesk::VerifieParametresLancement(c.line, dm));
        EXPECT_EQ(script.texts(), QStringList { c.message });
        if (dm.IBDtbTorvel.connected())
            dm.IBDtbTorvel.detach();
    }
}

TEST_F(RightsdeskMainWindow, TheStartUpFillsTheCaptionTheStatusBarAndTheDisplayOptions)
{
    // For user 1: tool bar off ('N'), status bar on ('O'), tiling 'V'. The two bars differ so that
    // swapped columns would show.
    exec(QStringLiteral("INSERT INTO PARAM_AFFICH VALUES (1, 'N', 'O', 'V')"));
    Tfm_Main main(dm);
    forms::ModalScript script;
    ASSERT_TRUE(main.FormCreate());
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(
        main.windowTitle(), QStringLiteral("Gestion des Profils V1.0 - Etablissement 0440001A"));
    EXPECT_EQ(main.pnlUtilisateur->text(), QStringLiteral("Utilisateur : TORVEL"));
    EXPECT_EQ(main.pnlChemin->text(), path);
    EXPECT_FALSE(main.Barredoutils->isChecked());
    EXPECT_TRUE(main.Barredetat->isChecked());
    EXPECT_EQ(globale::gMosaique, QStringLiteral("V"));
    // An action keeps its own visibility flag, so this holds even though the window is never
    // shown.
    EXPECT_FALSE(main.Nommenus->isVisible());

    // The options saved; an administrator without a row gets one.
    exec(QStringLiteral("DELETE FROM PARAM_AFFICH"));
    ASSERT_TRUE(
        enregistreOptions(dm, 1, QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("H")));
    // Joining the three columns checks them together, and the one-entry list also proves that a
    // single row was made.
    EXPECT_EQ(rows(QStringLiteral("SELECT BARRE_OUTILS || BARRE_ETAT || MOSAIQUE FROM PARAM_AFFICH "
                                  "WHERE UTILISATEUR_ID = 1")),
        QStringList { QStringLiteral("ONH") });
}

TEST_F(RightsdeskMainWindow, WithoutAnInstallationRowTheHelpIsSaidUnavailableAndTheStartGoesOn)
{
    exec(QStringLiteral("DELETE FROM INSTALLATION WHERE ETAB_ID = :E AND DOMAINE_ID = 1"),
        { { "E", etabA } });
    Tfm_Main main(dm);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(main.FormCreate());
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Impossible d'initialiser le fichier d'aide.\r\nL'aide ne "
                                     "sera pas disponible dans l'application.") });
}

TEST_F(RightsdeskMainWindow, TheMenuNamesAreTheDeliveredMenuRowsOfTheProfilesDomain)
{
    Tfm_Main main(dm);
    // The MENU rows of PRO in the line form of the export.
    const QStringList delivered = rows(QStringLiteral(
        "SELECT 'PRO|' || M.NAME || '|' || M.LL_MENU || '|' || COALESCE(P.NAME, '') || '|' || "
        "M.RANG FROM MENU M LEFT JOIN MENU P ON P.MENU_ID = M.MENU_PERE_ID WHERE M.DOMAINE_ID = 1 "
        "ORDER BY COALESCE(P.RANG, M.RANG), M.MENU_PERE_ID NULLS FIRST, M.RANG"));
    // The query sorts by the parent's rank, or the row's own at the top level. A menu of rank 2
    // and its item of rank 1 both sort under 2; NULLS FIRST then puts the menu before its item.
    EXPECT_EQ(lignesMenu(*main.menuBar()), delivered);
    EXPECT_EQ(lignesMenu(*main.menuBar()), reference(QStringLiteral("MENU.TXT")));
}

TEST_F(RightsdeskMainWindow, TheExportWritesBothFilesAsTheReferencesHoldThem)
{
    Tfm_Main main(dm);
    QTemporaryDir dir;
    const QString erreurs = dir.filePath(QStringLiteral("ERREUR.TXT"));
    const QString menus = dir.filePath(QStringLiteral("MENU"));
    forms::ModalScript script;
    // The dialogs are answered in the order the export opens them, errors file first. `file` is
    // captured by value because the handlers run at the trigger, after the loop variable is gone.
    for (const QString& file : { erreurs, menus })
        script.dialog(QStringLiteral("FileDialog"), [file](QDialog& d) {
            static_cast<QFileDialog&>(d).selectFile(file);
            d.accept();
        });
    script.answer(QMessageBox::Ok);
    // The item is hidden: its action runs directly.
    main.Nommenus->trigger();
    EXPECT_EQ(script.texts(),
        QStringList {
            QStringLiteral("Constitution de la nomenclature des menus terminée avec SUCCES") });
    EXPECT_EQ(fileLines(erreurs), reference(QStringLiteral("ERREUR.TXT")));
    // A name without extension takes ".txt".
    EXPECT_EQ(fileLines(menus + QStringLiteral(".txt")), reference(QStringLiteral("MENU.TXT")));
}

TEST_F(RightsdeskMainWindow, ACancelledFileChoiceStopsTheExportAndAnUnwritableFileSaysSo)
{
    Tfm_Main main(dm);
    QTemporaryDir dir;
    {
        // The inner scope ends this script before the next one is set up.
        forms::ModalScript script;
        script.dialog(QStringLiteral("FileDialog"), [](QDialog& d) { d.reject(); });
        main.Nommenus->trigger();
        EXPECT_TRUE(script.boxes().empty());
    }
    forms::ModalScript script;
    script.dialog(QStringLiteral("FileDialog"), [&](QDialog& d) {
        // The "absent" folder is never created, so the file can't be opened for writing.
        static_cast<QFileDialog&>(d).selectFile(dir.filePath(QStringLiteral("absent/ERREUR.TXT")));
        d.accept();
    });
    script.answer(QMessageBox::Ok);
    main.Nommenus->trigger();
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("ECHEC de la constitution de la nomenclature des menus") });
}

TEST(Nomenclature, ACaptionLosesItsFirstAmpersandOnly)
{
    // "A && B" is the telling case: one ampersand goes and the other stays, where removing both
    // would leave "A  B".
    const std::pair<const char*, const char*> cases[] = {
        { "&Fichier", "Fichier" },
        { "Ba&rre d'état", "Barre d'état" },
        { "A && B", "A & B" },
        { "Sans", "Sans" },
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(sansEsperluette(QString::fromUtf8(caption)), QString::fromUtf8(expected));
}

TEST(RightsdeskInstance, ASecondStartWithTheSameThreeValuesEnds)
{
    // An empty runtime directory of its own keeps the test apart from any instance running in the
    // session.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    globale::reset();
    globale::gLogin = QStringLiteral("TORVEL");
    globale::gEtabId = 10;
    globale::gCodeDomaine = QStringLiteral("PRO");
    ASSERT_TRUE(ActiveInstancePrecedente());
    EXPECT_EQ(
        globale::gTitreApplication, QStringLiteral("Gestion des Profils - TORVEL TORVEL 10 PRO"));
    // The first call added login, establishment and domain to the title. It is put back so that
    // the second start begins from the same text as the first.
    globale::gTitreApplication = QStringLiteral("Gestion des Profils - TORVEL");
    EXPECT_FALSE(ActiveInstancePrecedente());
    // Another establishment is another run.
    globale::gTitreApplication = QStringLiteral("Gestion des Profils - TORVEL");
    // Changing the establishment from 10 to 11, with login and domain the same, is enough to make
    // a separate run.
    globale::gEtabId = 11;
    EXPECT_TRUE(ActiveInstancePrecedente());
    // The instance is ended while the variable still points to the temporary directory.
    finInstance();
    qunsetenv("XDG_RUNTIME_DIR");
}
