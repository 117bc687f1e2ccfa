// Two workstations posting exits of one article at the same time lose no update.
#include "purchasing/testing/EngineFixture.h"

#include <QCoreApplication>
#include <QProcess>

using namespace purchasing;
using fixture::StockDb;

namespace
{

// Against a Firebird server (TORVEL_TEST_SERVER); the embedded engine in Classic mode lets
// two processes share the file too: TORVEL_TEST_PROCESSES_EMBEDDED=1 runs it that way.
TEST(TwoWorkstations, FiveHundredExitsEachEndWithTheExactStock)
{
    if (!testing_db::TestDatabases::serverMode()
        && qEnvironmentVariable("TORVEL_TEST_PROCESSES_EMBEDDED") != QLatin1String("1"))
        GTEST_SKIP() << "needs TORVEL_TEST_SERVER";
    StockDb s;
    const qint64 art
        = s.insertArticle(QStringLiteral("Pain"), { .stock = 1000, .pmp = 1, .dp = 1 });
    const QString worker
        = QCoreApplication::applicationDirPath() + QStringLiteral("/movement_worker");
    const QStringList args
        = { s.name, QString::number(art), QStringLiteral("500"), QStringLiteral("0.25") };
    QProcess one, two;
    one.start(worker, args);
    two.start(worker, args);
    ASSERT_TRUE(one.waitForFinished(240000));
    ASSERT_TRUE(two.waitForFinished(240000));
    EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();
    // Saves that met a row held too long and were saved again (each worker prints its count).
    RecordProperty("saves_tried_again",
        one.readAllStandardOutput().trimmed().toInt()
            + two.readAllStandardOutput().trimmed().toInt());

    // 1 000 exits of 0.25: every figure moved by each of them.
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 750);
    EXPECT_EQ(s.article(art, "ART_QTESORTIE"), 250);
    EXPECT_EQ(s.activity(1, "ACT_SORTIEALIM"), 250);
    EXPECT_EQ(s.establishment("ETA_STOCKPMP"), -250);
    EXPECT_EQ(s.establishment("ETA_STOCKDP"), -250);
    EXPECT_EQ(s.number(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT")), 1000);
    // Each exit saw the stock the one before it left: the movement numbers follow the saves.
    s.expectConsistentRunningStock(art);
}

} // namespace
