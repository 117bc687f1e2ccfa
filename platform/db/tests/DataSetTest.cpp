/*
 * Runs DataSet against a fresh copy of a test database, following rows from a read transaction
 * into memory, through edits held there, and out again through a Save. A change goes through edit
 * or append, setValue and post; applyUpdates then sends the posted changes in the save's
 * transaction, and only its commit settles them. The fixture prepares the dataset but leaves it
 * closed, so a test can still change the statement or add fields and listeners before opening it.
 * What is stored is checked with a separate query on the database. The last two tests build their
 * own objects because they check what happens when a dataset or its connection goes away.
 */
#include <gtest/gtest.h>

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace db;

namespace
{

// Keeps the events in order of arrival. As a local of a test it dies before the fixture's dataset,
// which still notifies its listeners when it is destroyed, so a test must remove it before
// returning.
struct Recorder : DataSetListener {
    std::vector<std::pair<DataSetEvent, QString>> events;
    void dataSetEvent(DataSet&, DataSetEvent e, const QString& f) override
    {
        events.emplace_back(e, f);
    }
    int count(DataSetEvent e) const
    {
        return int(std::count_if(
            events.begin(), events.end(), [&](const auto& p) { return p.first == e; }));
    }
};

// Each test starts from four committed articles, each with a stock of 4.0. That figure is the
// starting value the edits and old values below are measured against.
class DataSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stock = attached(dbs.copy(QStringLiteral("platform")), QStringLiteral("STOCKDatabase"));
        // The rows are committed before the read transaction is created, since a transaction never
        // sees the uncommitted rows of another one.
        Save save(*stock);
        // The insertion order differs from the French order: "Œufs frais" goes in before "écrémé
        // 1L", as it also would by WIN1252 code (0x8C before 0xE9). A dataset that lost its ORDER
        // BY collation would therefore show a different sequence.
        for (const char* label : { "Beurre doux", "Crème fraîche", "Œufs frais", "écrémé 1L" })
            insertArticle(save.transaction(), QString::fromUtf8(label), 4.0);
        save.commit();
        read = std::make_unique<Transaction>(
            *stock, TransactionOptions {}, QStringLiteral("ibtArticles"));
        articles = std::make_unique<DataSet>(*read, QStringLiteral("ibdsArticles"));
        // The sort also fixes the row numbers the tests count on: "Beurre doux" is row 0 and "Œufs
        // frais" is row 3.
        articles->setSelectSql(
            QStringLiteral("SELECT ART_ID, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE, ART_PMP "
                           "FROM ARTICLE ORDER BY ART_LIBELLE COLLATE PXW_INTL"));
        // Saves write to this table and find a row by this key. The key is also what lets a row be
        // found again after its position has changed.
        articles->setUpdateTable(QStringLiteral("ARTICLE"), { QStringLiteral("ART_ID") });
    }
    // Reads through the database instead of the dataset, so it shows what has been committed and
    // not the edits still held in memory.
    QVariant dbValue(const QString& sql) { return scalar(*stock, sql).toVariant(); }

    // Members are destroyed in reverse order: the dataset, then its transaction, then the
    // connection, and the database copies last. Reordering them would take a transaction or
    // connection away from an object that still uses it.
    testing_db::TestDatabases dbs;
    std::unique_ptr<Database> stock;
    std::unique_ptr<Transaction> read;
    std::unique_ptr<DataSet> articles;
};

TEST_F(DataSetTest, OpensAndMovesOverItsRowsInFrenchOrder)
{
    articles->open();
    ASSERT_EQ(articles->recordCount(), 4);
    QStringList seen;
    for (articles->first(); !articles->eof(); articles->next())
        seen << articles->value(QStringLiteral("ART_LIBELLE")).toString();
    // PXW_INTL orders accented letters with their base letter.
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("Beurre doux"), QStringLiteral("Crème fraîche"),
            QStringLiteral("écrémé 1L"), QStringLiteral("Œufs frais") }));
    // The end is reached by the next() that finds no further row, and moving back clears it. In
    // the same way, bof() is checked after a prior() that had no row to go to.
    EXPECT_TRUE(articles->eof());
    articles->prior();
    EXPECT_FALSE(articles->eof());
    articles->first();
    articles->prior();
    EXPECT_TRUE(articles->bof());
}

