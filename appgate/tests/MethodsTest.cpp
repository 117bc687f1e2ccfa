// The methods that compute without touching the system: each call is checked through its
// trace line, which shows the arguments as received and the result with its type.
#include "appgate/Tokeniser.h"
#include "appgate/tests/ScriptRunner.h"

#include <QCoreApplication>
#include <QDir>

namespace appgate::test
{
namespace
{

// Both strings are decoded as UTF-8, since calls and traces hold accented letters. The call is the
// script expression put after "R = ", and the trace is what the log must show for it.
struct Case {
    const char* call;
    const char* trace; // after "Exécution méthode "
};

class appgate_Methods : public ScriptTest
{
protected:
    // Runs "R = call" for each case and compares the trace line of the outermost call.
    void expectCalls(std::initializer_list<Case> cases, const QStringList& arguments = {})
    {
        for (const Case& c : cases) {
            const Outcome r
                = run(QStringLiteral("VAR R\nR = ") + QString::fromUtf8(c.call), arguments);
            EXPECT_EQ(r.error(), "") << c.call;
            // Arguments are evaluated before the call that takes them, so the outermost call is
            // traced last: INTTOSTR(SUB(0, 42)) logs Sub first, then IntToStr(-42). The ASSERT
            // below ends the loop on an empty list, on which last() must not be called.
            const QStringList calls = r.calls();
            ASSERT_FALSE(calls.isEmpty()) << c.call;
            EXPECT_EQ(
                calls.last(), QStringLiteral("Exécution méthode ") + QString::fromUtf8(c.trace))
                << c.call;
        }
    }
};

TEST_F(appgate_Methods, Strings)
{
    // Positions count from 1, and 0 means not found: "cd" is at 3 in "abcdcd", the first of two
    // matches. A count past the end is cut, so SUBSTR("abc",2,10) gives "bc", and a start past the
    // end gives an empty string, not an error. Lengths are in characters, not bytes: "été" is 3.
    // REPLICATE repeats the first character only, and CHR(128) gives the euro sign, as in
    // Windows-1252.
    expectCalls({
        { "CONCAT(\"ab\",\"cd\")", "Concat(\"ab\",\"cd\") = \"abcd\"" },
        { "CONCAT(\"\",\"\")", "Concat(\"\",\"\") = \"\"" },
        { "SUBSTR(\"abcdef\",2,3)", "SubStr(\"abcdef\",2,3) = \"bcd\"" },
        { "SUBSTR(\"abc\",2,10)", "SubStr(\"abc\",2,10) = \"bc\"" },
        { "SUBSTR(\"abc\",5,1)", "SubStr(\"abc\",5,1) = \"\"" },
        { "UPPER(\"élève à l'école\")", "Upper(\"élève à l'école\") = \"ÉLÈVE À L'ÉCOLE\"" },
        { "POS(\"cd\",\"abcdcd\")", "Pos(\"cd\",\"abcdcd\") = 3" },
        { "POS(\"x\",\"abc\")", "Pos(\"x\",\"abc\") = 0" },
        { "POS(\"\",\"abc\")", "Pos(\"\",\"abc\") = 0" },
        { "POS(\"A\",\"abc\")", "Pos(\"A\",\"abc\") = 0" },
        { "LENGTH(\"été\")", "Length(\"été\") = 3" },
        { "LENGTH(\"\")", "Length(\"\") = 0" },
        { "TRIM(CHR(9) + \"  a b \" + CHR(13))", "Trim(\"\t  a b \r\") = \"a b\"" },
        { "LEFT(\"abc\",2)", "Left(\"abc\",2) = \"ab\"" },
        { "LEFT(\"abc\",10)", "Left(\"abc\",10) = \"abc\"" },
        { "RIGHT(\"abc\",2)", "Right(\"abc\",2) = \"bc\"" },
        { "RIGHT(\"abc\",10)", "Right(\"abc\",10) = \"abc\"" },
        { "REPLICATE(\"xy\",3)", "Replicate(\"xy\",3) = \"xxx\"" },
        { "CHR(65)", "Chr(65) = \"A\"" },
        { "CHR(128)", "Chr(128) = \"€\"" },
        { "CHR(233)", "Chr(233) = \"é\"" },
        { "INTTOSTR(SUB(0, 42))", "IntToStr(-42) = \"-42\"" },
    });
}

TEST_F(appgate_Methods, Numbers)
{
    // STRTOINT is traced as IntToStr, with its argument in quotes because a string came in.
    // Negative numbers are built with SUB. The last case adds -2147483647 and -1 to reach
    // -2147483648, the lowest 32-bit value, which must still pass without the overflow error.
    expectCalls({
        { "STRTOINT(\"123\")", "IntToStr(\"123\") = 123" },
        { "STRTOINT(\"  -12\")", "IntToStr(\"  -12\") = -12" },
        { "STRTOINT(\"+7\")", "IntToStr(\"+7\") = 7" },
        { "SUB(0, 5)", "Sub(0, 5) = -5" },
        { "ADD(2, 3)", "Add(2, 3) = 5" },
        { "ADD(SUB(0, 2147483647), SUB(0, 1))", "Add(-2147483647, -1) = -2147483648" },
    });
}

TEST_F(appgate_Methods, Versions)
{
    // The result is the difference of the first fields that differ, not just a sign: 7 - 2 gives
    // 5. Fields compare as numbers, so 10 comes after 9, and missing fields count 0. For
    // 2147483647 and -5 the true difference is 2147483652, which is held at 2147483647.
    expectCalls({
        { "COMPAREVERSION(\"1.2.10\",\"1.2.9\")", "CompareVersion(\"1.2.10\",\"1.2.9\") = 1" },
        { "COMPAREVERSION(\"1.2.9\",\"1.2.10\")", "CompareVersion(\"1.2.9\",\"1.2.10\") = -1" },
        { "COMPAREVERSION(\"1.2\",\"1.2.0.0\")", "CompareVersion(\"1.2\",\"1.2.0.0\") = 0" },
        { "COMPAREVERSION(\"5.0.0.7\",\"5.0.0.2\")",
            "CompareVersion(\"5.0.0.7\",\"5.0.0.2\") = 5" },
        { "COMPAREVERSION(\"3\",\"1.9.9.9\")", "CompareVersion(\"3\",\"1.9.9.9\") = 2" },
        // A field that is not a number counts 0: "v2" is 0.
        { "COMPAREVERSION(\"v2.0\",\"1.0\")", "CompareVersion(\"v2.0\",\"1.0\") = -1" },
        { "COMPAREVERSION(\"1.x.5\",\"1.0.4\")", "CompareVersion(\"1.x.5\",\"1.0.4\") = 1" },
        { "COMPAREVERSION(\"\",\"0.0.0.0\")", "CompareVersion(\"\",\"0.0.0.0\") = 0" },
        // Only four fields count.
        { "COMPAREVERSION(\"1.2.3.4.5\",\"1.2.3.4.9\")",
            "CompareVersion(\"1.2.3.4.5\",\"1.2.3.4.9\") = 0" },
        // The difference keeps its sign where 32 bits cannot hold it.
        { "COMPAREVERSION(\"2147483647\",\"-5\")",
            "CompareVersion(\"2147483647\",\"-5\") = 2147483647" },
        { "COMPAREVERSION(\"-2147483648\",\"1\")",
            "CompareVersion(\"-2147483648\",\"1\") = -2147483648" },
    });
}

TEST_F(appgate_Methods, PathsAndDrives)
{
    // The folder part runs up to and including the last separator, which may be a slash, a
    // backslash or the colon of a drive. The drive part is a letter with its colon, or the server
    // and share of a network path, with its slashes kept as written; a plain Unix path has none.
    expectCalls({
        { "EXTRACTFILEPATH(\"/opt/app/run.sh\")",
            "ExtractFilePath(\"/opt/app/run.sh\") = \"/opt/app/\"" },
        { "EXTRACTFILEPATH(\"C:\\APP\\X.EXE\")",
            "ExtractFilePath(\"C:\\APP\\X.EXE\") = \"C:\\APP\\\"" },
        { "EXTRACTFILEPATH(\"C:X.EXE\")", "ExtractFilePath(\"C:X.EXE\") = \"C:\"" },
        { "EXTRACTFILEPATH(\"run.sh\")", "ExtractFilePath(\"run.sh\") = \"\"" },
        { "EXTRACTFILEDRIVE(\"C:\\APP\\X.EXE\")", "ExtractFileDrive(\"C:\\APP\\X.EXE\") = \"C:\"" },
        { "EXTRACTFILEDRIVE(\"\\\\SRV\\SHARE\\DIR\\F\")",
            "ExtractFileDrive(\"\\\\SRV\\SHARE\\DIR\\F\") = \"\\\\SRV\\SHARE\"" },
        { "EXTRACTFILEDRIVE(\"\\\\SRV\\SHARE\")",
            "ExtractFileDrive(\"\\\\SRV\\SHARE\") = \"\\\\SRV\\SHARE\"" },
        { "EXTRACTFILEDRIVE(\"//srv/docs/a\")",
            "ExtractFileDrive(\"//srv/docs/a\") = \"//srv/docs\"" },
        { "EXTRACTFILEDRIVE(\"/home/marie\")", "ExtractFileDrive(\"/home/marie\") = \"\"" },
        { "EXTRACTFILEDRIVE(\"\")", "ExtractFileDrive(\"\") = \"\"" },
    });
}

TEST_F(appgate_Methods, ParamStrReadsTheCommandLine)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString script = path(QStringLiteral("script.txt"));
    // run() puts the program at 0 and the script file at 1, so the first extra argument is number
    // 2. Number 3 does not exist here, and the second parameter comes back in its place.
    expectCalls(
        {
            { "PARAMSTR(2,\"none\")", "ParamStr(2,\"none\") = \"école\"" },
            { "PARAMSTR(3,\"none\")", "ParamStr(3,\"none\") = \"none\"" },
        },
        { QStringLiteral("école") });
    run(QStringLiteral("VAR A\nVAR B\nA = PARAMSTR(0,\"\")\nB = PARAMSTR(1,\"\")\n"));
    EXPECT_EQ(text("A"), self);
    EXPECT_EQ(text("B"), script);
}

TEST_F(appgate_Methods, FoldersOfTheSystem)
{
    const Outcome r = run(QStringLiteral(
        "VAR W\nVAR S\nVAR T\nW = GETWINDIR()\nS = GETSYSDIR()\nT = GETTEMPPATH()\n"));
    EXPECT_EQ(text("W"), "!N/A!");
    EXPECT_EQ(text("S"), "!N/A!");
    // QDir::tempPath() ends without a slash, while the script gets one and can append a file name
    // directly.
    EXPECT_EQ(text("T"), QDir::tempPath() + QLatin1Char('/'));
    EXPECT_TRUE(
        r.log.contains(QStringLiteral("GetWinDir : ce système n'a pas de dossier Windows")));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Exécution méthode GetWinDir() = \"!N/A!\"")));
}

