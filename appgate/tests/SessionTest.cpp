// The run around the interpreter: its start, the trace log and its file, the about panel.
#include "appgate/tests/ScriptRunner.h"

#include "platform/system/FileVersion.h"

#include <QCoreApplication>
#include <QFile>

namespace appgate::test
{
namespace
{

using appgate_Session = ScriptTest;

// The expected text shows what cleaning does to the script: the comment and the VAR line get no
// trace line, and code turns to upper case while "a" and "b" in quotes keep theirs. The condition
// is evaluated for I = 0, 1 and 2, so the body runs twice. After FALSE the trace goes straight to
// ENDWHILE, and after 2 = 5 it goes to ENDIF without the assignment between.
TEST_F(appgate_Session, TheTraceLogOfALoop)
{
    const Outcome r = run(QStringLiteral("// Compte jusqu'à deux\n"
                                         "$trace on\n"
                                         "var i\n"
                                         "i = 0\n"
                                         "while i < 2\n"
                                         "  i = add(i, 1)\n"
                                         "endwhile\n"
                                         "if i = 5\n"
                                         "  i = 0\n"
                                         "endif\n"
                                         "copyfile(\"a\", \"b\", 1)\n"));
    // The status stays 0 although COPYFILE gave "FALSE": a method that fails hands the script a
    // result and does not stop it.
    EXPECT_EQ(r.status, 0);
    const QString expected
        = QStringLiteral("FormCreate\n"
                         "FormActivate\n"
                         "Vérification des paramètres\n"
                         "Lecture du script\n"
                         "Nettoyage du script\n"
                         "Récupération des constantes et variables\n"
                         "Récupération des labels\n"
                         "Début interprétation\n"
                         "Ligne : $TRACE ON\n"
                         "Ligne : I = 0\n"
                         "Ligne : WHILE I < 2\n"
                         "Evaluation Condition 0 < 2 = TRUE\n"
                         "Ligne : I = ADD(I, 1)\n"
                         "Exécution méthode Add(0, 1) = 1\n"
                         "Ligne : ENDWHILE\n"
                         "Ligne : WHILE I < 2\n"
                         "Evaluation Condition 1 < 2 = TRUE\n"
                         "Ligne : I = ADD(I, 1)\n"
                         "Exécution méthode Add(1, 1) = 2\n"
                         "Ligne : ENDWHILE\n"
                         "Ligne : WHILE I < 2\n"
                         "Evaluation Condition 2 < 2 = FALSE\n"
                         "Ligne : ENDWHILE\n"
                         "Ligne : IF I = 5\n"
                         "Evaluation Condition 2 = 5 = FALSE\n"
                         "Ligne : ENDIF\n"
                         "Ligne : COPYFILE(\"a\", \"b\", 1)\n"
                         "Exécution méthode CopyFile(\"a\",\"b\",1) = \"FALSE\"\n"
                         "Fin interprétation\n"
                         "FormDestroy\n");
    // The file and the log in memory must hold the same text. The join puts no line end after the
    // last line, so one is added before comparing.
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("Vantor.log"))), expected);
    EXPECT_EQ(r.log.join(QLatin1Char('\n')) + QLatin1Char('\n'), expected);
}

TEST_F(appgate_Session, OnlyItsOwnerMayReadTheLog)
{
    const auto othersMay = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    run(QStringLiteral("$TRACE ON\n"));
    const QString log = path(QStringLiteral("Vantor.log"));
    // A missing file has no permission bits and would pass the next check for nothing, so its
    // existence is asserted first.
    ASSERT_TRUE(QFile::exists(log));
    EXPECT_EQ(QFile::permissions(log) & othersMay, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(log) & QFileDevice::ReadOwner);
    // A log left readable by an earlier run is replaced by one that is not.
    QFile::setPermissions(log,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther);
    // The second run finds the log with its widened permissions, so this checks the replacing of a
    // file and not only its creation.
    run(QStringLiteral("$TRACE ON\n"));
    EXPECT_EQ(QFile::permissions(log) & othersMay, QFileDevice::Permissions());
}

