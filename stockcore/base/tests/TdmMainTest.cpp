/*
 * Drives the main data module against test copies of a stock database. A parameterised test takes
 * the listed datasets through append, post, save, reading again and editing; the other tests cover
 * transactions, look-up fields, stale edits, month statements and the connection itself. Edits
 * travel in two steps: setValue() and post() hold them in the dataset, then applyUpdates() writes
 * them through a db::Save that has to be committed. The datasets read in separate family
 * transactions, so a test ends the family before it expects to see saved rows anew. Message boxes
 * land in a ModalScript, which the tests inspect.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <functional>

#include "platform/db/Error.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Saves.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/testing/StockTest.h"

using stock::TdmMain;
using stocktest::sameValue;

namespace
{

using Fields = std::vector<std::pair<QString, db::Value>>;

// One editable dataset of the module: a new row, and a change made to it afterwards.
struct DataSetCase {
    // Also the start of the gtest parameter name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // A function instead of a reference, because the table is built with no module at hand; the
    // test passes in its own.
    std::function<db::DataSet&(TdmMain&)> dataSet;
    Fields newRow; // empty: the table keeps a single row, which is edited
    // After the second save only these fields are compared, not the rest of the row.
    Fields change;
};

// The time part is midnight, which is how a plain SQL date compares: the headcount test finds the
// row inserted as '2026-03-02' by looking for day(2026, 3, 2).
QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Built on the first call and kept until the program ends. The first two entries have an empty
// newRow, so the test edits the row that is already there; the others append a row of their own.
const std::vector<DataSetCase>& cases()
{
    static const std::vector<DataSetCase> all = {
        { "ibdsparam", [](TdmMain& m) -> db::DataSet& { return m.ibdsparam; }, {},
            // A new database's exercise year is empty: the first start fills it.
            { { "PAR_ANNEE", 2026 }, { "PAR_DATETRAVAIL", day(2026, 3, 2) },
                { "PAR_PERIODE1DEBUT", day(2026, 1, 1) } } },
        { "ibdsEtablissement", [](TdmMain& m) -> db::DataSet& { return m.ibdsEtablissement; }, {},
            { { "ETA_NBFAC", 2 }, { "ETA_LIVRAISON", "Quai de la cuisine" } } },
        { "ibdstaxe", [](TdmMain& m) -> db::DataSet& { return m.ibdstaxe; },
            { { "TAX_LIBELLE", "TVA 20" }, { "TAX_TAUX", 20.0 } },
            { { "TAX_LIBELLE", "TVA 19,6" } } },
        { "ibdsTaxeM", [](TdmMain& m) -> db::DataSet& { return m.ibdsTaxeM; },
            { { "TXM_LIBELLE", "Taxe bœuf" }, { "TXM_TAUX", 0.05 } }, { { "TXM_TAUX", 0.07 } } },
        { "ibdsArticles", [](TdmMain& m) -> db::DataSet& { return m.ibdsArticles; },
            { { "ART_CODE", "BEU01" }, { "ART_LIBELLE", "Beurre doux" }, { "UNI_ID", 1 },
                { "TVA_ID", 1 } },
            { { "ART_STOCKMINI", 3.5 }, { "ART_LIBELLE", "Beurre demi-sel" } } },
        { "ibdsFou", [](TdmMain& m) -> db::DataSet& { return m.ibdsFou; },
            { { "FOU_LIBELLE", "Maraîcher Lebrun" } }, { { "FOU_VILLE", "Angers" } } },
        { "ibdsUnite", [](TdmMain& m) -> db::DataSet& { return m.ibdsUnite; },
            { { "UNI_LIBELLE", "kg" } }, { { "UNI_LIBELLE", "kilo" } } },
        { "ibdsLocalisation", [](TdmMain& m) -> db::DataSet& { return m.ibdsLocalisation; },
            { { "LOC_LIBELLE", "Chambre froide" } }, { { "LOC_LIBELLE", "Réserve sèche" } } },
        { "ibdsOnilait", [](TdmMain& m) -> db::DataSet& { return m.ibdsOnilait; },
            { { "LAI_CODE", "ZZ9" }, { "LAI_LIBELLE", "Fromage blanc" }, { "LAI_MONTANT", 0.5 } },
            { { "LAI_MONTANT", 0.25 } } },
        // Natures and justifications are keyed by their label: renaming changes the key.
        { "tblNatures", [](TdmMain& m) -> db::DataSet& { return m.tblNatures; },
            { { "NAT_LIBELLE", "Casse" } }, { { "NAT_LIBELLE", "Perte" } } },
        { "ibdsNature", [](TdmMain& m) -> db::DataSet& { return m.ibdsNature; },
            { { "NAT_LIBELLE", "Périmé" } }, { { "NAT_LIBELLE", "Périmés" } } },
        { "ibdsJustificatif", [](TdmMain& m) -> db::DataSet& { return m.ibdsJustificatif; },
            { { "JUS_LIBELLE", "Bon interne" } }, { { "JUS_LIBELLE", "Bon externe" } } },
        { "ibdsMouvement", [](TdmMain& m) -> db::DataSet& { return m.ibdsMouvement; },
            { { "MVT_DATE", day(2026, 3, 3) }, { "ART_ID", 1 }, { "ACT_ID", 1 },
                { "MVT_TYPE", "S" }, { "MVT_QUANTITE", 2.0 }, { "MVT_TVA", 5.5 } },
            { { "MVT_OBSERVATION", "Goûter" } } },
        { "ibdsPaa", [](TdmMain& m) -> db::DataSet& { return m.ibdsPaa; },
            { { "MAR_ID", 7 }, { "ART_ID", 7 }, { "FOU_ID", 1 }, { "PAA_PAA", 100.0 } },
            { { "PAA_PU", 2.5 } } },
        { "ibdsMarche", [](TdmMain& m) -> db::DataSet& { return m.ibdsMarche; },
            { { "MAR_CODE", "M02" }, { "MAR_LIBELLE", "Fruits" }, { "MAR_DEBUT", day(2026, 1, 1) },
                { "MAR_FIN", day(2026, 6, 30) }, { "MAR_TYPE", "AM" } },
            { { "MAR_ED", "O" } } },
        { "ibdsCde", [](TdmMain& m) -> db::DataSet& { return m.ibdsCde; },
            { { "FOU_ID", 1 }, { "CDE_ETAT", "A" }, { "CDE_DATE", day(2026, 3, 4) } },
            { { "CDE_ETAT", "V" } } },
        // An order line's delivery date is part of its key.
        { "ibdsLCde", [](TdmMain& m) -> db::DataSet& { return m.ibdsLCde; },
            { { "CDE_ID", 202600001 }, { "ART_ID", 3 }, { "LIG_DATE", day(2026, 5, 4) },
                { "LIG_QTECDE", 10.0 } },
            { { "LIG_DATE", day(2026, 5, 11) }, { "LIG_QTECDE", 12.0 } } },
        { "ibdsActivite", [](TdmMain& m) -> db::DataSet& { return m.ibdsActivite; },
            { { "ACT_LIBELLE", "CENTRE AERE" } }, { { "ACT_MOIS", 2 } } },
        { "ibdsJoursreels", [](TdmMain& m) -> db::DataSet& { return m.ibdsJoursreels; },
            { { "ACT_ID", 1 }, { "JRF_NUMPER", 1 }, { "JRF_NUMMOIS", 4 }, { "JRF_NBJRMOIS", 0 } },
            { { "JRF_NBJRMOIS", 18 } } },
        { "ibdsEffectif", [](TdmMain& m) -> db::DataSet& { return m.ibdsEffectif; },
            { { "EFF_TYPE", "J" }, { "CAT_CODE", 3 }, { "ACT_ID", 1 },
                { "EFF_DATE", day(2026, 3, 3) }, { "EFF_NBRMIDI", 120 } },
            { { "EFF_NBRMIDI", 118 } } },
        { "ibdsCategorie", [](TdmMain& m) -> db::DataSet& { return m.ibdsCategorie; },
            { { "CAT_CODE", 30 }, { "CAT_TYPE", "2" }, { "CAT_LIBELLE", "STAGIAIRES" },
                { "CAT_REGIME", "T" }, { "CAT_ONILAIT", "N" } },
            { { "CAT_TARIF", 3.2 } } },
        { "ibdsCat", [](TdmMain& m) -> db::DataSet& { return m.ibdsCat; },
            { { "CAT_CODE", 31 }, { "CAT_TYPE", "4" }, { "CAT_LIBELLE", "ETUDIANTS" },
                { "CAT_REGIME", "F" }, { "CAT_ONILAIT", "N" } },
            { { "CAT_LIBELLE", "BTS" } } },
        { "ibdsFCJ", [](TdmMain& m) -> db::DataSet& { return m.ibdsFCJ; },
            { { "FCJ_DATE", day(2026, 3, 3) }, { "FCJ_NBREPMIDI", 180 } },
            { { "FCJ_NBREPMIDI", 182 } } },
        { "ibdshis", [](TdmMain& m) -> db::DataSet& { return m.ibdshis; },
            { { "HIS_DATE", day(2025, 6, 3) }, { "HIS_NUMMVT", 2 }, { "HIS_ANNEE", 2025 },
                { "HIS_ARTCODE", "BEU01" }, { "ACT_ID", 1 }, { "HIS_TYPE", "S" },
                { "HIS_QUANTITE", 1.5 }, { "HIS_TVA", 5.5 } },
            { { "HIS_OBSERVATION", "Archivé" } } },
    };
    return all;
}

// Adds the save step and the message box script to the stock fixture, which supplies the module dm
// and its database.
class MainModuleTest : public stocktest::StockTest
{
protected:
    // One user action's save of the dataset's held edits.
    void save(db::DataSet& ds)
    {
        // The Save belongs to dm's database, so this helper does not serve a dataset of another
        // module.
        db::Save s(dm->STOCKDatabase);
        ds.applyUpdates(s);
        // The tests read the tables back right after this call, through other transactions, which
        // see the edits only once they are committed.
        s.commit();
    }

    // A test that expects a message box gives its reply with answer() beforehand and then reads
    // back what was shown.
    forms::ModalScript script;
};

// Each dataset, on the delivered database and on a filled one.
class EveryDataSet : public MainModuleTest,
                     public ::testing::WithParamInterface<std::tuple<DataSetCase, bool>>
{
};

// Reads the same dataset three times: as it was found, after the new row was saved, and after the
// change was saved. The family's transaction is ended between the reads, once by rollback and once
// by commit. Both must leave the saved data alone, because the writing went through a separate
// db::Save.
TEST_P(EveryDataSet, OpensEditsPostsAndRefreshes)
{
    const auto& [c, filled] = GetParam();
    if (filled)
        stocktest::fillStock(dm->STOCKDatabase);
    db::DataSet& ds = c.dataSet(*dm);
    // Shared with the other datasets of the family. Ending it closes ds, which is why ds is opened
    // again after each end.
    db::Transaction& family = ds.transaction();

    ASSERT_TRUE(stock::OuvreTable(ds));
    // Differs between the delivered and the filled database; counting from this value lets the
    // same checks serve both.
    const int before = ds.recordCount();
    if (!c.newRow.empty()) {
        ds.append();
        for (const auto& [field, value] : c.newRow)
            ds.setValue(field, value);
        // Ends the editing of the row but leaves it held in the dataset. The database receives it
        // from applyUpdates() in save().
        ds.post();
        save(ds);
    } else {
        // The edit further down takes the row the cursor stands on, so a case without a new row
        // needs exactly one row in the table.
        ASSERT_EQ(before, 1);
    }
    // Taken after the save, when the row has its key: the new ibdsCde row, for one, sets no CDE_ID
    // itself. The bookmark has to stay valid after the dataset is closed and opened again.
    const db::Bookmark added = ds.bookmark();
    ASSERT_FALSE(added.empty());

    // The saved row, read again once the family's snapshot has ended.
    family.rollback();
    // The rollback has to close the dataset by itself. Were it still open, the checks below could
    // be answered from rows held in memory instead of from the database.
    EXPECT_FALSE(ds.active());
    ASSERT_TRUE(stock::OuvreTable(ds));
    // An appended case adds one row, so 0 becomes 1; a single-row table stays at 1.
    EXPECT_EQ(ds.recordCount(), before + (c.newRow.empty() ? 0 : 1));
    ASSERT_TRUE(ds.gotoBookmark(added));
    // Does nothing for the single-row datasets, whose newRow is empty; their values are compared
    // after the change.
    for (const auto& [field, value] : c.newRow)
        EXPECT_TRUE(sameValue(ds.value(field), value)) << field.toStdString();

    ds.edit();
    for (const auto& [field, value] : c.change)
        ds.setValue(field, value);
    ds.post();
    save(ds);
    // The first bookmark may no longer fit, because a change can touch the key: once tblNatures
    // goes from "Casse" to "Perte", a bookmark on the old label names no row.
    const db::Bookmark changed = ds.bookmark();

    family.commit();
    ASSERT_TRUE(stock::OuvreTable(ds));
    // The same count as after the first save shows that the change updated the row. For ibdsLCde,
    // moving LIG_DATE from 4 May to 11 May must not leave two order lines behind.
    EXPECT_EQ(ds.recordCount(), before + (c.newRow.empty() ? 0 : 1));
    ASSERT_TRUE(ds.gotoBookmark(changed));
    for (const auto& [field, value] : c.change)
        EXPECT_TRUE(sameValue(ds.value(field), value)) << field.toStdString();

    // Refreshing stays on the row and reads it again.
    ds.refresh();
    EXPECT_EQ(ds.bookmark(), changed);
    ds.refreshRecord();
    // The values must still be the changed ones after both kinds of refresh, the whole dataset and
    // the single record.
    for (const auto& [field, value] : c.change)
        EXPECT_TRUE(sameValue(ds.value(field), value)) << field.toStdString();
    // None of the opens, saves and refreshes above may have shown a message box.
    EXPECT_TRUE(script.boxes().empty());
}

// Combines each case with false and true, so every dataset gives two tests, such as
// ibdsFou_Delivered and ibdsFou_Filled. The suffix is needed because gtest refuses two parameters
// with the same name.
INSTANTIATE_TEST_SUITE_P(MainModule, EveryDataSet,
    ::testing::Combine(::testing::ValuesIn(cases()), ::testing::Bool()), [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
            + (std::get<1>(info.param) ? "_Filled" : "_Delivered");
    });

// Covers the one row whose year is NULL when it is read and set when it is saved. In SQL a
// comparison with = NULL matches no row, so an update that looked for the old year that way would
// change nothing.
TEST_F(MainModuleTest, TheParametersRowOfANewDatabaseIsSavedWithoutItsYear)
{
    // Checks the starting point: with a year already filled in, the test would not reach the NULL
    // case.
    ASSERT_TRUE(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).isNull());
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsparam));
    dm->ibdsparam.edit();
    dm->ibdsparam.setValue(QStringLiteral("PAR_ANNEE"), 2026);
    dm->ibdsparam.post();
    save(dm->ibdsparam);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2026);
    // Still one row, so the save updated the existing row and did not insert a second one beside
    // it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMETRE")).toInt(), 1);
}

// Takes the module's transactions in turn: opens everything, rolls one back, and then compares the
// state of each dataset and query with whether it belongs to the transaction just ended.
TEST_F(MainModuleTest, EndingAFamilysTransactionClosesExactlyItsDataSets)
{
    stocktest::fillStock(dm->STOCKDatabase);
    // Listed by hand, unlike the datasets, which come from dm->dataSets(). A further look-up query
    // is covered only once it is added here.
    std::vector<db::Query*> lookups = { &dm->ibqryMouvement, &dm->ibqryTaxe, &dm->ibqryPaa,
        &dm->ibqryActivite, &dm->ibqryTaxem, &dm->IBQryMoisPeriode };
    for (db::Transaction* ending : dm->transactions()) {
        for (db::DataSet* ds : dm->dataSets()) {
            // From the second turn on, most of the module is still open; only what the last
            // rollback closed has to be opened again.
            if (!ds->active()) {
                ASSERT_TRUE(stock::OuvreTable(*ds)) << ds->componentName().toStdString();
            }
        }
        for (db::Query* q : lookups) {
            if (!q->isOpen()) {
                ASSERT_TRUE(stock::OuvreQuery(*q)) << q->componentName().toStdString();
            }
        }
        // Opening the members must have started this transaction; otherwise the rollback below
        // would have nothing to close and the comparison would prove little.
        ASSERT_TRUE(ending->active()) << ending->componentName().toStdString();

        ending->rollback();

        // The transactions are compared by address: a dataset stays open exactly when its
        // transaction is another object than the one ended.
        for (db::DataSet* ds : dm->dataSets())
            EXPECT_EQ(ds->active(), &ds->transaction() != ending)
                << ending->componentName().toStdString() << " / "
                << ds->componentName().toStdString();
        for (db::Query* q : lookups)
            EXPECT_EQ(q->isOpen(), &q->transaction() != ending)
                << ending->componentName().toStdString() << " / "
                << q->componentName().toStdString();
    }
}

TEST_F(MainModuleTest, FamiliesReadInASnapshotAndTheLookUpsDoNotWait)
{
    for (db::Transaction* t : dm->transactions()) {
        // In a snapshot, the datasets of one family see the database as it stood when their
        // transaction began, so they agree with each other whatever is saved meanwhile.
        EXPECT_EQ(t->options().isolation, db::Isolation::Snapshot)
            << t->componentName().toStdString();
        EXPECT_TRUE(t->options().readOnly) << t->componentName().toStdString();
        // True is expected for each transaction except ibTransaction1, which must report a lock at
        // once instead of waiting for it.
        EXPECT_EQ(t->options().wait, t != &dm->ibTransaction1) << t->componentName().toStdString();
    }
    // Nothing is written through a family: a write there is refused by the engine.
    db::Query write(dm->ibtArticles, QStringLiteral("UPDATE PARAMETRE SET PAR_RENUM = 'O'"));
    // The error has to come from execute(). Preparing the query above lies outside the check, so a
    // throw there would fail the test.
    EXPECT_THROW(write.execute(), db::Error);
}

TEST_F(MainModuleTest, LookUpFieldsComeFromTheOtherDataSets)
{
    stocktest::fillStock(dm->STOCKDatabase);
    // The look-up fields take their values from the rows of these datasets, so they are opened
    // before the datasets that look into them.
    for (db::DataSet* source : { &dm->ibdsUnite, &dm->ibdsLocalisation, &dm->ibdstaxe,
             &dm->ibdsTaxeM, &dm->ibdsFou, &dm->ibdsMarche })
        ASSERT_TRUE(stock::OuvreTable(*source));
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsArticles));
    ASSERT_TRUE(dm->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("LAI01")));
    const struct {
        const char* field;
        const char* expected;
    } article[] = { { "UNI_LIBELLE", "litre" }, { "LOCLIBELLE", "Réserve" },
        { "TVALIB", "TVA 5,50" }, { "TAXLIB", "Taxe 2" }, { "TXMLIB", "Taxe lait" } };
    // The field names are plain ASCII, but expected values such as "Réserve" carry accents and
    // have to be decoded as UTF-8 to compare equal.
    for (const auto& l : article)
        EXPECT_EQ(dm->ibdsArticles.value(QString::fromLatin1(l.field)).toString(),
            QString::fromUtf8(l.expected))
            << l.field;

    ASSERT_TRUE(stock::OuvreTable(dm->ibdsparam));
    EXPECT_EQ(dm->ibdsparam.value(QStringLiteral("TVALIB")).toString(), QStringLiteral("TVA 5,50"));

    // No locate() is needed here: the filled stock holds a single movement, and opening leaves the
    // cursor on it.
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsMouvement));
    const struct {
        const char* field;
        const char* expected;
    } movement[] = { { "ART_LIBELLE", "Lait entier" }, { "ART_CODE", "LAI01" },
        { "FOU_LIBELLE", "Laiterie du Val" }, { "UNI_LIBELLE", "litre" }, { "MAR_CODE", "M01" },
        { "MAR_LIBELLE", "Produits laitiers" } };
    for (const auto& l : movement)
        EXPECT_EQ(dm->ibdsMouvement.value(QString::fromLatin1(l.field)).toString(),
            QString::fromUtf8(l.expected))
            << l.field;
    // The unit is reached in two steps, from the movement to its article and from the article to
    // its unit, so the number itself has to come through and not only the label.
    EXPECT_EQ(dm->ibdsMouvement.value(QStringLiteral("UNI_ID")).toInt(), 1);
}

// A look-up that finds no row must give NULL and leave the rest of the movement readable.
TEST_F(MainModuleTest, AMovementWhoseArticleWasDeletedShowsEmptyArticleFields)
{
    stocktest::fillStock(dm->STOCKDatabase);
    // Deleted before any dataset is opened; a family snapshot begun earlier would go on showing
    // the article.
    testing_db::exec(dm->STOCKDatabase, { QStringLiteral("DELETE FROM ARTICLE WHERE ART_ID = 1") });
    for (db::DataSet* source : { &dm->ibdsArticles, &dm->ibdsUnite, &dm->ibdsFou, &dm->ibdsMarche })
        ASSERT_TRUE(stock::OuvreTable(*source));
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsMouvement));
    // The movement must still be listed. A query that joined the article strictly would drop the
    // row together with it.
    ASSERT_EQ(dm->ibdsMouvement.recordCount(), 1);
    // The unit fields are empty as well, because the way to the unit leads through the missing
    // article.
    for (const char* field : { "ART_LIBELLE", "ART_CODE", "UNI_ID", "UNI_LIBELLE" })
        EXPECT_TRUE(dm->ibdsMouvement.value(QString::fromLatin1(field)).isNull()) << field;
    // The supplier is found without the article, so its label stays.
    EXPECT_EQ(dm->ibdsMouvement.value(QStringLiteral("FOU_LIBELLE")).toString(),
        QStringLiteral("Laiterie du Val"));
}

TEST_F(MainModuleTest, ANewOrderTakesTheNextNumberOfItsGenerator)
{
    // The generator holds the last number given out, so after 202600000 the next order gets
    // 202600001.
    dm->ibqryGenCdeid.set(202600000);
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsCde));
    dm->ibdsCde.append();
    dm->ibdsCde.setValue(QStringLiteral("FOU_ID"), 1);
    dm->ibdsCde.setValue(QStringLiteral("CDE_ETAT"), QStringLiteral("A"));
    dm->ibdsCde.post();
    save(dm->ibdsCde);
    // The test never sets CDE_ID, so the number was filled in by the dataset on the way to the
    // save.
    EXPECT_EQ(dm->ibdsCde.value(QStringLiteral("CDE_ID")).toInt64(), 202600001);
    // The generator moved by exactly one. Drawing a number twice for the same order, say on append
    // and again on save, would leave it at 202600002.
    EXPECT_EQ(dm->STOCKDatabase.generatorValue(QStringLiteral("GEN_COMMANDE_ID")), 202600001);
}

// Holds an update of an undated row and a delete of a dated one in the same dataset, writes both
// in one save, and then checks that no neighbouring row was touched.
TEST_F(MainModuleTest, HeadcountRowsAreWrittenOneByOneWithOrWithoutDate)
{
    // The two real rows share type, category and activity and differ in date and count. A delete
    // that left the date out of its condition would remove both.
    testing_db::exec(dm->STOCKDatabase,
        { QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                         "VALUES ('J', 2, 1, '2026-03-02', 200)"),
            QStringLiteral(
                "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                "VALUES ('J', 2, 1, '2026-03-03', 205)") });
    ASSERT_TRUE(stock::OuvreTable(dm->ibdsEffectif));
    // A theoretical row has no date.
    ASSERT_TRUE(dm->ibdsEffectif.locate({ QStringLiteral("EFF_TYPE"), QStringLiteral("CAT_CODE") },
        { db::Value("T"), db::Value(2) }));
    // An update that compared EFF_DATE with a plain = would miss this row, since NULL = NULL is
    // not true in SQL.
    ASSERT_TRUE(dm->ibdsEffectif.value(QStringLiteral("EFF_DATE")).isNull());
    dm->ibdsEffectif.edit();
    dm->ibdsEffectif.setValue(QStringLiteral("EFF_NBTMIDI"), 250);
    dm->ibdsEffectif.post();
    // One real row of two days goes.
    ASSERT_TRUE(dm->ibdsEffectif.locate({ QStringLiteral("EFF_TYPE"), QStringLiteral("EFF_DATE") },
        { db::Value("J"), db::Value(day(2026, 3, 2)) }));
    dm->ibdsEffectif.deleteRecord();
    save(dm->ibdsEffectif);

    EXPECT_EQ(scalar(QStringLiteral(
                         "SELECT EFF_NBTMIDI FROM EFFECTIF WHERE EFF_TYPE = 'T' AND CAT_CODE = 2"))
                  .toInt(),
        250);
    // Counts the theoretical rows that now have a value; more than one would mean that the update
    // also reached other categories.
    EXPECT_EQ(
        scalar(
            QStringLiteral(
                "SELECT COUNT(*) FROM EFFECTIF WHERE EFF_TYPE = 'T' AND EFF_NBTMIDI IS NOT NULL"))
            .toInt(),
        1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM EFFECTIF WHERE EFF_TYPE = 'J'")).toInt(), 1);
    // The row left is the one of 3 March with 205, not the one of 2 March with 200, so the date
    // did decide which row went.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT EFF_NBRMIDI FROM EFFECTIF WHERE EFF_TYPE = 'J'")).toInt(),
        205);
}

// Two modules read the same article, the first save wins, and the second has to be refused because
// its row is out of date.
TEST_F(MainModuleTest, AnEditOfARowChangedByAnotherWorkstationIsAConflictNotALostUpdate)
{
    script.answer(QMessageBox::Ok);
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    stocktest::fillStock(dm->STOCKDatabase);
    // A second module on the same database has its own connection and transactions, which is how
    // another workstation appears to the engine.
    TdmMain other(stockName);
    // Both modules must have read the row before either saves. If dm opened it after the other
    // save, it would read 12 and there would be no conflict.
    for (TdmMain* m : { dm.get(), &other }) {
        ASSERT_TRUE(stock::OuvreTable(m->ibdsArticles));
        ASSERT_TRUE(m->ibdsArticles.locate(QStringLiteral("ART_CODE"), QStringLiteral("LAI01")));
        m->ibdsArticles.edit();
    }
    other.ibdsArticles.setValue(QStringLiteral("ART_STOCKQTE"), 12.0);
    other.ibdsArticles.post();
    {
        // Written out here because save() works on the database of dm, not on that of the other
        // module.
        db::Save s(other.STOCKDatabase);
        other.ibdsArticles.applyUpdates(s);
        s.commit();
    }

    // This workstation read 10 before the other one saved 12: its save fails with the
    // conflict text, not with the save's own failure text.
    dm->ibdsArticles.setValue(QStringLiteral("ART_STOCKQTE"), 9.0);
    dm->ibdsArticles.post();
    EXPECT_EQ(forms::runSave(
                  { &dm->STOCKDatabase }, [&](db::Save& s) { dm->ibdsArticles.applyUpdates(s); },
                  forms::tellPlainly(QStringLiteral("autre échec"))),
        forms::SaveOutcome::Failed)
        << "a stale stock quantity was saved";
    // Exactly one box. "autre échec" is passed to runSave() only so that the two failure texts can
    // be told apart here.
    EXPECT_EQ(script.texts(), QStringList { forms::kSaveConflictText });
    // The database keeps the 12 of the other workstation; the 9 was not written.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = 1")).toDouble(),
        12.0);
    // The user's edit is still there, to be saved again once read anew.
    EXPECT_TRUE(dm->ibdsArticles.hasPendingChanges());
}

// The month statements are run directly inside a db::Save, with no dataset in between, and their
// effect is then read back through the module's own query.
TEST_F(MainModuleTest, MonthStatementsOfThePeriodsWriteInTheSave)
{
    // Counts the months of a period the way the module reads them, in a transaction that lasts for
    // this one count.
    auto months = [&](int period) {
        dm->IBQryMoisPeriode.setParam(QStringLiteral("P_NUMPER"), period);
        EXPECT_TRUE(stock::OuvreQuery(dm->IBQryMoisPeriode));
        // Has to be copied before the rollback, because ending a transaction closes the queries
        // that read in it.
        const int n = dm->IBQryMoisPeriode.field(0).toInt();
        // Ends the snapshot so that the next call starts a new one; otherwise the count after the
        // deletion could still come out as 4.
        dm->IBTJours.rollback();
        return n;
    };
    {
        // All eight inserts, two for each of the four months, go into one Save and take effect
        // together.
        db::Save s(dm->STOCKDatabase);
        for (int month = 1; month <= 4; ++month) {
            const db::WriteStatement::Params params { { QStringLiteral("P_NUMPER"), 2 },
                { QStringLiteral("P_NUMMOIS"), month } };
            // execute() returns the number of rows written, one for each month and statement.
            EXPECT_EQ(dm->IBQryAjoutMoisT.execute(s, params), 1);
            EXPECT_EQ(dm->IBQryAjoutMoisR.execute(s, params), 1);
        }
        // Comes before months() is called, because a family's snapshot does not see rows that are
        // still uncommitted.
        s.commit();
    }
    EXPECT_EQ(months(2), 4);
    // The new months start without days: four rows of 0 add up to 0.
    EXPECT_EQ(
        scalar(QStringLiteral(
                   "SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS WHERE ACT_ID = 1 AND JRF_NUMPER = 2"))
            .toInt(),
        0);
    {
        db::Save s(dm->STOCKDatabase);
        const db::WriteStatement::Params params { { QStringLiteral("P_NUMPER"), 2 },
            { QStringLiteral("P_NUMMOIS"), 2 } };
        // Two rows go although one month number is given. Months 1 to 4 were inserted once each,
        // so P_NUMMOIS works as a bound here and not as the single month to delete.
        EXPECT_EQ(dm->IBQrySuppMoisT.execute(s, params), 2);
        EXPECT_EQ(dm->IBQrySuppMoisR.execute(s, params), 2);
        s.commit();
    }
    // Four months less the two removed.
    EXPECT_EQ(months(2), 2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM JOURSREELS WHERE JRF_NUMPER = 2")).toInt(), 2);
}

// Uses no fixture, because creating the module is the step under test. Both ways of creating it
// are run against three unusable paths, six runs in all.
TEST(MainModuleCreation, ARefusedConnectionEndsTheRunWithThePathAndTheReason)
{
    testing_db::TestDatabases dbs;
    QFile text(dbs.pathOf(QStringLiteral("texte.fdb")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The file exists and is not empty, so the refusal has to come from its content and not from
    // its absence.
    text.write(QByteArray(16384, 'x'));
    text.close();
    const QString prefix = QStringLiteral("Installation de TORVEL incomplète.\r\n"
                                          "Impossible de se connecter à la base de données:\r\n");
    // Each pair gives a path and the reason expected after it. With an empty path both are empty,
    // so the text ends with the line break of the prefix.
    const std::pair<QString, QString> cases[] = {
        { dbs.nameOf(QStringLiteral("absente.fdb")),
            QStringLiteral("\r\nLe fichier de la base de données est introuvable.") },
        { dbs.nameOf(QStringLiteral("texte.fdb")),
            QStringLiteral("\r\nLe fichier n'est pas une base de données.") },
        { QString(), QString() },
    };
    // Created at once, or connected on a side thread and taken over: the same refusal, told
    // when the module is taken.
    const std::pair<const char*, std::function<void(const QString&, forms::ModalScript&)>>
        creations[] = {
            { "at once", [](const QString& path, forms::ModalScript&) { TdmMain m(path); } },
            { "ahead",
                [](const QString& path, forms::ModalScript& script) {
                    stock::TdmMainAhead ahead(path);
                    EXPECT_TRUE(script.boxes().empty());
                    ahead.module();
                } },
        };
    for (const auto& [how, create] : creations) {
        for (const auto& [path, reason] : cases) {
            // Adds the way of creation and the path to a failure message, since the same checks
            // run six times.
            SCOPED_TRACE(how + (": " + path.toStdString()));
            // A new script for each run, so that the count of one box below concerns this run
            // alone.
            forms::ModalScript script;
            script.answer(QMessageBox::Ok);
            // The exception has to reach the caller in both ways of creation, including the one
            // where the connection was attempted on another thread.
            EXPECT_THROW(create(path, script), stock::EndOfRun);
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
            EXPECT_EQ(script.boxes()[0].text, prefix + path + reason);
        }
    }
}

// The counterpart of the refusal: a good path gives a connected module and shows no box.
TEST(MainModuleCreation, AModuleConnectedAheadIsHandedOverConnectedToItsDatabase)
{
    testing_db::TestDatabases dbs;
    const QString path = dbs.copy(QStringLiteral("stock"));
    forms::ModalScript script;
    stock::TdmMainAhead ahead(path);
    // Ownership passes to the caller, so the module can go on living apart from the object that
    // connected it.
    const std::unique_ptr<TdmMain> module = ahead.module();
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->STOCKDatabase.connected());
    EXPECT_EQ(module->STOCKDatabase.name(), path);
    EXPECT_TRUE(script.boxes().empty());
    // The module reads on the thread that took it.
    module->ibtParam.ensureActive();
    // Opened directly and not through stock::OuvreTable(), hence the transaction started by hand
    // just above.
    module->ibdsparam.open();
    EXPECT_FALSE(module->ibdsparam.isEmpty());
}

TEST(MainModuleCreation, AModuleConnectingAheadThatIsNotTakenIsFreedWithItsConnection)
{
    testing_db::TestDatabases dbs;
    const QString path = dbs.copy(QStringLiteral("stock"));
    forms::ModalScript script;
    {
        // The block ends without a call to module(), so the destructor has to dispose of the
        // connection, even if the side thread is still busy making it.
        stock::TdmMainAhead ahead(path); // a start-up that ended before taking it
    }
    EXPECT_TRUE(script.boxes().empty());
    // No attachment of a user is left on the file (a server keeps its own).
    auto check = testing_db::attached(path);
    // The checking connection would count itself, so it is left out by CURRENT_CONNECTION. Any
    // other user attachment would be one that the abandoned module left open.
    EXPECT_EQ(testing_db::scalar(*check,
                  QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                                 "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "AND MON$SYSTEM_FLAG = 0"))
                  .toInt(),
        0);
}

} // namespace