TEST_F(DataSetTest, EditsAreHeldUntilASaveCommitsThem)
{
    articles->open();
    ASSERT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Beurre doux")));
    const qint64 id = articles->value(QStringLiteral("ART_ID")).toInt64();
    articles->edit();
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 7.5);
    articles->post();
    EXPECT_TRUE(articles->hasPendingChanges());
    // post() only ends the edit of the row in memory: the dataset holds 7.5 while the table still
    // has 4.0.
    EXPECT_EQ(dbValue(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(id))
                  .toDouble(),
        4.0);

    Save save(*stock);
    // The statements run in the save's transaction, so the caller decides their fate: the changes
    // stop being pending at the commit, not here.
    articles->applyUpdates(save);
    save.commit();
    EXPECT_FALSE(articles->hasPendingChanges());
    EXPECT_EQ(dbValue(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(id))
                  .toDouble(),
        7.5);
    // After the commit the saved 7.5 replaces the 4.0 read earlier as the row's old value, without
    // the dataset being reopened.
    EXPECT_EQ(articles->oldValue(QStringLiteral("ART_STOCKQTE")).toDouble(), 7.5);
}

TEST_F(DataSetTest, AFailedSaveKeepsTheEditsAndTheNextSaveWritesThemOnce)
{
    articles->open();
    // ART_ID is left unset on purpose, as the table's trigger draws it. The two pending changes of
    // this test, one insert and one update, thus cover both kinds of write being retried.
    articles->append();
    articles->setValue(QStringLiteral("ART_LIBELLE"), QStringLiteral("Lait entier"));
    articles->setValue(QStringLiteral("UNI_ID"), 1);
    articles->setValue(QStringLiteral("TVA_ID"), 1);
    articles->post();
    articles->first();
    articles->edit();
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 1.0);
    articles->post();
    {
        Save save(*stock);
        articles->applyUpdates(save);
        // The inserted row got its key from the trigger, inside the save.
        ASSERT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Lait entier")));
        EXPECT_FALSE(articles->value(QStringLiteral("ART_ID")).isNull());
        // A missing label is refused by the engine. It plays the part of a later step failing
        // after the dataset's own updates have already gone through in the same save.
        Query fails(
            save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (NULL)"));
        EXPECT_THROW(fails.execute(), Error);
    } // abandoned: rolled back
    // The rollback removed the inserted row, so the dataset has to forget the key it received and
    // go back to treating the row as new. With the key kept, the next save could take the row for
    // one that already exists.
    EXPECT_TRUE(articles->hasPendingChanges());
    ASSERT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Lait entier")));
    EXPECT_TRUE(articles->value(QStringLiteral("ART_ID")).isNull())
        << "a key of a rolled-back save stayed";
    // Only the four articles of the fixture are committed; the inserted one went with the save.
    EXPECT_EQ(dbValue(QStringLiteral("SELECT COUNT(*) FROM ARTICLE")).toInt(), 4);

    // The same pending changes are sent again with no new edit. A count of exactly 1 below shows
    // that the insert was neither lost nor made twice.
    Save again(*stock);
    articles->applyUpdates(again);
    again.commit();
    EXPECT_EQ(
        dbValue(QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ART_LIBELLE = 'Lait entier'"))
            .toInt(),
        1);
    EXPECT_EQ(dbValue(QStringLiteral(
                          "SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_LIBELLE = 'Beurre doux'"))
                  .toDouble(),
        1.0);
    // The current row is still "Lait entier" from the last locate, so this compares the key
    // returned by the second insert with the stored one.
    EXPECT_EQ(articles->value(QStringLiteral("ART_ID")).toInt64(),
        dbValue(QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_LIBELLE = 'Lait entier'"))
            .toLongLong());
}

TEST_F(DataSetTest, ARowChangedElsewhereIsAConflictNotALostUpdate)
{
    articles->open();
    articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Beurre doux"));
    const qint64 id = articles->value(QStringLiteral("ART_ID")).toInt64();
    articles->edit();
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 1.0);
    articles->post();
    {
        // Another workstation changes the same figure and commits first.
        auto other = attached(stock->name());
        // This commit comes before the dataset's save begins, so no lock is still held when
        // applyUpdates runs. The conflict has to be found by comparing values: the dataset read
        // 4.0 and the table now holds 9.
        Save save(*other);
        Query q(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 9 WHERE ART_ID = :ID"));
        q.setParam(QStringLiteral("ID"), id);
        q.execute();
        save.commit();
    }
    Save save(*stock);
    // A try block is used instead of EXPECT_THROW because the error itself is examined: it must
    // count as a lock conflict and name the dataset it came from.
    try {
        articles->applyUpdates(save);
        FAIL() << "the other workstation's change was overwritten";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isLockConflict());
        EXPECT_TRUE(e.text().contains(QStringLiteral("ibdsArticles")));
    }
    // The refused save is ended before the table is read, and the other workstation's 9 must still
    // be there.
    save.rollback();
    EXPECT_EQ(dbValue(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(id))
                  .toDouble(),
        9.0);
    // The refused change stays posted in the dataset, so it can be cancelled or applied again by
    // the caller.
    EXPECT_TRUE(articles->hasPendingChanges());
}

TEST_F(DataSetTest, DeletesAndCancelledUpdatesComeBack)
{
    articles->open();
    articles->first();
    articles->deleteRecord();
    EXPECT_EQ(articles->recordCount(), 3);
    // The edit falls on the row that became current once the first one was deleted, so two
    // different rows now have a pending change.
    articles->edit();
    articles->setValue(QStringLiteral("ART_LIBELLE"), QStringLiteral("Autre"));
    articles->post();
    // cancelUpdates() undoes changes already posted, whereas cancel() gives up the edit in
    // progress. Here it brings back the deleted row, taking the count from 3 to 4, and restores
    // the changed label.
    articles->cancelUpdates();
    EXPECT_EQ(articles->recordCount(), 4);
    EXPECT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Beurre doux")));
    EXPECT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Crème fraîche")));
    EXPECT_FALSE(articles->hasPendingChanges());

    // The same row is deleted a second time, now with a save, to show that a row brought back can
    // still be deleted for good.
    articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Beurre doux"));
    articles->deleteRecord();
    Save save(*stock);
    articles->applyUpdates(save);
    save.commit();
    EXPECT_EQ(
        dbValue(QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ART_LIBELLE = 'Beurre doux'"))
            .toInt(),
        0);
}

// The values read of a row are what its save checks against: kept from its first change
// until a save commits it, then the values saved take their place.
TEST_F(DataSetTest, TheValuesReadStayTheRowsOriginalUntilASaveCommitsIt)
{
    articles->open();
    ASSERT_TRUE(articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Beurre doux")));
    const qint64 id = articles->value(QStringLiteral("ART_ID")).toInt64();
    // The row is edited twice without a save in between. After the second edit the old value must
    // be the 4.0 that was read, not the 7.5 of the first edit, because the table still holds 4.0.
    for (const double stockQty : { 7.5, 9.0 }) {
        articles->edit();
        articles->setValue(QStringLiteral("ART_STOCKQTE"), stockQty);
        articles->post();
        EXPECT_EQ(articles->oldValue(QStringLiteral("ART_STOCKQTE")).toDouble(), 4.0);
    }
    // A row never changed is its own original.
    articles->next();
    EXPECT_EQ(articles->oldValue(QStringLiteral("ART_LIBELLE")).toString(),
        articles->value(QStringLiteral("ART_LIBELLE")).toString());
    // Goes straight back to the 4.0 read, past both edits, and not just one step back to 7.5.
    articles->cancelUpdates();
    // The row is found again by key because next() had moved off it.
    ASSERT_TRUE(articles->locate(QStringLiteral("ART_ID"), id));
    EXPECT_EQ(articles->value(QStringLiteral("ART_STOCKQTE")).toDouble(), 4.0);

    // Saved twice: the second save checks against the first's values, not the ones read.
    for (const double stockQty : { 5.0, 6.0 }) {
        // The first pass saves 5.0 over 4.0 and the second 6.0 over 5.0. Had the old value stayed
        // at 4.0 after the first commit, the second save would be refused as a conflict with the
        // dataset's own earlier write.
        articles->edit();
        articles->setValue(QStringLiteral("ART_STOCKQTE"), stockQty);
        articles->post();
        Save save(*stock);
        articles->applyUpdates(save);
        save.commit();
        EXPECT_EQ(articles->oldValue(QStringLiteral("ART_STOCKQTE")).toDouble(), stockQty);
    }
    EXPECT_EQ(dbValue(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(id))
                  .toDouble(),
        6.0);

    // A row added and saved takes the key the insert returned; a later change finds it.
    articles->append();
    articles->setValue(QStringLiteral("ART_LIBELLE"), QStringLiteral("Lait entier"));
    articles->setValue(QStringLiteral("UNI_ID"), 1);
    articles->setValue(QStringLiteral("TVA_ID"), 1);
    articles->post();
    // An appended row was never read from the database, so it has no original values and its old
    // value is null even for a column that has been set.
    EXPECT_TRUE(articles->oldValue(QStringLiteral("ART_LIBELLE")).isNull());
    {
        Save save(*stock);
        articles->applyUpdates(save);
        save.commit();
    }
    EXPECT_FALSE(articles->value(QStringLiteral("ART_ID")).isNull());
    // The appended row is still current and has not been read again. Its update can only reach the
    // stored row through the key that the insert brought back.
    articles->edit();
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 2.0);
    articles->post();
    Save save(*stock);
    articles->applyUpdates(save);
    save.commit();
    EXPECT_EQ(dbValue(QStringLiteral(
                          "SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_LIBELLE = 'Lait entier'"))
                  .toDouble(),
        2.0);
}

TEST_F(DataSetTest, CancelDropsAnAppendedRow)
{
    articles->open();
    articles->append();
    // The new row counts as soon as it is appended, before any post, which is why the count goes
    // from 4 to 5 and back.
    EXPECT_EQ(articles->state(), DataSetState::Insert);
    EXPECT_EQ(articles->recordCount(), 5);
    articles->cancel();
    EXPECT_EQ(articles->recordCount(), 4);
    EXPECT_FALSE(articles->hasPendingChanges());
}

TEST_F(DataSetTest, LocateIsExactOrPartialAndCaseInsensitiveWithoutDroppingAccents)
{
    articles->open();
    // The two options are, in order, to ignore case and to accept a text that is only part of the
    // value. "beurre doux" is found with the first one set and not without it, and "Beurre" alone
    // fails when both are off. "CREME" fails even with both on, because E and È stay different
    // letters while È and è are matched.
    struct Case {
        QString text;
        LocateOptions options;
        bool found;
    } cases[] = {
        { QStringLiteral("beurre doux"), { true, false }, true },
        { QStringLiteral("beurre doux"), { false, false }, false },
        { QStringLiteral("CRÈME"), { true, true }, true },
        { QStringLiteral("CREME"), { true, true }, false },
        { QStringLiteral("ÉCRÉMÉ"), { true, true }, true },
        { QStringLiteral("Beurre"), { false, false }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(articles->locate(QStringLiteral("ART_LIBELLE"), c.text, c.options), c.found)
            << c.text.toStdString();
}

TEST_F(DataSetTest, BookmarksAreKeysAndSurviveARefresh)
{
    articles->open();
    articles->locate(QStringLiteral("ART_LIBELLE"), QStringLiteral("Œufs frais"));
    const Bookmark b = articles->bookmark();
    {
        Save save(*stock);
        // "Abricots" sorts ahead of every other label, so each row moves down by one and "Œufs
        // frais" goes from row 3 to row 4. A bookmark that remembered a position would now lead to
        // "écrémé 1L".
        insertArticle(save.transaction(), QStringLiteral("Abricots"));
        save.commit();
    }
    // Reads the rows again, including the one committed since, and returns to the row that was
    // current, wherever it is now.
    articles->refresh();
    EXPECT_EQ(articles->recordCount(), 5);
    EXPECT_EQ(
        articles->value(QStringLiteral("ART_LIBELLE")).toString(), QStringLiteral("Œufs frais"));
    // Moves away first, so that the bookmark has to bring the dataset back by itself.
    articles->first();
    ASSERT_TRUE(articles->gotoBookmark(b));
    EXPECT_EQ(
        articles->value(QStringLiteral("ART_LIBELLE")).toString(), QStringLiteral("Œufs frais"));
}

TEST_F(DataSetTest, CalculatedAndLookupFields)
{
    {
        Save save(*stock);
        // The key is given explicitly because 1 is the unit that insertArticle puts on every
        // article, so each lookup has a row to find.
        Query q(save.transaction(),
            QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'kg')"));
        q.execute();
        save.commit();
    }
    // The units have their own transaction, created after the insert was committed so that it can
    // see the new row.
    Transaction units(*stock);
    DataSet unites(units, QStringLiteral("ibdsUnites"));
    unites.setSelectSql(QStringLiteral("SELECT UNI_ID, UNI_LIBELLE FROM UNITE"));
    unites.open();
    ASSERT_FALSE(unites.isEmpty());
    // Reads as: the new field's name, the column of this dataset that holds the key, the dataset
    // to search, its key column, and the column whose value is shown. Every article has UNI_ID 1,
    // hence "kg".
    articles->addLookupField(QStringLiteral("UNITE"), QStringLiteral("UNI_ID"), unites,
        QStringLiteral("UNI_ID"), QStringLiteral("UNI_LIBELLE"));
    articles->addCalculatedField(QStringLiteral("VALEUR"));
    // Calculated fields can be set from inside this callback. The same setValue made from outside
    // is refused further down, which keeps the result tied to the formula.
    articles->onCalcFields = [](DataSet& d) {
        d.setValue(QStringLiteral("VALEUR"),
            d.value(QStringLiteral("ART_STOCKQTE")).toDouble()
                * d.value(QStringLiteral("ART_PMP")).toDouble());
    };
    articles->open();
    EXPECT_EQ(articles->value(QStringLiteral("UNITE")).toString(), QStringLiteral("kg"));
    articles->edit();
    articles->setValue(QStringLiteral("ART_PMP"), 2.5);
    // The value is worked out again as soon as a field it depends on is set, before any post: 4.0
    // in stock times 2.5 gives 10.0.
    EXPECT_EQ(articles->value(QStringLiteral("VALEUR")).toDouble(), 10.0);
    EXPECT_THROW(articles->setValue(QStringLiteral("VALEUR"), 1.0), Error);
    articles->post();
    Save save(*stock);
    articles->applyUpdates(save); // the calculated and lookup fields are not written
    save.commit();
}

TEST_F(DataSetTest, EachRowsCalculatedFieldsComeFromThatRow)
{
    articles->addCalculatedField(QStringLiteral("ETIQUETTE"));
    articles->addCalculatedField(QStringLiteral("CODE"));
    // One field reads its source by name and the other by index, so that both ways of reading are
    // checked to use the row being calculated and not the current row.
    articles->onCalcFields = [](DataSet& d) {
        d.setValue(QStringLiteral("ETIQUETTE"),
            d.value(QStringLiteral("ART_LIBELLE")).toString() + QStringLiteral(" !"));
        // By its place, as readers of many rows do.
        d.setValue(QStringLiteral("CODE"), d.value(d.fieldIndex(QStringLiteral("ART_PMP"))));
    };
    // Opened with no row current, then read again while the last row is current.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 0)
            articles->open();
        else {
            articles->last();
            articles->close();
            articles->open();
        }
        ASSERT_EQ(articles->recordCount(), 4);
        for (int row = 0; row < articles->recordCount(); ++row) {
            // Each row is compared with its own label by row number, without moving the dataset.
            // If the callback had read the current row, several rows would carry the same text.
            EXPECT_EQ(articles->valueAt(row, QStringLiteral("ETIQUETTE")).toString(),
                articles->valueAt(row, QStringLiteral("ART_LIBELLE")).toString()
                    + QStringLiteral(" !"));
            EXPECT_EQ(articles->valueAt(row, QStringLiteral("CODE")),
                articles->valueAt(row, QStringLiteral("ART_PMP")));
        }
        EXPECT_EQ(articles->value(articles->fieldIndex(QStringLiteral("ART_LIBELLE"))),
            articles->value(QStringLiteral("ART_LIBELLE")));
    }
    // Valid indexes run from 0 to one less than the number of field names, so these two calls are
    // the nearest ones outside on either side.
    EXPECT_THROW(articles->value(-1), Error);
    EXPECT_THROW(articles->value(int(articles->fieldNames().size())), Error);
}

TEST_F(DataSetTest, EndingItsTransactionClosesTheDataSet)
{
    Recorder r;
    articles->addListener(&r);
    articles->open();
    // The rows were read in this transaction, so its commit closes the dataset with no call to
    // close(). The listener must hear of it once.
    read->commit();
    EXPECT_FALSE(articles->active());
    EXPECT_EQ(r.count(DataSetEvent::Opened), 1);
    EXPECT_EQ(r.count(DataSetEvent::Closed), 1);
    articles->removeListener(&r);
}

TEST_F(DataSetTest, ListenersHearFieldChangesOnlyForRealChanges)
{
    Recorder r;
    articles->open();
    // Registered after the open, so only the events of the edit are recorded.
    articles->addListener(&r);
    articles->edit();
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 4.0); // unchanged value
    articles->setValue(QStringLiteral("ART_STOCKQTE"), 5.0);
    // Cancelling puts 4.0 back in place of 5.0, yet the count stays at 1: the return to the old
    // value is not announced as a field change.
    articles->cancel();
    EXPECT_EQ(r.count(DataSetEvent::FieldChanged), 1);
    EXPECT_EQ(articles->value(QStringLiteral("ART_STOCKQTE")).toDouble(), 4.0);
    articles->removeListener(&r);
}

TEST_F(DataSetTest, AStatementCanBeReplacedAndRestored)
{
    // STARTING WITH respects case, and "Crème fraîche" is the one label that begins with a capital
    // C.
    articles->setSelectSql(QStringLiteral(
        "SELECT ART_ID, ART_LIBELLE FROM ARTICLE WHERE ART_LIBELLE STARTING WITH :P"));
    articles->setParam(QStringLiteral("P"), QStringLiteral("C"));
    articles->open();
    EXPECT_EQ(articles->recordCount(), 1);
    // Called while the dataset is still open on the replacement. The next open() must run the
    // fixture's statement again, even though that statement had never been opened before it was
    // replaced.
    articles->restoreDesignSql();
    articles->open();
    EXPECT_EQ(articles->recordCount(), 4);
}

// Each open reads its rows over the store of the rows before: whatever their number, their
// columns and their kinds, the rows read are the statement's, and none of the old is left.
TEST_F(DataSetTest, EachOpenHasItsOwnRowsWhateverTheRowsBefore)
{
    // The results grow and shrink from one entry to the next: 4 rows of 6 columns, 1 of 1, 4 of 5,
    // none of 2, then 4 of 2. The third also puts other types, including a NULL and a date, where
    // the first had text and keys.
    const struct {
        const char* sql;
        int rows;
    } opens[] = {
        { "SELECT ART_ID, ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE, ART_PMP FROM ARTICLE "
          "ORDER BY ART_LIBELLE COLLATE PXW_INTL",
            4 },
        { "SELECT ART_LIBELLE FROM ARTICLE WHERE ART_LIBELLE STARTING WITH 'C'", 1 },
        { "SELECT ART_PMP, CAST(NULL AS VARCHAR(10)) AS RIEN, ART_LIBELLE, ART_ID, "
          "CAST('2024-02-01' AS DATE) AS JOUR FROM ARTICLE ORDER BY ART_ID DESC",
            4 },
        { "SELECT ART_ID, ART_LIBELLE FROM ARTICLE WHERE ART_ID < 0", 0 },
        { "SELECT ART_LIBELLE, ART_LIBELLE || ' bis' AS DEUX FROM ARTICLE ORDER BY ART_ID", 4 },
    };
    // The second round makes the first statement follow the last one, a change of shape that a
    // single pass would not cover.
    for (int round = 0; round < 2; ++round) {
        for (const auto& o : opens) {
            SCOPED_TRACE(o.sql);
            articles->setSelectSql(QString::fromUtf8(o.sql));
            articles->open();
            std::vector<std::vector<Value>> expected;
            // The same statement run through a plain Query in the same transaction gives the
            // reference rows, so no expected values need to be written out here.
            Query q(*read, QString::fromUtf8(o.sql));
            for (q.open(); !q.eof(); q.next())
                expected.push_back(q.row());
            q.close();
            ASSERT_EQ(articles->recordCount(), o.rows);
            ASSERT_EQ(int(expected.size()), o.rows);
            for (int row = 0; row < o.rows; ++row)
                for (int field = 0; field < q.fieldCount(); ++field) {
                    const Value v = articles->valueAt(row, field);
                    // The kind is checked apart from the value, so a value that compares equal but
                    // comes back as another kind is still noticed.
                    EXPECT_EQ(v.kind(), expected[size_t(row)][size_t(field)].kind());
                    EXPECT_EQ(v, expected[size_t(row)][size_t(field)]);
                }
            EXPECT_EQ(int(articles->fieldNames().size()), q.fieldCount());
            // A row appended after a reopen takes a slot of its own.
            articles->append();
            articles->cancel();
            EXPECT_EQ(articles->recordCount(), o.rows);
            articles->close();
        }
    }
}

// A fetch that fails halfway leaves the dataset closed and without rows; the next open reads
// its rows whole.
TEST_F(DataSetTest, AFetchThatFailsHalfwayLeavesNoRows)
{
    // A complete open and close comes first, so that there are earlier rows the failing open could
    // wrongly leave behind.
    articles->open();
    articles->close();
    // The cast of 'x' to INTEGER fails only for the label that begins with Œ. That one sorts last,
    // so the three rows before it convert normally and the error comes when the fetch is already
    // under way.
    articles->setSelectSql(
        QStringLiteral("SELECT ART_ID, ART_LIBELLE, CAST(CASE WHEN ART_LIBELLE STARTING WITH "
                       "'Œ' THEN 'x' ELSE '1' END AS INTEGER) AS N FROM ARTICLE "
                       "ORDER BY ART_LIBELLE COLLATE PXW_INTL"));
    EXPECT_THROW(articles->open(), Error);
    EXPECT_FALSE(articles->active());
    EXPECT_EQ(articles->recordCount(), 0);
    articles->restoreDesignSql();
    articles->open();
    ASSERT_EQ(articles->recordCount(), 4);
    EXPECT_EQ(articles->valueAt(3, QStringLiteral("ART_LIBELLE")).toString(),
        QStringLiteral("Œufs frais"));
}

TEST_F(DataSetTest, AnEmptyResultHasNoCurrentRow)
{
    articles->setSelectSql(
        QStringLiteral("SELECT ART_ID, ART_LIBELLE FROM ARTICLE WHERE ART_ID < 0"));
    articles->open();
    EXPECT_TRUE(articles->isEmpty());
    EXPECT_TRUE(articles->eof());
    EXPECT_TRUE(articles->bof());
    // Reading a field with no current row gives a null value, whereas editing is an error, since
    // there is no row to change.
    EXPECT_TRUE(articles->value(QStringLiteral("ART_LIBELLE")).isNull());
    EXPECT_THROW(articles->edit(), Error);
}

} // namespace

namespace
{

TEST(DataSetListeners, HearTheDataSetGoAndAreNotCalledOnceRemoved)
{
    testing_db::TestDatabases dbs;
    auto stock = attached(dbs.copy(QStringLiteral("platform")));
    db::Transaction t(*stock);
    // A listener that changes the list of listeners from inside a notification, while the dataset
    // is going through that list.
    struct Remover : db::DataSetListener {
        // The listener to remove at the next event, or null to remove none.
        db::DataSetListener* other = nullptr;
        int calls = 0;
        bool destroyed = false;
        void dataSetEvent(db::DataSet& ds, db::DataSetEvent e, const QString&) override
        {
            ++calls;
            if (e == db::DataSetEvent::Destroyed)
                destroyed = true;
            else if (other)
                ds.removeListener(other);
        }
    } first, second;
    {
        db::DataSet ds(t, QStringLiteral("ibdsUnite"));
        ds.setSelectSql(QStringLiteral("SELECT UNI_ID FROM UNITE"));
        // Listeners are told in the order they were added, so first must be added before second
        // for the removal to come in time.
        first.other = &second;
        ds.addListener(&first);
        ds.addListener(&second);
        ds.open(); // first removes second before second is told
        EXPECT_EQ(second.calls, 0);
        // Nothing is left to remove when the dataset is destroyed at the end of the block. The
        // Remover objects are declared outside it so that they can still be told and then
        // examined.
        first.other = nullptr;
    }
    EXPECT_TRUE(first.destroyed);
}

} // namespace

namespace
{

TEST(DataSetDetach, DetachingWithOpenDataSetsFreesEverythingOnce)
{
    testing_db::TestDatabases dbs;
    auto stock = attached(dbs.copy(QStringLiteral("platform")));
    db::Transaction t(*stock);
    db::DataSet a(t, QStringLiteral("ibdsUnite"));
    a.setSelectSql(QStringLiteral("SELECT UNI_ID FROM UNITE"));
    a.open();
    db::DataSet b(t, QStringLiteral("ibdsCategorie"));
    b.setSelectSql(QStringLiteral("SELECT CAT_CODE FROM CATEGORIE"));
    b.open();
    // Detaching closes both datasets while their objects live on. These are destroyed at the end
    // of the test, b and a before their transaction and that before the database, and must not
    // release again what the detach has already released.
    stock->detach();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
}

} // namespace
