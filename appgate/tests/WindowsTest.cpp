// The program with its windows: message boxes through the forms kit, the splash window, the
// about panel, and whole runs by the program's main routine and by the built program.
#include "appgate/AboutPanel.h"
#include "appgate/Program.h"
#include "appgate/SplashWindow.h"
#include "appgate/WindowHost.h"
#include "appgate/tests/ScriptRunner.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/FileVersion.h"

#include "platform/testing/Paths.h"
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>

namespace appgate::test
{
namespace
{

// Where a window of this size is placed: centred on the primary screen.
QPoint centredOnScreen(const QSize& size)
{
    // The whole screen is used, not the area left free by task bars. The offset is worked out from
    // the two sizes alone, so the screen's top left corner is added for a primary screen that does
    // not start at (0, 0).
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    return area.topLeft() + window::centred(area.size(), size);
}

// The visible splash window, if any.
const SplashWindow* visibleSplash()
{
    // The window is recognised by its object name and visibility, and the cast makes no check of
    // its own: the name PASplash must belong to SplashWindow alone among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("PASplash") && w->isVisible())
            return static_cast<const SplashWindow*>(w);
    return nullptr;
}

// A modal script that also notes the splash text on screen when each box comes.
class WatchingScript : public forms::ModalScript
{
public:
    // The splash is noted before the base class answers the box, while the script is still waiting
    // on it. An empty string is added when no splash is visible, so entry i of splashes goes with
    // box i.
    QMessageBox::StandardButton messageBox(const forms::MessageBoxRequest& box) override
    {
        const SplashWindow* s = visibleSplash();
        splashes << (s ? s->text() : QString());
        return ModalScript::messageBox(box);
    }
    QStringList splashes;
};

// Gives each test its own temporary folder, which holds the script, any other file it writes and
// the log. Pointing the log folder there keeps runs apart from each other and from a real log.
class appgate_Windows : public ::testing::Test
{
protected:
    appgate_Windows() { options.logFolder = dir.path(); }

