// The read-only transactions' option sets, the first value of a statement, and the short
// reads that run a select in a transaction of their own.
#include <gtest/gtest.h>

#include <QStringList>

#include <utility>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace db;

namespace
{

// One row of the table the tests loop over: the expected visibility travels with the options, and
// the name goes to SCOPED_TRACE so that a failure says which kind of read it came from.
struct ReadKind {
    const char* name;
    TransactionOptions options;
    // True when a second count in the same transaction includes a row another connection committed
    // after the first count. The tests turn it into before + 1 or before.
    bool seesLaterCommits;
};

// Refusing to wait does not change what a read sees, so each NoWait entry has the same flag as its
// waiting twin.
const ReadKind kReads[] = {
    { "freshRead", TransactionOptions::freshRead(), true },
    { "freshReadNoWait", TransactionOptions::freshReadNoWait(), true },
    { "stableRead", TransactionOptions::stableRead(), false },
    { "stableReadNoWait", TransactionOptions::stableReadNoWait(), false },
};

class ReadTransactionTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so every test has its own copy to write to. The
    // tests that state absolute counts rely on this copy holding no article at the start.
    void SetUp() override
    {
        name = dbs.copy(QStringLiteral("platform"));
        stock = attached(name);
    }

    // Counts through the transaction it is given, so the result is what that transaction can see,
    // not what the database holds by now.
    qint64 articles(Transaction& t)
    {
        return firstValue(t, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt64();
    }

    // Declared before stock because members are destroyed in reverse order: the connection goes
    // before the object that made the copy.
    testing_db::TestDatabases dbs;
    // Kept so that a test can open a second attachment to the same database.
    QString name;
    std::unique_ptr<Database> stock;
};

TEST_F(ReadTransactionTest, AReadRefusesEveryWriteAndStoresNothing)
{
    {
        Save save(*stock);
        insertArticle(save.transaction(), QStringLiteral("Pommes"), 3.0);
        save.commit();
    }
    const qint64 before = scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt64();
    for (const ReadKind& r : kReads) {
        SCOPED_TRACE(r.name);
        Transaction read(*stock, r.options, QStringLiteral("lecture"));
        EXPECT_EQ(read.componentName(), QStringLiteral("lecture"));
        EXPECT_EQ(articles(read), before);
        // Both refusals happen in one transaction, so the update also shows that a refused
        // statement leaves the read usable.
        EXPECT_THROW(insertArticle(read, QStringLiteral("Refusé")), Error);
        EXPECT_THROW(
            Query(read, QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 1")).execute(), Error);
        // A commit rather than a rollback: had a write slipped through, this would make it lasting
        // and the figures after the loop would show it.
        read.commit();
    }
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt64(), before);
    // The single article was stored with 3.0, so an update that got through would give 1.0 here.
    EXPECT_DOUBLE_EQ(
        scalar(*stock, QStringLiteral("SELECT SUM(ART_STOCKQTE) FROM ARTICLE")).toDouble(), 3.0);
}

TEST_F(ReadTransactionTest, AFreshReadSeesWhatIsCommittedAfterItStartedAStableReadDoesNot)
{
    const std::unique_ptr<Database> other = attached(name, QStringLiteral("other"));
    for (const ReadKind& r : kReads) {
        SCOPED_TRACE(r.name);
        Transaction read(*stock, r.options);
        // Counted anew on each turn because each turn commits one more row. With an empty table
        // the third turn, stableRead, starts at 2, still counts 2 after the commit, and a new read
        // then counts 3.
        const qint64 before = articles(read);
        {
            Save save(*other);
            insertArticle(save.transaction(), QStringLiteral("Ajouté par ") + r.name);
            save.commit();
        }
        EXPECT_EQ(articles(read), r.seesLaterCommits ? before + 1 : before);
        read.rollback();
        // A new read sees the commit, whatever its kind.
        Transaction again(*stock, r.options);
        EXPECT_EQ(articles(again), before + 1);
    }
}

TEST_F(ReadTransactionTest, AShortReadRunsInTheReadItIsGiven)
{
    const std::unique_ptr<Database> other = attached(name, QStringLiteral("other"));
    for (const ReadKind& r : kReads) {
        SCOPED_TRACE(r.name);
        // The lambda's pair comes back through inShortRead, so both counts can be compared once
        // the short read is over.
        const auto [before, after] = inShortRead(
            *stock,
            [&](Transaction& read) {
                EXPECT_THROW(insertArticle(read, QStringLiteral("Refusé")), Error);
                const qint64 first = articles(read);
                // This save commits while the short read is still running, which puts the two
                // counts of one transaction on either side of the commit.
                Save save(*other);
                insertArticle(save.transaction(), QStringLiteral("Ajouté par ") + r.name);
                save.commit();
                return std::pair { first, articles(read) };
            },
            r.options);
        EXPECT_EQ(after, r.seesLaterCommits ? before + 1 : before);
        // The rows and the first value read with the options given.
        qint64 rows = 0;
        // This read starts after the commit made inside the lambda, so the stable kinds also find
        // before + 1 rows.
        readEachRow(
            *stock, QStringLiteral("SELECT ART_ID FROM ARTICLE"), {}, [&](const Query&) { ++rows; },
            r.options);
        EXPECT_EQ(rows, before + 1);
        EXPECT_EQ(firstValue(*stock, QStringLiteral("SELECT COUNT(*) FROM ARTICLE"), {}, r.options)
                      .toInt64(),
            before + 1);
    }
}

TEST_F(ReadTransactionTest, FirstValueGivesTheFirstColumnOfTheFirstRowOrNull)
{
    qint64 first = 0;
    {
        Save save(*stock);
        first = insertArticle(save.transaction(), QStringLiteral("Pommes"), 4.5);
        insertArticle(save.transaction(), QStringLiteral("Poires"), 2.0);
        save.commit();
    }
    Transaction read(*stock, TransactionOptions::freshRead());
    // Two columns are selected and the number comes back, which shows that the column order of the
    // statement decides the result.
    const Value stockOfFirst = firstValue(read,
        QStringLiteral("SELECT ART_STOCKQTE, ART_LIBELLE FROM ARTICLE WHERE ART_ID = :ID"),
        { { QStringLiteral("ID"), first } });
    EXPECT_DOUBLE_EQ(stockOfFirst.toDouble(), 4.5);
    // 'Po%' matches both articles. Descending order puts Pommes ahead of Poires, so the expected
    // label depends on the ORDER BY being kept.
    EXPECT_EQ(firstValue(read,
                  QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_LIBELLE LIKE 'Po%' "
                                 "ORDER BY ART_LIBELLE DESC"))
                  .toString()
                  .trimmed(),
        QStringLiteral("Pommes"));
    // No article has the key -1: an empty result gives a null value, not an error.
    EXPECT_TRUE(firstValue(read, QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_ID = :ID"),
        { { QStringLiteral("ID"),
            -1 } }).isNull());
    // The query is closed: the transaction ends without complaint.
    read.commit();

    // A statement with a RETURNING clause gives what it returns.
    Save save(*stock);
    // This needs a Save, since the read transactions refuse an insert. The returned key then finds
    // the row after the commit.
    const Value key = firstValue(save.transaction(),
        QStringLiteral("INSERT INTO ARTICLE (ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE) "
                       "VALUES ('Cerises', 1, 1, 0) RETURNING ART_ID"));
    save.commit();
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_ID = :ID"),
                  { { QStringLiteral("ID"), key } })
                  .toString()
                  .trimmed(),
        QStringLiteral("Cerises"));
}

