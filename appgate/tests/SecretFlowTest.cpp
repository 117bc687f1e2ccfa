// Where a secret goes once a script has read it: into what it writes and reads back, into the
// branches it decides, and never into the trace or a file others may read.
#include "appgate/tests/ScriptRunner.h"

#include "platform/system/Settings.h"

#include <QFile>
#include <QFileInfo>

namespace appgate::test
{
namespace
{

using appgate_SecretFlow = ScriptTest;

const QString kKit = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit");

// The script line that reads the site's password into P.
const QString kReadPassword
    = QStringLiteral("P = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", "
                     "\"Password\")\n");

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool othersMayRead(const QString& path)
{
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther);
}

// A secret written under a name that is no password's, into a settings file or the
// settings, is a secret when read back: masked in the trace. The settings file is kept to
// its owner; a public value written over the secret later reads in clear again.
TEST_F(appgate_SecretFlow, ASecretWrittenAnywhereIsASecretReadBack)
{
    const QString secret = QStringLiteral("Site-Secret-4821");
    sys::Settings::setValue(kKit, QStringLiteral("Password"), secret);
    sys::Settings::setValue(QStringLiteral("HKEY_CURRENT_USER/Software/Kit"),
        QStringLiteral("Chemin"), QStringLiteral("/opt/kit"));
    const QString ini = path(QStringLiteral("kit.ini"));
    write(QStringLiteral("kit.ini"), "; réglages du kit\n[Base]\nDossier=/srv/base\n");
    QFile::setPermissions(ini,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
    struct Case {
        const char* what;
        QString write; // R = …, with the secret in P
        QString read; // Q = …
    };
    const QString fresh = path(QStringLiteral("nouveau.ini"));
    const Case cases[] = {
        { "a settings file's key",
            QStringLiteral("SETINISTRING(%1, \"Base\", \"Cle\", P)").arg(quoted(ini)),
            QStringLiteral("GETINISTRING(%1, \" base \", \"CLE\", \"\")").arg(quoted(ini)) },
        { "a new settings file",
            QStringLiteral("SETINISTRING(%1, \"Acces\", \"Jeton\", \"<\" + P + \">\")")
                .arg(quoted(fresh)),
            QStringLiteral("GETINISTRING(%1, \"Acces\", \"Jeton\", \"\")").arg(quoted(fresh)) },
        { "the user's settings",
            QStringLiteral(
                "SETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Kit\", \"Cle\", LEFT(P, 11))"),
            QStringLiteral("GETREGSTRING(\"HKEY_CURRENT_USER\", \"software\\kit\", \"cle\")") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = run(QStringLiteral("$TRACE ON\nVAR P\nVAR R\nVAR Q\n") + kReadPassword
            + QStringLiteral("R = %1\nQ = %2\nIF Q <> \"\"\nENDIF\n").arg(c.write, c.read));
        EXPECT_EQ(r.error(), "");
        EXPECT_EQ(text("R"), "TRUE");
        EXPECT_TRUE(text("Q").contains(secret.left(11)));
        EXPECT_TRUE(value("Q").secret);
        const QString trace = r.log.join('\n');
        EXPECT_FALSE(trace.contains(secret.left(11))) << trace.toStdString();
    }
    EXPECT_FALSE(othersMayRead(ini));
    EXPECT_FALSE(othersMayRead(fresh));
    // A later run reads the file's values as secrets: only its owner may read it.
    const Outcome later = run(QStringLiteral("$TRACE ON\nVAR Q\nVAR D\n"
                                             "Q = GETINISTRING(%1, \"Base\", \"Cle\", \"\")\n"
                                             "D = GETINISTRING(%1, \"Base\", \"Dossier\", \"\")\n")
                                  .arg(quoted(ini)));
    EXPECT_EQ(text("Q"), secret);
    EXPECT_FALSE(later.log.join('\n').contains(secret));
    EXPECT_TRUE(read(QStringLiteral("kit.ini")).startsWith("; réglages du kit\n[Base]\n"));

    // A public value over the secret reads in clear.
    const Outcome r = run(QStringLiteral("$TRACE ON\nVAR P\nVAR R\nVAR Q\n") + kReadPassword
        + QStringLiteral("R = SETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Kit\", \"Cle\", P)\n"
                         "R = SETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Kit\", \"Cle\", "
                         "\"public\")\n"
                         "Q = GETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Kit\", \"Cle\")\n"));
    EXPECT_FALSE(value("Q").secret);
    EXPECT_TRUE(r.calls().last().endsWith(QStringLiteral("= \"public\"")))
        << r.calls().last().toStdString();
}

// The workstation's settings file is readable by every user: a secret is refused there
// under a name that is no password's, and said in the trace; a public value goes there.
TEST_F(appgate_SecretFlow, ASecretNeverGoesIntoTheWorkstationsSettings)
{
    const QString secret = QStringLiteral("Site-Secret-9034");
    sys::Settings::setValue(kKit, QStringLiteral("Password"), secret);
    sys::Settings::setValue(
        kKit, QStringLiteral("Chemin"), QStringLiteral("/x"), sys::Settings::Layer::Machine);
    const Outcome r = run(QStringLiteral("$TRACE ON\nVAR P\nVAR R\nVAR S\n") + kReadPassword
        + QStringLiteral(
            "R = SETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", \"Cle\", P)\n"
            "S = SETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", \"Cle\", "
            "\"public\")\n"));
    EXPECT_EQ(text("R"), "!ERROR!");
    EXPECT_EQ(text("S"), "TRUE");
    QFile machine(sys::Settings::machineFilePath());
    ASSERT_TRUE(machine.open(QIODevice::ReadOnly));
    EXPECT_FALSE(machine.readAll().contains(secret.toUtf8()));
    EXPECT_TRUE(r.log.contains(QStringLiteral("SetRegString : ****")))
        << r.log.join('\n').toStdString();
    EXPECT_FALSE(r.log.join('\n').contains(secret));
}

// Which lines a condition on a secret runs tells its answer, and what they rebuild is the
// secret: the trace of a run is the same whatever the secret, what the branches assign is
// secret, and the trace goes on in clear once the block is left. A block that a line could
// jump out of hides the run to its end.
TEST_F(appgate_SecretFlow, BranchesOnASecretTraceTheSameWhateverTheSecret)
{
    struct Case {
        const char* what;
        QString body; // runs with the secret in P, the result in R
        bool visibleAfter; // whether "X = 1" after the body is traced
    };
    const QString letters = QStringLiteral("ab12");
    QString rebuild;
    for (int i = 1; i <= 3; ++i)
        for (const QChar c : letters)
            rebuild += QStringLiteral("IF SUBSTR(P, %1, 1) = \"%2\"\nR = R + \"%2\"\nENDIF\n")
                           .arg(i)
                           .arg(c);
    const Case cases[] = {
        { "IF SUBSTR branches", rebuild, true },
        { "a WHILE over the secret's length",
            QStringLiteral("N = 0\nWHILE N < LENGTH(P)\nN = N + 1\nR = R + \"x\"\nENDWHILE\n"),
            true },
        { "a REPEAT until a character",
            QStringLiteral("N = 0\nREPEAT\nN = N + 1\nUNTIL SUBSTR(P, N, 1) = \"2\"\n"
                           "R = INTTOSTR(N)\n"),
            true },
        { "nested blocks",
            QStringLiteral("IF P <> \"\"\nIF LEFT(P, 1) = \"a\"\nR = \"A\"\nENDIF\nENDIF\n"),
            true },
        { "a GOTO out of the branch",
            QStringLiteral("IF LEFT(P, 1) = \"b\"\nGOTO B\nENDIF\nR = \"a\"\nGOTO F\n:B\n"
                           "R = \"b\"\n:F\n"),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList traces;
        for (const QString& secret : { QStringLiteral("b2"), QStringLiteral("a12") }) {
            sys::Settings::setValue(kKit, QStringLiteral("Password"), secret);
            const Outcome r
                = run(QStringLiteral("$TRACE ON\nVAR P\nVAR R\nVAR N\nVAR X\nR = \"\"\n")
                    + kReadPassword + c.body + QStringLiteral("X = 1\n"));
            EXPECT_EQ(r.error(), "");
            EXPECT_TRUE(value("R").secret || text("R").isEmpty());
            EXPECT_EQ(r.log.contains(QStringLiteral("Ligne : X = 1")), c.visibleAfter);
            traces << r.log.join('\n');
        }
        EXPECT_EQ(traces[0], traces[1]) << traces[0].toStdString();
        EXPECT_FALSE(traces[0].contains(QStringLiteral("Ligne : R = R + ")));
    }
}

// A branch that ends the run tells only that it ended there, as an error there would: the
// run that goes on traces the rest in clear.
TEST_F(appgate_SecretFlow, ABranchThatEndsTheRunHidesNothingAfterIt)
{
    const QString script = QStringLiteral("$TRACE ON\nVAR P\nVAR D\n") + kReadPassword
        + QStringLiteral("IF P = \"\"\nEXIT\nENDIF\n"
                         "D = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", "
                         "\"Dossier\")\n");
    sys::Settings::setValue(kKit, QStringLiteral("Dossier"), QStringLiteral("/srv/kit"));
    sys::Settings::setValue(kKit, QStringLiteral("Password"), QStringLiteral("Du-Site-5"));
    const Outcome goesOn = run(script);
    EXPECT_TRUE(goesOn.log.contains(QStringLiteral(
        "Exécution méthode GetRegString(\"HKEY_LOCAL_MACHINE\",\"SOFTWARE\\Pelgar\\Kit\","
        "\"Dossier\") = \"/srv/kit\"")))
        << goesOn.log.join('\n').toStdString();
    sys::Settings::remove(kKit, QStringLiteral("Password"));
    const Outcome ends = run(script);
    EXPECT_EQ(ends.body().mid(0, 7), goesOn.body().mid(0, 7));
    EXPECT_EQ(ends.body().mid(7), (QStringList { "Fin interprétation", "FormDestroy" }));
}

// The parameter file's SourceMDP names where the server's password comes from: masked in
// the trace like a password, while the file that holds it stays readable as it was.
TEST_F(appgate_SecretFlow, AnMdpNameIsAPasswordName)
{
    EXPECT_TRUE(sys::Settings::isPasswordName(QStringLiteral("SourceMDP")));
    EXPECT_TRUE(sys::Settings::isPasswordName(QStringLiteral("mdpAdmin")));
    const QString params = path(QStringLiteral("setupdesk.ini"));
    write(QStringLiteral("setupdesk.ini"), "[General]\nSourceMDP=0750001U\n");
    QFile::setPermissions(params,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
    const Outcome r = run(QStringLiteral("$TRACE ON\nVAR C\nVAR R\n"
                                         "C = GETINISTRING(%1, \"General\", \"SourceMDP\", \"\")\n"
                                         "R = SETINISTRING(%1, \"General\", \"SourceMDP\", "
                                         "\"0750002V\")\n")
                              .arg(quoted(params)));
    EXPECT_EQ(text("C"), "0750001U");
    EXPECT_EQ(text("R"), "TRUE");
    const QString trace = r.log.join('\n');
    EXPECT_FALSE(trace.contains(QStringLiteral("0750001U"))) << trace.toStdString();
    EXPECT_TRUE(othersMayRead(params));
}

// An error's message names the value or the line that failed: not a secret, nor a line of a
// branch on one.
TEST_F(appgate_SecretFlow, ErrorsNameNoSecret)
{
    sys::Settings::setValue(kKit, QStringLiteral("Password"), QStringLiteral("Pas-Un-Nombre"));
    struct Case {
        QString body;
        const char* error;
    };
    const Case cases[] = {
        { QStringLiteral("N = STRTOINT(P)\n"), "'****' n'est pas une valeur entière correcte" },
        { QStringLiteral("IF LEFT(P, 1) = \"P\"\nN = 1 + \"a\"\nENDIF\n"),
            "Calcul ou concaténation sur des types différents (****)" },
    };
    for (const Case& c : cases) {
        const Outcome r = run(QStringLiteral("$TRACE ON\nVAR P\nVAR N\n") + kReadPassword + c.body);
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
        EXPECT_FALSE(r.log.join('\n').contains(QStringLiteral("Pas-Un-Nombre")));
    }
}

} // namespace
} // namespace appgate::test