TEST_F(appgate_Session, TheLogIsWrittenOnlyWhenTraceIsOnAtTheEnd)
{
    // An old log is put there first, so that emptying or overwriting it would show.
    write(QStringLiteral("Vantor.log"), "ancien journal\n");
    run(QStringLiteral("$TRACE ON\n$TRACE OFF\n"));
    EXPECT_EQ(read(QStringLiteral("Vantor.log")), "ancien journal\n");

    // The script stops on the unknown command while the trace is still on, so the log is written
    // in spite of status 1.
    const Outcome r = run(QStringLiteral("$TRACE ON\nBOOM\n"));
    EXPECT_EQ(r.status, 1);
    const QStringList lines = QString::fromUtf8(read(QStringLiteral("Vantor.log")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the last three lines matter here; FormDestroy comes after the error, so the log is
    // complete even for a failed run.
    EXPECT_EQ(lines.mid(lines.size() - 3),
        (QStringList { QStringLiteral("Ligne : BOOM"),
            QStringLiteral("AppError - Vantor : Commande inconnue (BOOM)"),
            QStringLiteral("FormDestroy") }));
    EXPECT_EQ(host.errors, QStringList { QStringLiteral("Vantor : Commande inconnue (BOOM)") });
}

TEST_F(appgate_Session, AScriptThatCannotBeReadStopsTheProgram)
{
    options.arguments
        = { QCoreApplication::applicationFilePath(), path(QStringLiteral("missing.txt")) };
    // Two ways of being unreadable: a path with nothing behind it, and a folder, which exists but
    // cannot be read as a script.
    for (const QString& script : { path(QStringLiteral("missing.txt")), dir.path() }) {
        // The host serves both rounds; without this the second round would find the error of the
        // first as well.
        host.errors.clear();
        Options o = options;
        o.arguments[1] = script;
        Session s(host, o);
        EXPECT_EQ(s.run(), 1);
        s.finish();
        EXPECT_EQ(s.log().lines(),
            (QStringList { QStringLiteral("FormCreate"), QStringLiteral("FormActivate"),
                QStringLiteral("Vérification des paramètres"),
                QStringLiteral("AppError - Vantor : Erreur à la lecture du script"),
                QStringLiteral("FormDestroy") }));
        EXPECT_EQ(
            host.errors, QStringList { QStringLiteral("Vantor : Erreur à la lecture du script") });
    }
    // No script was read, so no $TRACE ON was met and the log stays in memory.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vantor.log"))));
}

TEST_F(appgate_Session, WithoutArgumentsTheAboutPanelShowsTheVersion)
{
    // Only the program's own path is passed. The log then has no line about checking parameters or
    // reading a script.
    options.arguments = { QCoreApplication::applicationFilePath() };
    Session s(host, options);
    EXPECT_EQ(s.run(), 0);
    s.finish();
    EXPECT_EQ(host.abouts, QStringList { QStringLiteral("Version : ") + sys::FileVersion::own() });
    EXPECT_EQ(s.log().lines(),
        (QStringList { QStringLiteral("FormCreate"), QStringLiteral("FormActivate"),
            QStringLiteral("FormDestroy") }));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Vantor.log"))));
}

TEST_F(appgate_Session, ScriptsInWindowsEncodingAndLineEnds)
{
    // In Windows-1252, 0xE9 is é and 0x80 is €. An 0xE9 followed by a space is not valid UTF-8, so
    // the script cannot be decoded as such. The CRLF ends and the empty last line must not reach
    // the value.
    write(QStringLiteral("script.txt"), "VAR S\r\nS = \"Caf\xe9 \x80\"\r\n\r\n");
    options.arguments
        = { QCoreApplication::applicationFilePath(), path(QStringLiteral("script.txt")) };
    Session s(host, options);
    EXPECT_EQ(s.run(), 0);
    // The value is taken from the interpreter itself, so the check does not depend on how a trace
    // would print it.
    const NamedObjects& objects = s.interpreter().objects();
    EXPECT_EQ(
        objects.at(objects.indexOf(QStringLiteral("S"))).value.text, QStringLiteral("Café €"));
}

} // namespace
} // namespace appgate::test