TEST_F(ReadTransactionTest, AShortReadSeesWhatIsCommittedNowAndEndsItsTransaction)
{
    const std::unique_ptr<Database> other = attached(name, QStringLiteral("other"));
    {
        Save save(*other);
        insertArticle(save.transaction(), QStringLiteral("Pommes"), 4.5);
        insertArticle(save.transaction(), QStringLiteral("Poires"), 2.0);
        save.commit();
    }
    // Another workstation's save still open: its row is not seen, and nothing waits on it.
    Save pending(*other);
    insertArticle(pending.transaction(), QStringLiteral("Prunes"), 1.0);

    // The transactions of this attachment when none is left open: the counting one alone.
    const auto openTransactions = [&] {
        return scalar(*stock,
            QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                           "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
            .toInt();
    };
    const QString byLabel
        = QStringLiteral("SELECT ART_LIBELLE, ART_STOCKQTE FROM ARTICLE WHERE ART_LIBELLE "
                         "LIKE :L ORDER BY ART_LIBELLE");
    const auto like = [](const char* pattern) {
        return Query::Params { { QStringLiteral("L"), QString::fromLatin1(pattern) } };
    };

    EXPECT_DOUBLE_EQ(firstValue(*stock,
                         QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_LIBELLE = :L"),
                         { { QStringLiteral("L"), QStringLiteral("Poires") } })
                         .toDouble(),
        2.0);
    EXPECT_TRUE(firstValue(*stock, byLabel, like("Pr%")).isNull());
    EXPECT_EQ(openTransactions(), 1);

    QStringList seen;
    // Notes one line per row, such as "Poires 2" for 2.0 and "Pommes 4.5" for 4.5. It appends,
    // hence the clear() before seen is used again.
    const auto see = [&](const Query& q) {
        seen << QStringLiteral("%1 %2").arg(
            q.field(QStringLiteral("ART_LIBELLE")).toString().trimmed(),
            QString::number(q.field(QStringLiteral("ART_STOCKQTE")).toDouble()));
    };
    // 'P%' matches two committed rows, yet the callback runs once, with the first by label. The
    // result tells whether there was a row at all.
    EXPECT_TRUE(readFirstRow(*stock, byLabel, like("P%"), see));
    EXPECT_EQ(seen, QStringList { QStringLiteral("Poires 2") });
    seen.clear();
    EXPECT_FALSE(readFirstRow(*stock, byLabel, like("Pr%"), see));
    EXPECT_TRUE(seen.isEmpty());
    readEachRow(*stock, byLabel, like("P%"), see);
    EXPECT_EQ(seen, (QStringList { QStringLiteral("Poires 2"), QStringLiteral("Pommes 4.5") }));
    // Two and not three: Prunes is inserted but not committed.
    EXPECT_EQ(
        inShortRead(*stock,
            [](Transaction& t) {
                return firstValue(t, QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt64();
            }),
        2);
    EXPECT_EQ(openTransactions(), 1);

    // A read that fails, in the statement or in the caller's reading, leaves nothing open.
    EXPECT_THROW(firstValue(*stock, QStringLiteral("SELECT NOPE FROM ARTICLE")), Error);
    // The exception starts in the callback, while the query is open and rows remain. It must reach
    // the caller and the transaction must still be ended, which the count below checks.
    EXPECT_THROW(readEachRow(*stock, byLabel, like("P%"),
                     [](const Query&) { throw Error(Error::ModifiedElsewhere, 0, {}); }),
        Error);
    EXPECT_THROW(
        inShortRead(*stock,
            [](Transaction& t) { Query(t, QStringLiteral("SELECT NOPE FROM ARTICLE")).open(); }),
        Error);
    EXPECT_EQ(openTransactions(), 1);

    // Once the other save commits, the next short read sees its row.
    pending.commit();
    EXPECT_EQ(
        firstValue(*stock, byLabel, like("Pr%")).toString().trimmed(), QStringLiteral("Prunes"));
}

} // namespace