TEST_F(appgate_Methods, MalformedCallsEndTheScript)
{
    struct Bad {
        const char* call;
        const char* message; // "%1" stands for the line
    };
    // The order of the checks decides which message wins: SUBSTR("abc",0,0) has two wrong numbers
    // and reports the start position. SUB(SUB(0, 2), 2147483647) would be -2147483649, one below
    // the 32-bit range. Button names are separated by commas: a blank alone, a trailing comma or
    // an empty list is refused. CREATELINK fails on its eighth argument, for 4 and 0 alike.
    const Bad cases[] = {
        { "SUBSTR(\"abc\",0,1)", "Position de départ incorrecte (%1)" },
        { "SUBSTR(\"abc\",0,0)", "Position de départ incorrecte (%1)" },
        { "SUBSTR(\"abc\",1,0)", "Longueur incorrecte (%1)" },
        { "SUBSTR(\"abc\",1,0", "Longueur incorrecte (%1)" }, // tested as soon as read
        { "LEFT(\"abc\",0)", "Nombre de caractères incorrect (%1)" },
        { "RIGHT(\"abc\",SUB(0, 1))", "Nombre de caractères incorrect (%1)" },
        { "REPLICATE(\"\",2)", "Erreur de syntaxe : vous devez passer au moins un caractère (%1)" },
        { "REPLICATE(\"a\",0)", "Nombre de caractères incorrect (%1)" },
        { "PARAMSTR(SUB(0, 1),\"\")", "Numéro de paramètre incorrect (%1)" },
        { "CHR(256)", "Code de caractère incorrect (%1)" },
        { "CHR(SUB(0, 1))", "Code de caractère incorrect (%1)" },
        { "ADD(2147483647, 1)", "Dépassement de capacité des entiers (%1)" },
        { "SUB(SUB(0, 2), 2147483647)", "Dépassement de capacité des entiers (%1)" },
        { "STRTOINT(\"12a\")", "'12a' n'est pas une valeur entière correcte" },
        { "STRTOINT(\"\")", "'' n'est pas une valeur entière correcte" },
        { "MESSAGEDLG(\"t\",\"MTQUESTION\",\"MBOK\")", "Type de boîte de dialogue incorrect (%1)" },
        { "MESSAGEDLG(\"t\",\"mtWarning\",\"mbYes mbNo\")", "Type de boutons incorrect (%1)" },
        { "MESSAGEDLG(\"t\",\"mtWarning\",\"\")", "Type de boutons incorrect (%1)" },
        { "MESSAGEDLG(\"t\",\"mtWarning\",\"mbOK,\")", "Type de boutons incorrect (%1)" },
        { "MESSAGEDLG(\"t\",\"mtWarning\",\"mbMaybe\")", "Type de boutons incorrect (%1)" },
        { "GETREGSTRING(\"HKEY_NOWHERE\",\"A\",\"B\")", "RootKey invalide (%1)" },
        { "SETREGINTEGER(\"HKLM\",\"A\",\"B\",1)", "RootKey invalide (%1)" },
        { "DELTREE(\"\",\"TXT\",\"TRUE\",\"TRUE\")", "Répertoire non spécifié (%1)" },
        { "DELTREE(\"/nowhere\",\"\",\"TRUE\",\"TRUE\")",
            "Extension de fichier non spécifiée (%1)" },
        { "CREATELINK(\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",0,4,0)",
            "Code d'état de fenêtre incorrect (%1)" },
        { "CREATELINK(\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",0,0,0)",
            "Code d'état de fenêtre incorrect (%1)" },
        { "COPYFILE(\"a\",\"b\")", "Paramètre manquant (%1)" },
        { "COPYFILE(\"a\",\"b\",\"3\")", "Paramètre de type incorrect (%1)" },
    };
    for (const Bad& c : cases) {
        const QString line = QStringLiteral("R = ") + QString::fromUtf8(c.call);
        const Outcome r = run(QStringLiteral("VAR R\n") + line);
        // The message quotes the line as cleaning leaves it, not as written in the table.
        // cleanScript changes a list in place, so the line goes through it in a list of its own.
        const QString upperLine = [&] {
            QStringList copy { line };
            cleanScript(copy);
            return copy.first();
        }();
        const QString message = QString::fromUtf8(c.message);
        // Messages without "%1" are compared as they stand, because QString::arg warns when there
        // is no marker to fill.
        EXPECT_EQ(
            r.error(), message.contains(QLatin1String("%1")) ? message.arg(upperLine) : message)
            << c.call;
    }
}