    // Runs the script by the program's main routine, with `arguments` after the script.
    int run(const QByteArray& script, const QStringList& arguments = {})
    {
        write(QStringLiteral("script.txt"), script);
        // The shared options are copied, so the arguments of one run do not remain for the next.
        Options o = options;
        // The program comes at index 0 and the script at index 1, so the first extra argument is
        // the one a script reads with ParamStr(2, "").
        o.arguments = QStringList {
            QCoreApplication::applicationFilePath(), path(QStringLiteral("script.txt"))
        } + arguments;
        return runProgram(o);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        // A fatal assertion only leaves this helper, which is why it returns void; the calling
        // test goes on with the failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A log that is absent or cannot be opened reads as an empty string. Tests that expect no log
    // therefore check that the file does not exist instead of comparing its text.
    QString log() const
    {
        QFile f(path(QStringLiteral("Vantor.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    Options options;
};

TEST_F(appgate_Windows, MessageDlgShowsItsBoxAndGivesTheButtonPressed)
{
    struct Case {
        const char* type;
        const char* buttons;
        QString caption;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons shown;
        QMessageBox::StandardButton pressed;
        const char* result;
    };
    // Type and button names are accepted in any of the cases used here, and a space may follow the
    // comma, as in MTWARNING with "mbOK, mbCancel". mbAll shows as YesToAll and gives MRALL, while
    // Help gives MRNONE. A custom box has no icon and takes the program's name as its caption.
    const Case cases[] = {
        { "mtConfirmation", "mbYes,mbNo", QStringLiteral("Confirmation"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, "MRNO" },
        { "MTWARNING", "mbOK, mbCancel", QStringLiteral("Avertissement"), QMessageBox::Warning,
            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, "MRCANCEL" },
        { "mtError", "mbAbort,mbRetry,mbIgnore", QStringLiteral("Erreur"), QMessageBox::Critical,
            QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Retry,
            "MRRETRY" },
        { "mtInformation", "mbOK,mbHelp", QStringLiteral("Information"), QMessageBox::Information,
            QMessageBox::Ok | QMessageBox::Help, QMessageBox::Help, "MRNONE" },
        { "mtCustom", "mbYes,mbAll", QStringLiteral("Vantor"), QMessageBox::NoIcon,
            QMessageBox::Yes | QMessageBox::YesToAll, QMessageBox::YesToAll, "MRALL" },
        { "mtCustom", "mbAbort,mbIgnore", QStringLiteral("Vantor"), QMessageBox::NoIcon,
            QMessageBox::Abort | QMessageBox::Ignore, QMessageBox::Ignore, "MRIGNORE" },
        { "mtInformation", "mbOK", QStringLiteral("Information"), QMessageBox::Information,
            QMessageBox::Ok, QMessageBox::Ok, "MROK" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        forms::ModalScript script;
        // The answer has to be queued before the run, because run() comes back only once the
        // script, and so its modal box, has ended.
        script.answer(c.pressed);
        const QByteArray call = QByteArray("MESSAGEDLG(\"Installer la mise à jour ?\", \"") + c.type
            + "\", \"" + c.buttons + "\")";
        // Tracing is turned on first because the check on the log below needs the file to be
        // written.
        EXPECT_EQ(run("$TRACE ON\n" + call + "\n"), 0);
        // Stops the test if the number of boxes is wrong, since the first one is read by index
        // just after.
        ASSERT_EQ(script.boxes().size(), 1u);
        const forms::ModalScript::Box& box = script.boxes()[0];
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.text, QStringLiteral("Installer la mise à jour ?"));
        EXPECT_EQ(box.buttons, c.shown);
        // The log repeats the arguments as the script wrote them, not the names they were matched
        // to: MTWARNING stays in upper case and "mbOK, mbCancel" keeps its inner space. Only the
        // commas between arguments are written without a space.
        EXPECT_TRUE(log().contains(
            QStringLiteral("Exécution méthode MessageDlg(\"Installer la "
                           "mise à jour ?\",\"%1\",\"%2\") = \"%3\"\n")
                .arg(QLatin1String(c.type), QLatin1String(c.buttons), QLatin1String(c.result))))
            << log().toStdString();
    }
}

TEST_F(appgate_Windows, TheErrorThatStopsARunIsShownUnderTheProgramsName)
{
    struct Case {
        QString scriptFile;
        QByteArray script;
        QString shown;
        QString logTail; // empty: no log file
    };
    // The cases fail at different stages: a script file that does not exist, a jump to an unknown
    // label, and a condition comparing an integer with a string. The names appear in upper case
    // because cleaning changes the script before it is interpreted. Only the second script turns
    // tracing on, so only it leaves a log.
    const Case cases[] = {
        { QStringLiteral("absent.txt"), {},
            QStringLiteral("Vantor : Erreur à la lecture du script"), {} },
        { QStringLiteral("script.txt"), "$trace on\ngoto nulle_part\n",
            QStringLiteral("Vantor : Identifiant non défini NULLE_PART"),
            QStringLiteral("Ligne : GOTO NULLE_PART\n"
                           "AppError - Vantor : Identifiant non défini NULLE_PART\n"
                           "FormDestroy\n") },
        { QStringLiteral("script.txt"), "var v\nv = 1\nif v = \"1\"\nendif\n",
            QStringLiteral("Vantor : Types d'opérandes incompatibles (IF V = \"1\")"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The cases share one folder. Without this removal the third case, which expects no log,
        // would find the one written by the second.
        QFile::remove(path(QStringLiteral("Vantor.log")));
        // The script is written under the same name each time, so absent.txt is never created and
        // the first case really has nothing to read.
        write(QStringLiteral("script.txt"), c.script);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        Options o = options;
        o.arguments = { QCoreApplication::applicationFilePath(), path(c.scriptFile) };
        // The error is shown in a box and also returned as status 1, where a run that completes
        // returns 0.
        EXPECT_EQ(runProgram(o), 1);
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].caption, QStringLiteral("Vantor"));
        EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(script.boxes()[0].text, c.shown);
        EXPECT_EQ(script.boxes()[0].buttons, QMessageBox::Ok);
        // In the traced case the error line is followed by FormDestroy, so the log must still be
        // written to its end after a failure.
        if (c.logTail.isEmpty())
            EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vantor.log"))));
        else
            EXPECT_TRUE(log().endsWith(c.logTail)) << log().toStdString();
    }
}

TEST_F(appgate_Windows, TheSplashWindowFitsItsTextAndIsCentred)
{
    // One host serves all the cases, so the text changes on an existing splash, and the last case
    // can show that the width goes down again from a larger one.
    WindowHost host;
    const QString longText(400, QLatin1Char('x'));
    const QString middle = QStringLiteral("Mise à jour de la base en cours, veuillez patienter");
    struct Case {
        QString text;
        int width; // 0: the text's own width plus the margins
    };
    // The width is held between 240 and 640. OK is too short and gets the lower limit, 400 letters
    // are too long and get the upper one, and the middle text falls in between.
    const Case cases[] = {
        { QStringLiteral("OK"), 240 }, { longText, 640 }, { middle, 0 },
        { QStringLiteral("OK"), 240 }, // a shorter text after a longer one shrinks the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(host.showSplash(c.text));
        const SplashWindow* s = host.splash();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(visibleSplash(), s);
        EXPECT_EQ(s->text(), c.text);
        // The text is measured with the window's own font, as its width in pixels differs from one
        // system to another and cannot be written here as a constant.
        const int advance = QFontMetrics(s->font()).horizontalAdvance(c.text);
        const int width = c.width ? c.width : advance + 60;
        if (!c.width) {
            // With 60 for the margins, 180 gives 240 and 580 gives 640. Outside these bounds a
            // limit would apply, and the case would no longer test the width taken from the text.
            ASSERT_GT(advance, 180);
            ASSERT_LT(advance, 580);
        }
        EXPECT_EQ(s->size(), QSize(width, 40));
        EXPECT_EQ(s->pos(), centredOnScreen(QSize(width, 40)));
        EXPECT_TRUE(s->windowFlags().testFlag(Qt::FramelessWindowHint));
    }
    host.hideSplash();
    // The host still gives its splash after hiding it: the window is hidden, not destroyed, so the
    // pointer can be used here.
    EXPECT_FALSE(host.splash()->isVisible());
    EXPECT_EQ(visibleSplash(), nullptr);
    // Hiding a splash that is already hidden must change nothing, as a script may call HideSplash
    // more than once.
    host.hideSplash();
    EXPECT_FALSE(host.splash()->isVisible());
}

TEST_F(appgate_Windows, WithoutAScriptTheAboutPanelShowsTheVersionUntilOk)
{
    write(QStringLiteral("plain.txt"), "pas un programme");
    struct Case {
        QString program;
        QString version;
    };
    // The version comes from the file named by the first argument, so a plain text file in that
    // place leaves the label empty instead of showing the version of the running program.
    const Case cases[] = {
        { QCoreApplication::applicationFilePath(),
            QStringLiteral("Version : ") + sys::FileVersion::own() },
        { path(QStringLiteral("plain.txt")), QString() }, // no version: the label stays blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        forms::ModalScript script;
        // The handler runs while runProgram() is waiting on the dialog, so position, labels and
        // button are checked on the live panel. Capturing the case by reference is sound because
        // the run ends within the same turn of the loop.
        script.dialog(QStringLiteral("PAAbout"), [&c](QDialog& d) {
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(d.size(), QSize(262, 173));
            EXPECT_EQ(d.pos(), centredOnScreen(QSize(262, 173)));
            const auto* product = d.findChild<QLabel*>(QStringLiteral("LAProduit"));
            const auto* version = d.findChild<QLabel*>(QStringLiteral("LAVersion"));
            const auto* logo = d.findChild<QLabel*>(QStringLiteral("IMLogo"));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("BBOk"));
            // Every child is looked up by its object name, and findChild gives null when the name
            // or the type does not match, so all four are checked before use.
            ASSERT_TRUE(product && version && logo && ok);
            EXPECT_EQ(product->text(), QStringLiteral("Vantor"));
            EXPECT_EQ(version->text(), c.version);
            EXPECT_FALSE(logo->pixmap().isNull());
            EXPECT_EQ(ok->text(), QStringLiteral("OK"));
            EXPECT_TRUE(d.rect().contains(ok->geometry()));
            // The click closes the panel, which lets runProgram() return.
            ok->click();
        });
        Options o = options;
        // With the program's path alone there is no script to run, and that is what leads to the
        // panel. This way ends with status 0, no message box and no log.
        o.arguments = { c.program };
        EXPECT_EQ(runProgram(o), 0);
        EXPECT_EQ(script.dialogs(), QStringList { QStringLiteral("PAAbout") });
        EXPECT_TRUE(script.boxes().empty());
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vantor.log"))));
    }
}

TEST_F(appgate_Windows, TheProgramRunsAScriptWithItsWindowsAndTraceLog)
{
    WatchingScript script;
    // Answers are used in the order given: No for the question, then Ok for the information box.
    script.answer(QMessageBox::No).answer(QMessageBox::Ok);
    // The loop takes N from 0 to 2 in two turns. The answer No makes R equal to "MRNO", so the IF
    // block runs, replaces R with the extra argument and shows it in the second box.
    const int status = run("// Installation du poste\n"
                           "$TRACE ON\n"
                           "VAR R\n"
                           "VAR N\n"
                           "N = 0\n"
                           "ShowSplash(\"Préparation du poste\")\n"
                           "REPEAT\n"
                           "  N = ADD(N, 1)\n"
                           "UNTIL N = 2\n"
                           "R = MessageDlg(\"Installer ?\", \"mtConfirmation\", \"mbYes,mbNo\")\n"
                           "HideSplash()\n"
                           "IF R = \"MRNO\"\n"
                           "  R = ParamStr(2, \"\")\n"
                           "  MessageDlg(R, \"mtInformation\", \"mbOK\")\n"
                           "ENDIF\n",
        { QStringLiteral("Installation refusée") });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("Installer ?"), QStringLiteral("Installation refusée") }));
    // The splash stands behind the first box and is gone by the second.
    EXPECT_EQ(script.splashes, (QStringList { QStringLiteral("Préparation du poste"), QString() }));
    // Ending the run must leave no splash on screen for the tests that follow.
    EXPECT_EQ(visibleSplash(), nullptr);
    // The whole log is compared, so the order counts too. Steps made before $TRACE ON is
    // interpreted are present, while the comment and the VAR lines are never traced as lines.
    // REPEAT appears once because a false UNTIL goes back to the line after it. Conditions and
    // calls show the values of variables, with strings in quotes and integers without.
    EXPECT_EQ(log(),
        QStringLiteral(
            "FormCreate\n"
            "FormActivate\n"
            "Vérification des paramètres\n"
            "Lecture du script\n"
            "Nettoyage du script\n"
            "Récupération des constantes et variables\n"
            "Récupération des labels\n"
            "Début interprétation\n"
            "Ligne : $TRACE ON\n"
            "Ligne : N = 0\n"
            "Ligne : SHOWSPLASH(\"Préparation du poste\")\n"
            "Exécution méthode ShowSplash(\"Préparation du poste\") = \"TRUE\"\n"
            "Ligne : REPEAT\n"
            "Ligne : N = ADD(N, 1)\n"
            "Exécution méthode Add(0, 1) = 1\n"
            "Ligne : UNTIL N = 2\n"
            "Evaluation Condition 1 = 2 = FALSE\n"
            "Ligne : N = ADD(N, 1)\n"
            "Exécution méthode Add(1, 1) = 2\n"
            "Ligne : UNTIL N = 2\n"
            "Evaluation Condition 2 = 2 = TRUE\n"
            "Ligne : R = MESSAGEDLG(\"Installer ?\", \"mtConfirmation\", \"mbYes,mbNo\")\n"
            "Exécution méthode MessageDlg(\"Installer ?\",\"mtConfirmation\",\"mbYes,mbNo\") "
            "= \"MRNO\"\n"
            "Ligne : HIDESPLASH()\n"
            "Exécution méthode HideSplash() = \"TRUE\"\n"
            "Ligne : IF R = \"MRNO\"\n"
            "Evaluation Condition \"MRNO\" = \"MRNO\" = TRUE\n"
            "Ligne : R = PARAMSTR(2, \"\")\n"
            "Exécution méthode ParamStr(2,\"\") = \"Installation refusée\"\n"
            "Ligne : MESSAGEDLG(R, \"mtInformation\", \"mbOK\")\n"
            "Exécution méthode MessageDlg(\"Installation refusée\",\"mtInformation\",\"mbOK\") "
            "= \"MROK\"\n"
            "Ligne : ENDIF\n"
            "Fin interprétation\n"
            "FormDestroy\n"));
}

TEST_F(appgate_Windows, TheBuiltProgramRunsAScriptAndWritesItsLogAtHome)
{
    // This script opens no message box: it runs in another process, where the modal scripts of
    // these tests could not press a button.
    write(QStringLiteral("script.txt"),
        "$TRACE ON\nVAR A\nA = PARAMSTR(2, \"\")\nSHOWSPLASH(A)\nHIDESPLASH()\n");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The log goes to the home folder here, so HOME is set to the temporary folder, where log()
    // looks for it. The offscreen platform lets the windows open without a display.
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    // QProcess passes each list item as one argument, so "Poste prêt" keeps its space and arrives
    // whole as ParamStr 2.
    program.start(testing_paths::program(QStringLiteral(APPGATE_PROGRAM)),
        { path(QStringLiteral("script.txt")), QStringLiteral("Poste prêt") });
    // The exit status and code have a meaning only once the process has finished; the wait is
    // limited to 30 seconds so that a stuck program fails the test instead of holding it.
    ASSERT_TRUE(program.waitForFinished(30000));
    // The exit code is valid only after a normal exit, so a crash is checked for separately.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString text = log();
    EXPECT_TRUE(text.startsWith(QStringLiteral("FormCreate\nFormActivate\n")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Exécution méthode ParamStr(2,\"\") = \"Poste prêt\"\n"
                                     "Ligne : SHOWSPLASH(A)\n"
                                     "Exécution méthode ShowSplash(\"Poste prêt\") = \"TRUE\"\n")))
        << text.toStdString();
    // The closing lines show that the program reached its ordinary end and wrote the log after the
    // form was destroyed.
    EXPECT_TRUE(text.endsWith(QStringLiteral("Fin interprétation\nFormDestroy\n")));
}

} // namespace
} // namespace appgate::test
