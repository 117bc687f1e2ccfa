// The script runner torvel-sqlrun, run as a program: it makes new databases only, checks
// its script before it touches any file, and removes nothing but what it created. The
// runner makes databases on the embedded engine (the build's templates, the demo's files),
// so these tests run it that way with a server or without.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include "platform/db/Error.h"
#include "platform/db/Script.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/testing/Printers.h"

namespace
{

// The defaults describe a run that gave no result. With -1 here and -2 for a crash, neither can
// pass for the 0 or 1 that the tests expect.
struct RunnerResult {
    int exitCode = -1;
    QString errors;
};

class ScriptRunner : public ::testing::Test
{
protected:
    RunnerResult run(const QString& databaseFile, const QString& scriptPath)
    {
        QProcess p;
        // The runner is looked for beside the test executable, so both must be built into the same
        // directory. Arguments go as a list, without a shell, so spaces in a path need no quoting.
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/torvel-sqlrun"),
            { dbs.pathOf(databaseFile), scriptPath });
        // Also false when the program could not be started, so a runner that was not built shows
        // up as exit code -1 with no error text.
        if (!p.waitForFinished(60000))
            return {};
        return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardError()) };
    }

    // Writes the text as UTF-8 and returns its path. The file is closed when `f` goes out of
    // scope, so the runner finds it complete. A second call with the same name replaces the first
    // script.
    QString script(const QString& text, const QString& fileName = QStringLiteral("script.sql"))
    {
        const QString path = dbs.pathOf(fileName);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return path;
    }

    // Gives an empty array for a file that is absent or cannot be opened, so a caller comparing
    // two contents must first make sure that one of them is not empty.
    QByteArray contents(const QString& fileName)
    {
        QFile f(dbs.pathOf(fileName));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testing_db::TestDatabases dbs;
};

// The single row inserted here is the one that the test of a good script counts in the new
// database.
const QString GoodScript
    = QStringLiteral("CREATE TABLE NOTE (NOTE_ID INTEGER);\nINSERT INTO NOTE VALUES (1);\n");

TEST_F(ScriptRunner, AnExistingDatabaseIsNeverDeletedNorReplaced)
{
    const QString existing = QStringLiteral("existing.fdb");
    dbs.copy(QStringLiteral("platform"), existing);
    const QByteArray before = contents(existing);
    // Without this, two failed reads would compare equal below and the test would pass without
    // having seen the file.
    ASSERT_FALSE(before.isEmpty());
    // The first two cases have a script at fault as well. In the last one the script is good,
    // which leaves the existing file as the reason for the refusal.
    const struct Case {
        const char* what;
        QString scriptPath;
    } cases[] = {
        { "missing script", dbs.pathOf(QStringLiteral("missing.sql")) },
        { "script that does not split",
            script(QStringLiteral("CREATE TABLE A (X INTEGER);\n/*"), QStringLiteral("open.sql")) },
        { "good script", script(GoodScript) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunnerResult r = run(existing, c.scriptPath);
        EXPECT_EQ(r.exitCode, 1) << r.errors.toStdString();
        EXPECT_EQ(contents(existing), before);
    }
}

// Scripts with a comment or quoted text left open, and the runner's message.
const struct OpenScript {
    QString text;
    QString message;
} OpenScripts[] = {
    { QStringLiteral("CREATE TABLE A (X INTEGER);\n\n/* the rest is lost;\nCREATE TABLE B (Y "
                     "INTEGER);\n"),
        QStringLiteral("Commentaire « /* » ouvert ligne 3 et jamais fermé") },
    { QStringLiteral("CREATE TABLE A (X VARCHAR(5));\nINSERT INTO A VALUES ('l''un;\n');\n"
                     "INSERT INTO A VALUES ('b);"),
        QStringLiteral("Texte entre ' ouvert ligne 4 et jamais fermé") },
    { QStringLiteral("-- l'article\nINSERT INTO A VALUES (\"a'b);"),
        QStringLiteral("Texte entre \" ouvert ligne 2 et jamais fermé") },
};

TEST_F(ScriptRunner, AScriptLeftOpenIsRefusedWithItsLineAndCreatesNothing)
{
    // Each pass uses the same database name, so the check that no file is left also guarantees the
    // next pass a free path.
    for (const OpenScript& c : OpenScripts) {
        SCOPED_TRACE(c.text.toStdString());
        const RunnerResult r = run(QStringLiteral("new.fdb"), script(c.text));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.errors.contains(c.message)) << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(dbs.pathOf(QStringLiteral("new.fdb"))));
    }
}

TEST_F(ScriptRunner, AFailingStatementRemovesTheDatabaseItCreated)
{
    // The first two statements are valid and the third names a table that the script never
    // creates, so the failure comes from running the script and not from splitting it.
    const RunnerResult r = run(QStringLiteral("new.fdb"),
        script(GoodScript + QStringLiteral("INSERT INTO ABSENT VALUES (2);\n")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.errors.contains(QStringLiteral("INSERT INTO ABSENT"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dbs.pathOf(QStringLiteral("new.fdb"))));
}

TEST_F(ScriptRunner, AGoodScriptMakesANewDatabase)
{
    const RunnerResult r = run(QStringLiteral("new.fdb"), script(GoodScript));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    // The row is read through a connection of the test's own, after the runner has ended, so it is
    // there only if the runner committed it.
    auto made = attached(dbs.pathOf(QStringLiteral("new.fdb")));
    EXPECT_EQ(scalar(*made, QStringLiteral("SELECT COUNT(*) FROM NOTE")).toInt(), 1);
}

TEST(SplitScript, TextAndCommentsLeftOpenNameTheLineWhereTheyOpen)
{
    for (const OpenScript& c : OpenScripts) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            db::splitScript(c.text);
            // Reached only when no error was thrown. It records the failure without leaving the
            // loop, so the other scripts are still tried.
            ADD_FAILURE() << "the script was split";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.gdsCode(), db::Error::Script);
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

} // namespace