TEST_F(appgate_Methods, GetDriveTypeAnswersUnknownInsteadOfFailing)
{
    // An empty path, a number, an undeclared name and a surplus argument all give "UNKNOWN" and
    // let the script go on. The trace shows which arguments were kept: none for 5 or NOTHING, just
    // the path for ("/","x").
    expectCalls({
        { "GETDRIVETYPE(\"\")", "GetDriveType(\"\") = \"UNKNOWN\"" },
        { "GETDRIVETYPE(\"C:\\\")", "GetDriveType(\"C:\\\") = \"UNKNOWN\"" },
        { "GETDRIVETYPE(5)", "GetDriveType() = \"UNKNOWN\"" },
        { "GETDRIVETYPE(\"/\",\"x\")", "GetDriveType(\"/\") = \"UNKNOWN\"" },
        { "GETDRIVETYPE(NOTHING)", "GetDriveType() = \"UNKNOWN\"" },
    });
    EXPECT_EQ(run(QStringLiteral("VAR R\nR = GETDRIVETYPE \"/\"")).error(), "");
    EXPECT_EQ(text("R"), "UNKNOWN");
}

TEST_F(appgate_Methods, MessageBoxesGiveTheButtonPressed)
{
    // Answers are taken in the order of the boxes: A gets No, B gets Help, C is closed and D gets
    // Ok. Help and a closed box both give MRNONE, so the script cannot tell them apart.
    host.answers = { Host::Button::No, Host::Button::Help, std::nullopt, Host::Button::Ok };
    const Outcome r = run(
        QStringLiteral("VAR A\nVAR B\nVAR C\nVAR D\n"
                       "A = MESSAGEDLG(\"Continuer ?\",\"mtConfirmation\",\"mbYes, mbNo\")\n"
                       "B = MESSAGEDLG(\"Aide\",\"MTINFORMATION\",\"MBOK,MBHELP\")\n"
                       "C = MESSAGEDLG(\"Fermée\",\"mtError\",\"mbAbort,mbRetry,mbIgnore\")\n"
                       "D = MESSAGEDLG(\"Tout\",\"mtCustom\",\"mbOK,mbCancel,mbAll,mbOK\")\n"));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(text("A"), "MRNO");
    EXPECT_EQ(text("B"), "MRNONE");
    EXPECT_EQ(text("C"), "MRNONE");
    EXPECT_EQ(text("D"), "MROK");
    ASSERT_EQ(host.boxes.size(), 4);
    EXPECT_EQ(host.boxes[0].text, "Continuer ?");
    EXPECT_EQ(host.boxes[0].type, Host::DialogType::Confirmation);
    EXPECT_EQ(host.boxes[0].buttons, (QList<Host::Button> { Host::Button::Yes, Host::Button::No }));
    EXPECT_EQ(host.boxes[2].buttons,
        (QList<Host::Button> { Host::Button::Abort, Host::Button::Retry, Host::Button::Ignore }));
    EXPECT_EQ(host.boxes[3].type, Host::DialogType::Custom);
    // mbOK was given twice and is offered once, at its first place.
    EXPECT_EQ(host.boxes[3].buttons,
        (QList<Host::Button> { Host::Button::Ok, Host::Button::Cancel, Host::Button::All }));
    EXPECT_EQ(r.calls().first(),
        "Exécution méthode MessageDlg(\"Continuer ?\",\"mtConfirmation\",\"mbYes, mbNo\") = "
        "\"MRNO\"");
}

