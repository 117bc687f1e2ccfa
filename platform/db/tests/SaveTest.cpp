/*
 * Checks that a save is kept whole or not at all, over one database or two, including when a
 * process or a connection dies halfway through a two-phase commit. The fixture stores an article
 * with a stock of 10 in one database and uses a domain name in a second one; tests change them
 * through a Save, then read the committed figures back. Crashes are played by a separate worker
 * process, and gfix confirms from outside which transactions are in limbo. Other tests cover row
 * locks between attachments and threads, the count of open saves, detaching, connection errors and
 * the quiet ways of ending a read.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <thread>

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/system/Settings.h"

using namespace db;

namespace
{

// The worker program is expected in the same directory as the test program, whatever the current
// directory is.
QString worker()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/db_worker");
}

// Gives the worker's exit code, -1 if it did not start or finish within 60 seconds, or -2 if it
// crashed. The negative values keep these cases apart from the code 3 the tests expect from a
// worker that stops halfway on purpose.
int runWorker(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(worker(), args);
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

// Transactions in limbo as Firebird's own tool lists them (the login passed to the child only).
int limboSeenByGfix(const QString& database)
{
    QProcess gfix;
    // The child gets exactly the environment set here, so it starts from the system's one; with
    // the two login variables alone it would lose the rest, such as PATH.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const Credentials login = Credentials::suite();
    env.insert(QStringLiteral("ISC_USER"), login.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), login.password);
    gfix.setProcessEnvironment(env);
    gfix.start(QStringLiteral("gfix"), { QStringLiteral("-list"), database });
    gfix.waitForFinished(30000);
    // Counts gfix's own wording, which it prints once for each transaction in limbo.
    return int(QString::fromLocal8Bit(gfix.readAll()).count(QStringLiteral("is in limbo")));
}

class SaveTest : public ::testing::Test
{
protected:
    // Both databases are copies of the same model under different names, so either has the ARTICLE
    // and DOMAINE tables. The article is committed with 10.0, the figure the later expectations
    // start from.
    void SetUp() override
    {
        stock = attached(dbs.copy(QStringLiteral("platform")), QStringLiteral("STOCKDatabase"));
        profiles = attached(dbs.copy(QStringLiteral("platform"), QStringLiteral("profiles.fdb")),
            QStringLiteral("PROFILSDatabase"));
        Save save(*stock);
        article = insertArticle(save.transaction(), QStringLiteral("Lait demi-écrémé"), 10.0);
        save.commit();
    }
    // Takes the database as a parameter so that the same article can be checked through an
    // attachment other than the fixture's.
    double stockOf(Database& d) const
    {
        return scalar(
            d, QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(article))
            .toDouble();
    }
    // Reads through the fixture's profiles attachment. The tests that detach it run the same
    // select on a Database of their own.
    QString domainName() const
    {
        return scalar(
            *profiles, QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"))
            .toString();
    }
    // A transaction may span two databases, and a statement runs in one of them. Without the last
    // argument it runs in the transaction's own database.
    void exec(Transaction& t, const QString& sql, Database* on = nullptr)
    {
        Query q(t, on ? *on : t.database(), sql);
        q.execute();
    }
    // The article's stock in the stock database and the domain's name in the profiles one.
    void changeBoth(Save& save, int stockQuantity)
    {
        // No database is named here, so the Save must be built with the stock database first for
        // this update to reach it.
        exec(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = %1 WHERE ART_ID = %2")
                .arg(stockQuantity)
                .arg(article));
        exec(save.transaction(),
            QStringLiteral("UPDATE DOMAINE SET NOM_DOMAINE = 'Cuisine' WHERE COD_DOMAINE = 'GAL'"),
            profiles.get());
    }

    testing_db::TestDatabases dbs;
    std::unique_ptr<Database> stock;
    std::unique_ptr<Database> profiles;
    qint64 article = 0;
};

TEST_F(SaveTest, ASaveWhoseThirdStatementFailsChangesNothing)
{
    // Counted rather than assumed, since the copied database may already hold units.
    const qint64 units = scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt64();
    {
        Save save(*stock);
        exec(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 99 WHERE ART_ID = %1").arg(article));
        exec(save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"));
        // The first 'kg' is accepted and the second refused as a duplicate. Two statements have
        // succeeded by then, so a partial save would show as a stock of 99 or one unit too many.
        EXPECT_THROW(exec(save.transaction(),
                         QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')")),
            Error);
        // Leaving the scope without a commit rolls everything back.
    }
    EXPECT_EQ(stockOf(*stock), 10.0);
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt64(), units);
}

TEST_F(SaveTest, ASaveOverTwoDatabasesIsAllOrNothing)
{
    const QString before = domainName();
    {
        Save save({ stock.get(), profiles.get() });
        changeBoth(save, 99);
        // The failure is in the profiles database alone, yet the stock change to 99 must go as
        // well. The scope closes before the checks so that the rollback has taken place.
        EXPECT_THROW(exec(save.transaction(),
                         QStringLiteral("UPDATE DOMAINE SET COD_DOMAINE = 'PRO'"), profiles.get()),
            Error);
    }
    EXPECT_EQ(stockOf(*stock), 10.0);
    EXPECT_EQ(domainName(), before);

    Save save({ stock.get(), profiles.get() });
    // The same two changes without the failing statement: 12 and the new domain name must now both
    // be kept.
    changeBoth(save, 12);
    save.commit();
    EXPECT_EQ(stockOf(*stock), 12.0);
    EXPECT_EQ(domainName(), QStringLiteral("Cuisine"));
}

TEST_F(SaveTest, AProcessKilledBetweenPrepareAndCommitLeavesNoLimboAfterTheNextAttach)
{
    const QString stockName = stock->name();
    const QString profilesName = profiles->name();
    // Read before the detach below, as domainName() needs the fixture's attachment.
    const QString before = domainName();
    // Both are detached so that the attaches further down are new ones, like those of a program
    // starting after the crash.
    stock->detach();
    profiles->detach();
    ASSERT_EQ(runWorker({ QStringLiteral("die-after-prepare"), stockName, profilesName,
                  QString::number(article) }),
        3);
    // Prepared in both databases and committed in neither: each holds one transaction in limbo,
    // and since no part was committed the recovery must roll both back.
    EXPECT_EQ(limboSeenByGfix(stockName), 1);
    EXPECT_EQ(limboSeenByGfix(profilesName), 1);
    // The next start of the program attaches them first in its run.
    checkLimboAgainEverywhere();

    Database again(QStringLiteral("STOCKDatabase"));
    // Attaching is what resolves the limbo; no other call is made before the list is found empty
    // and the stock is back at 10.
    again.attach(stockName, Credentials::suite());
    EXPECT_TRUE(again.limboTransactions().empty());
    EXPECT_EQ(stockOf(again), 10.0);
    Database otherAgain;
    otherAgain.attach(profilesName, Credentials::suite());
    EXPECT_TRUE(otherAgain.limboTransactions().empty());
    EXPECT_EQ(scalar(otherAgain,
                  QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"))
                  .toString(),
        before);
}

TEST_F(SaveTest, AProcessKilledAfterTheFirstCommitIsCompletedAtTheNextAttach)
{
    const QString stockName = stock->name();
    const QString profilesName = profiles->name();
    stock->detach();
    profiles->detach();
    ASSERT_EQ(runWorker({ QStringLiteral("die-after-first-commit"), stockName, profilesName,
                  QString::number(article) }),
        3);
    // The stock part was committed before the worker died, so only the profiles part is in limbo.
    // That commit settles the outcome: the remaining part has to be committed, not rolled back.
    EXPECT_EQ(limboSeenByGfix(stockName), 0);
    EXPECT_EQ(limboSeenByGfix(profilesName), 1);
    // The next start of the program attaches them first in its run.
    checkLimboAgainEverywhere();

    // The profiles database is attached first: its limbo part follows the stock part, committed.
    Database p;
    // The stock database is not attached in this process at this point, so the recovery has to
    // learn the fate of the other part by itself.
    p.attach(profilesName, Credentials::suite());
    EXPECT_TRUE(p.limboTransactions().empty());
    EXPECT_EQ(scalar(p, QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"))
                  .toString(),
        QStringLiteral("Cuisine"));
    Database s;
    s.attach(stockName, Credentials::suite());
    EXPECT_EQ(stockOf(s), 99.0);
}

TEST_F(SaveTest, OnlyTheFirstAttachOfAFileInTheRunAsksAboutLimbo)
{
    const QString third = dbs.copy(QStringLiteral("platform"), QStringLiteral("third.fdb"));
    std::vector<QString> asked;
    // The hook refers to a local vector, so it must be cleared before the test ends; later
    // attaches would otherwise write to a destroyed object.
    limboCheckHook() = [&asked](const QString& name) { asked.push_back(name); };
    {
        // This scope closes the first attachment, so the next attach finds none open on the file,
        // while the third one is made beside an open one. Neither may ask again.
        Database first;
        first.attach(third, Credentials::suite());
    }
    Database again;
    again.attach(third, Credentials::suite());
    Database alongside;
    alongside.attach(third, Credentials::suite());
    // The fixture's databases were looked at when it attached them.
    stock->detach();
    stock->attach();
    limboCheckHook() = nullptr;
    // Three attaches of the new file and a second attach of the stock database leave a single
    // entry.
    EXPECT_EQ(asked, std::vector<QString> { third });
    EXPECT_EQ(stockOf(*stock), 10.0);
}

TEST_F(SaveTest, AConnectionLostAfterTheFirstCommitStillSavesAndTheRecoveryCompletesIt)
{
    const QString profilesName = profiles->name();
    Save save({ stock.get(), profiles.get() });
    changeBoth(save, 99);
    testing_db::ConnectionCutter cutter(profilesName);
    // Runs between the two phases: both databases have prepared when the profiles connection is
    // cut.
    afterPrepareHook() = [&] { cutter.cut(); };
    // The stock part commits and the profiles part cannot. The save is already decided by then, so
    // commit() reports success and completionPending() tells that one part is still to be
    // finished.
    EXPECT_NO_THROW(save.commit());
    afterPrepareHook() = nullptr;
    EXPECT_TRUE(save.committed());
    EXPECT_TRUE(save.completionPending());
    EXPECT_EQ(stockOf(*stock), 99.0);
    EXPECT_EQ(limboSeenByGfix(profilesName), 1);

    // The next attach of the profiles database commits its part.
    Database again;
    // There is no checkLimboAgainEverywhere() here, although SetUp already attached this file in
    // the same run: after such a save the next attach must look for limbo again unprompted.
    again.attach(profilesName, Credentials::suite());
    EXPECT_TRUE(again.limboTransactions().empty());
    EXPECT_EQ(
        scalar(again, QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"))
            .toString(),
        QStringLiteral("Cuisine"));
}

TEST_F(SaveTest, TwoWorkstationsOnOneArticleNeverLoseAnUpdate)
{
    // A short timeout keeps the wait for the locked row brief; the test needs the wait to end in a
    // conflict.
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    auto second = attached(stock->name());

    Save first(*stock);
    Query lock1(first.transaction(),
        QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ID WITH LOCK"));
    lock1.setParam(QStringLiteral("ID"), article);
    lock1.open();
    // Read under the lock: 10 is seen and 15 is written, still uncommitted while the second
    // workstation tries.
    const double seen = lock1.field(0).toDouble();
    exec(first.transaction(),
        QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = %1 WHERE ART_ID = %2")
            .arg(seen + 5)
            .arg(article));

    // The second workstation waits for the lock, then gets a conflict it can report.
    {
        Save other(*second);
        Query lock2(other.transaction(),
            QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ID WITH LOCK"));
        lock2.setParam(QStringLiteral("ID"), article);
        try {
            lock2.open();
            // FAIL() returns from the test and throws nothing, so the handler below receives
            // database errors alone.
            FAIL() << "the second workstation read a locked running figure";
        } catch (const Error& e) {
            EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        }
    }
    first.commit();

    // Once the first save is committed, the second one starts again and sees its work.
    Save retry(*second);
    Query lock2(retry.transaction(),
        QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ID WITH LOCK"));
    lock2.setParam(QStringLiteral("ID"), article);
    lock2.open();
    // Reads 15 and writes 12. Working from the 10 of before the first save would give 7 and lose
    // its update.
    const double now = lock2.field(0).toDouble();
    exec(retry.transaction(),
        QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = %1 WHERE ART_ID = %2")
            .arg(now - 3)
            .arg(article));
    retry.commit();
    EXPECT_EQ(stockOf(*stock), 12.0);
}

TEST_F(SaveTest, ConcurrentLockingSavesFromThreadsAddUpExactly)
{
    const QString name = stock->name();
    // Each thread attaches its own Database, so the two compete as separate workstations would.
    auto post = [&](int times) {
        Database d;
        d.attach(name, Credentials::suite());
        // The counter moves after a commit and not in the loop header, so a turn lost to a
        // conflict is tried again and each thread adds exactly its 50.
        for (int i = 0; i < times;) {
            try {
                Save save(d);
                // The lock joins the read to the update that follows. Without it both threads
                // could read 10 and both write 11, losing one.
                Query q(save.transaction(),
                    QStringLiteral(
                        "SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ID WITH LOCK"));
                q.setParam(QStringLiteral("ID"), article);
                q.open();
                const double s = q.field(0).toDouble();
                Query u(save.transaction(),
                    QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = :S WHERE ART_ID = :ID"));
                u.setParam(QStringLiteral("S"), s + 1);
                u.setParam(QStringLiteral("ID"), article);
                u.execute();
                save.commit();
                ++i;
            } catch (const Error& e) {
                // The Save was destroyed on leaving the try block, which rolled the attempt back
                // and freed the row before the next turn. Any other error is passed on and would
                // end the program, as nothing in the thread catches it.
                if (!e.isLockConflict())
                    throw;
            }
        }
    };
    std::thread a(post, 50);
    std::thread b(post, 50);
    a.join();
    b.join();
    // 10 at the start plus 50 from each thread.
    EXPECT_EQ(stockOf(*stock), 110.0);
}

// The saves made outside a dialog's runSave (the launch token, the profiles upgrade,
// milkswitch's validation) recover from a row left in limbo as runSave does.
TEST_F(SaveTest, ASaveThatMeetsARowInLimboIsRunAgainOnceTheLimboIsResolved)
{
    const QString profilesName = profiles->name();
    // Another workstation dies between the prepare and the commit of a save of the article;
    // this one stays attached to the stock database.
    ASSERT_EQ(runWorker({ QStringLiteral("die-after-prepare"), stock->name(), profilesName,
                  QString::number(article) }),
        3);
    // The attachment was open before the worker died, so no new attach has cleared the limbo, and
    // the save below is sure to meet it.
    ASSERT_EQ(stock->limboTransactions().size(), 1u);
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    int runs = 0;
    // The function is called once for the run that hits the limbo row and again after the limbo is
    // resolved. The first run is rolled back, so the stock ends at 10 - 1 = 9 and not 8, while the
    // captured counter keeps both calls.
    runRecovering({ stock.get() }, [&](Save& save) {
        ++runs;
        exec(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = ART_STOCKQTE - 1 WHERE ART_ID = %1")
                .arg(article));
    });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(stock->limboTransactions().empty());
    EXPECT_EQ(stockOf(*stock), 9.0);

    // Any other failure is the caller's, after the rollback, without a second run.
    runs = 0;
    EXPECT_THROW(
        runRecovering({ stock.get() },
            [&](Save& save) {
                ++runs;
                // This statement succeeds and would set the stock to 0; the next one names an
                // unknown table. Finding 9 afterwards shows that the rollback covered it.
                exec(save.transaction(), QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 0"));
                exec(save.transaction(), QStringLiteral("UPDATE NOTHING SET X = 1"));
            }),
        Error);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stockOf(*stock), 9.0);
}

// The other database of the dead workstation's save is out of reach: the row stays in limbo,
// and the user reads what that means in French (the engine's text stays in what(), for the
// log). Once the database is back, the next save frees the row and goes through.
TEST_F(SaveTest, ARowStillInLimboIsToldInFrenchAndTheNextSaveFreesIt)
{
    const QString profilesName = profiles->name();
    // Detached so that the file can be moved away under this process.
    profiles->detach();
    ASSERT_EQ(runWorker({ QStringLiteral("die-after-prepare"), stock->name(), profilesName,
                  QString::number(article) }),
        3);
    const QString file = dbs.pathOf(QStringLiteral("profiles.fdb"));
    const QString away = file + QStringLiteral(".ailleurs");
    // Without this file the recovery cannot learn whether the profiles part was committed, so it
    // has no ground for ending the stock part either way.
    ASSERT_TRUE(QFile::rename(file, away));
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    const auto takeOne = [&](Save& save) {
        exec(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = ART_STOCKQTE - 1 WHERE ART_ID = %1")
                .arg(article));
    };
    try {
        runRecovering({ stock.get() }, takeOne);
        ADD_FAILURE() << "saved over a row in limbo";
    } catch (const Error& e) {
        // text() carries the message for the user, while what() keeps the engine's wording; the
        // two are checked apart.
        EXPECT_TRUE(e.isRecordInLimbo());
        EXPECT_EQ(e.text(), kRecordInLimboText);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("limbo")));
    }
    // The failed attempt decided nothing: the transaction is still there for a later recovery.
    EXPECT_EQ(stock->limboTransactions().size(), 1u);

    ASSERT_TRUE(QFile::rename(away, file));
    // The same function is run again and the stock goes from 10 to 9, so the refused attempt left
    // no trace.
    runRecovering({ stock.get() }, takeOne);
    EXPECT_TRUE(stock->limboTransactions().empty());
    EXPECT_EQ(stockOf(*stock), 9.0);
}

TEST_F(SaveTest, OnlyTheSavesNotYetEndedCountAsOpen)
{
    EXPECT_EQ(Save::openOnThisThread(), 0);
    {
        Save committed(*stock);
        Save rolledBack(*stock);
        EXPECT_EQ(Save::openOnThisThread(), 2);
        committed.commit();
        rolledBack.rollback();
        // Both objects are still in scope: ending a save takes it off the count, not its
        // destruction.
        EXPECT_EQ(Save::openOnThisThread(), 0);
        Save left(*stock);
        EXPECT_EQ(Save::openOnThisThread(), 1);
        // Another thread's saves are its own.
        std::thread([] { EXPECT_EQ(Save::openOnThisThread(), 0); }).join();
    }
    // The third save was neither committed nor rolled back by hand; leaving its scope ended it.
    EXPECT_EQ(Save::openOnThisThread(), 0);
}

TEST_F(SaveTest, TwoProcessesShareOneDatabase)
{
    // This process keeps the database attached while another one writes to it.
    ASSERT_EQ(
        runWorker({ QStringLiteral("insert-unit"), stock->name(), QStringLiteral("botte") }), 0);
    // Read through the attachment that was open all along, so the other process's commit is
    // visible without attaching again.
    EXPECT_EQ(
        scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM UNITE WHERE UNI_LIBELLE = 'botte'"))
            .toInt(),
        1);
}

TEST_F(SaveTest, DetachingRollsBackWhatWasNotCommitted)
{
    // Declared outside any inner scope so that it outlives the detach and can be asked whether it
    // is still active.
    Transaction t(*stock);
    exec(t, QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 99 WHERE ART_ID = %1").arg(article));
    stock->detach();
    EXPECT_FALSE(t.active());
    stock->attach(stock->name(), Credentials::suite());
    EXPECT_EQ(stockOf(*stock), 10.0);
}

TEST(Connection, AMissingDatabaseIsAConnectionError)
{
    testing_db::TestDatabases dbs;
    Database d;
    try {
        // The name is formed without copying a database to it, so there is nothing to open.
        d.attach(dbs.nameOf(QStringLiteral("absent.fdb")), Credentials::suite());
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isConnection()) << e.text().toStdString();
    }
    EXPECT_FALSE(d.connected());
}

TEST(Connection, AWrongPasswordIsRefusedByTheServer)
{
    if (!testing_db::TestDatabases::serverMode())
        GTEST_SKIP() << "the embedded engine checks no password";
    testing_db::TestDatabases dbs;
    Database d;
    // Starts from the valid login and alters the password alone. The database does exist, so the
    // refusal can only concern the login.
    Credentials wrong = Credentials::suite();
    wrong.password += QStringLiteral("x");
    try {
        d.attach(dbs.copy(QStringLiteral("platform")), wrong);
        FAIL();
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLoginRefused()) << e.text().toStdString();
    }
}

} // namespace

TEST_F(SaveTest, EndingAReadQuietlyRollsBackClosesAndNeverThrows)
{
    // Checked at compile time: the calls are not run, and the build fails if one of the three
    // loses its noexcept.
    static_assert(noexcept(db::rollbackQuietly(std::declval<Transaction&>())));
    static_assert(noexcept(db::closeQuietly(std::declval<Query&>())));
    static_assert(noexcept(db::closeQuietly(std::declval<DataSet&>())));

    Transaction read(*stock);
    // A transaction with default options accepts writes, which gives the quiet rollback something
    // to undo.
    insertArticle(read, QStringLiteral("Jamais enregistré"));
    Query q(read, QStringLiteral("SELECT ART_ID FROM ARTICLE"));
    q.open();
    // The query is closed before the transaction it runs in is ended.
    db::closeQuietly(q);
    EXPECT_FALSE(q.isOpen());
    db::rollbackQuietly(read);
    EXPECT_FALSE(read.active());
    db::rollbackQuietly(read); // nothing left to end
    // The one article left is the fixture's; the insert above is gone.
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt(), 1);
}
