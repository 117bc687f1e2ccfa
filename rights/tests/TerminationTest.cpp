// SIGTERM and SIGINT end a program of the suite in the middle of a save: it rolls back,
// detaches and exits, although the Firebird client library takes those signals for itself.
#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Printers.h"
#include "rights/tests/ProfilesFixture.h"

namespace
{

class Termination : public rights_testing::ProfilesFixture
{
};

TEST_F(Termination, ASignalEndsTheProgramAndItsSaveIsRolledBack)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(testing_paths::program(QStringLiteral(TORVEL_TERMINATION_PROBE)), { path });
        ASSERT_TRUE(probe.waitForStarted(20000));
        while (!probe.canReadLine() && probe.waitForReadyRead(20000)) { }
        ASSERT_EQ(probe.readLine().trimmed(), QByteArray("pret"));
        ::kill(pid_t(probe.processId()), signal);
        const bool ended = probe.waitForFinished(20000);
        if (!ended) {
            probe.kill();
            probe.waitForFinished(20000);
        }
        ASSERT_TRUE(ended) << "the program went on after the signal";
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(probe.exitCode(), 128 + signal);
        // Rolled back: the row is not there, and its key is free at once for another save.
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT COUNT(*) FROM ETAB WHERE UAJ = '0999999S'")).toInt(), 0);
        db::Transaction t(check, db::TransactionOptions::snapshotNoWait(), QStringLiteral("t"));
        db::Query q(t, QStringLiteral("INSERT INTO ETAB (UAJ) VALUES ('0999999S')"));
        EXPECT_NO_THROW(q.execute());
        t.rollback();
    }
}

} // namespace