TEST_F(appgate_Methods, SplashWindow)
{
    const Outcome r = run(QStringLiteral(
        "VAR A\nVAR B\nA = SHOWSPLASH(\"Mise à jour en cours\")\nB = HIDESPLASH()\n"));
    EXPECT_EQ(text("A"), "TRUE");
    EXPECT_EQ(text("B"), "TRUE");
    EXPECT_EQ(host.splashes, QStringList { QStringLiteral("Mise à jour en cours") });
    EXPECT_EQ(host.hides, 1);
    EXPECT_EQ(r.calls(),
        (QStringList {
            QStringLiteral("Exécution méthode ShowSplash(\"Mise à jour en cours\") = \"TRUE\""),
            QStringLiteral("Exécution méthode HideSplash() = \"TRUE\"") }));

    // The host lives as long as the test while each run makes a new session, so the count must be
    // reset before the second run.
    host.splashWorks = false;
    host.hides = 0;
    run(QStringLiteral("VAR A\nA = SHOWSPLASH(\"x\")\n"));
    EXPECT_EQ(text("A"), "!ERROR!");
    // This script has no HIDESPLASH, yet the host is asked once to hide: that request comes from
    // the run itself.
    EXPECT_EQ(host.hides, 1);
}

TEST_F(appgate_Methods, WindowGeometry)
{
    // The width follows the text: 300 gives 360, a margin of 60, while anything narrower than 180
    // gives 200 + 40 = 240, and 5000 is capped at 640. The height stays 40.
    EXPECT_EQ(window::splashSize(100), QSize(240, 40)); // narrower than 180: at least 200
    EXPECT_EQ(window::splashSize(179), QSize(240, 40));
    EXPECT_EQ(window::splashSize(300), QSize(360, 40));
    EXPECT_EQ(window::splashSize(5000), QSize(640, 40));
    EXPECT_EQ(window::aboutSize(), QSize(262, 173));
    EXPECT_EQ(window::centred(QSize(1024, 768), QSize(262, 173)), QPoint(381, 297));
    // A window larger than the screen gets a negative position, and halves round down: (100 - 241)
    // / 2 is -70.5 and gives -71, where C++ integer division would give -70.
    EXPECT_EQ(window::centred(QSize(100, 30), QSize(241, 40)), QPoint(-71, -5));
}

} // namespace
} // namespace appgate::test
