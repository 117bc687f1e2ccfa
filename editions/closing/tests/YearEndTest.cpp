/*
 * Checks the roll-over itself, without its windows: what it writes, what it leaves untouched when
 * it fails or is refused, and how it behaves beside other connections. The fixture builds a year
 * 2026 with non-zero figures wherever a reset is expected, so that a forgotten column shows. The
 * tests run rollOverYear in a save and call setYearEndGenerators only after the commit, the order
 * the code needs because generators do not go back with a transaction. Failures are judged by
 * comparing a full text copy of the tables taken before and after.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <latch>
#include <map>
#include <optional>
#include <thread>

#include "editions/closing/YearEndWrites.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "purchasing/engine/MovementEngine.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

using namespace stocktest;

namespace
{

// The year 2026 of the food domain: the rows of fillStock (article LAI01, 10 in stock at a
// weighted average price of 0.90 and a last price of 1.00, TVA 5.5 %, tax 2 %, amount tax
// 0.02; an entry; a pending order 202600001), and beside them a correction of that entry, an
// exit without supplier, a validated order of 2026 and one of 2025, a budget and milk
// quantities.
class YearEndTest : public ParametersTest
{
protected:
    // Also called by hand in the middle of a test that needs a second fresh database, so it must
    // build everything it relies on.
    void SetUp() override
    {
        ParametersTest::SetUp();
        fillStock(*stock);
        // The stock totals 1, 2 and 3 are deliberately wrong, so the right ones can only come from
        // a new valuation. Movement 2 corrects movement 1 and has no supplier; movement 3 belongs
        // to activity 2. The two validated orders differ by their year, 2026 and 2025, to show
        // that keeping orders concerns the closed year alone.
        exec({
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_CVS = '2', ETA_STOCKPMP = 1, "
                           "ETA_STOCKDP = 2, ETA_STOCKTTCINI = 3, ETA_ENTREE_ED = 4, "
                           "ETA_ENTREE_NED = 5, ETA_NOFCONSAUTRE = 6, ACT_ID = 2"),
            QStringLiteral("UPDATE ARTICLE SET ART_PMP = 0.9, ART_DP = 1, ART_QTEGC = 7, "
                           "ART_QTEAM = 1, ART_QTEAUTRE = 2, ART_QTELAIT = 3, ART_QTEENTREE = 10, "
                           "ART_QTESORTIE = 4"),
            QStringLiteral("UPDATE FOURNISSEUR SET FOU_CAHT = 100, FOU_CATTC = 105.5"),
            QStringLiteral("UPDATE ONILAIT SET LAI_QTEBP1 = 5, LAI_QTETP3 = 2"),
            QStringLiteral("UPDATE ACTIVITE SET ACT_SORTIEALIM = 50, ACT_MOIS = 5"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPECORR, MVT_MVT_ID, MVT_QUANTITE, MVT_TVA, MVT_PU) VALUES "
                           "(2, '2026-03-03', 1, 1, 'C', 'E', 1, -1, 5.5, 0.9)"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPESORTIE, MVT_QUANTITE, MVT_TVA, MVT_ONILAIT) VALUES "
                           "(3, '2026-04-01', 1, 2, 'S', '1', 2, 5.5, 'O')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600002, 1, 'V', '2026-06-02')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600002, 1, '2026-06-09', 5, 0, "
                           "'V')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202500007, 1, 'V', '2025-11-02')"),
            QStringLiteral(
                "INSERT INTO BUDGET (BUD_NUM, BUD_MBAR, BUD_DATE) VALUES (0, 1000, '2026-01-15')"),
            QStringLiteral("UPDATE EFFECTIF SET EFF_NBTMIDI = 200 WHERE EFF_TYPE = 'T'"),
        });
    }
    // Every row of the tables the roll-over touches, a text per value.
    std::map<QString, QString> snapshot()
    {
        // A table missing from this list would go unchecked by the tests of failure. Generators
        // are not rows and are not compared either.
        static const char* const tables[] = { "PARAMETRE", "ACTIVITE", "ARTICLE", "ETABLISSEMENT",
            "FOURNISSEUR", "ONILAIT", "MOUVEMENT", "HISTORIQUE", "EFFECTIF", "MENU", "FCJ",
            "JOURSREELS", "JOURSTHEORIQUES", "COMPTE", "BUDGET", "RECETTE", "RECETTEMENSUELLE",
            "COMMANDE", "LIGNECDE" };
        std::map<QString, QString> out;
        // A transaction of its own on the fixture's connection, so what it reads is what was
        // committed, not the work of a save under way elsewhere.
        db::Transaction t(*stock);
        for (const char* table : tables) {
            db::Query q(t, QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            QStringList rows;
            for (q.open(); !q.eof(); q.next()) {
                QStringList values;
                // Null is written as a word so that it differs from an empty text, which would
                // otherwise hide a change from one to the other.
                for (int i = 0; i < q.fieldCount(); ++i)
                    values << (q.field(i).isNull() ? QStringLiteral("NULL")
                                                   : q.field(i).toString());
                rows << values.join(QLatin1Char('|'));
            }
            // The query has no ORDER BY and the server promises no order, so the rows are sorted
            // before being compared.
            rows.sort();
            out[QLatin1String(table)] = rows.join(QLatin1Char('\n'));
        }
        t.commit();
        return out;
    }
    // The closing as the tests without threads run it. A refusal or a database error comes back as
    // an outcome, after a message box that the caller must have scripted.
    forms::SaveOutcome close(bool keepOrders)
    {
        // The fields are the old year, the food domain and the orders to keep. The last one,
        // alone, stays false because the fixture keeps a second connection open.
        stock::YearEnd y { 2026, true, keepOrders };
        const forms::SaveOutcome outcome = stock::runStockSave(
            { &dm->STOCKDatabase }, [&](db::Save& save) { stock::rollOverYear(save, y); });
        // Generators change outside the transaction, so setting them after a failed save would
        // restart the numbers of a year that is still open.
        if (outcome == forms::SaveOutcome::Saved)
            stock::setYearEndGenerators(dm->STOCKDatabase, y);
        return outcome;
    }
    QDate date(const QString& sql) { return scalar(sql).toDate(); }
    // An increment of 0 reads the generator without drawing a number from it.
    qint64 generator(const char* name)
    {
        return scalar(
            QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(name)))
            .toInt64();
    }
    // The copy is taken first, then the given event on the table is made to fail. The outcome must
    // be Failed, a database error, and not Refused, which is a rule of the closing saying no.
    void expectNothingChangedWhenRefused(const QString& table, const QString& event)
    {
        const auto before = snapshot();
        refuse(table, event);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(close(true), forms::SaveOutcome::Failed);
        const auto after = snapshot();
        // Compared table by table so that a failure names the one that changed.
        for (const auto& [t, rows] : before)
            EXPECT_EQ(after.at(t), rows) << t.toStdString();
    }
};

TEST_F(YearEndTest, AClosedYearStartsTheNextOneWithItsArchive)
{
    forms::ModalScript script;
    ASSERT_EQ(close(true), forms::SaveOutcome::Saved);
    EXPECT_TRUE(script.texts().isEmpty());

    // The archive: one row per movement, labels rather than ids.
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
    // The entry, its correction and the exit, one archive row for each movement.
    EXPECT_EQ(count(QStringLiteral("HISTORIQUE WHERE HIS_ANNEE = 2026")), 3);
    const QString his2 = QStringLiteral("FROM HISTORIQUE WHERE HIS_NUMMVT = 2");
    // The link from a correction to its movement survives as a number: movement 2 still points to
    // 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HIS_HIS_ID ") + his2).toInt(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT HIS_TYPECORR ") + his2).toString(), QStringLiteral("E"));
    // The correction has no supplier. It must be archived all the same with nulls, so a join that
    // demands a supplier would lose the row.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT HIS_FOU ") + his2).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT HIS_MARCODE ") + his2).isNull());
    // The year is part of the condition because movement numbers start again at 1 each year and do
    // not identify an archive row alone.
    const QString his1
        = QStringLiteral("FROM HISTORIQUE WHERE HIS_NUMMVT = 1 AND HIS_ANNEE = 2026");
    // Joining a null in SQL makes the whole text null, so this one comparison also proves that
    // none of the five values is missing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HIS_FOU || '/' || HIS_MARCODE || '/' || HIS_ARTCODE || "
                                    "'/' || HIS_UNITE || '/' || HIS_COPIE ")
                  + his1)
                  .toString(),
        QStringLiteral("Laiterie du Val/M01/LAI01/litre/N"));
    // An ordinary entry corrects nothing and so has no link.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT HIS_HIS_ID ") + his1).isNull());
    // The milk-subsidy mark O followed by activity 2, both kept from the movement.
    EXPECT_EQ(scalar(QStringLiteral("SELECT HIS_ONILAIT || ACT_ID FROM HISTORIQUE WHERE "
                                    "HIS_NUMMVT = 3"))
                  .toString(),
        QStringLiteral("O2"));

    // Parameters and periods of 2027.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2027);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("O"));
    // The three periods must cover the new year without a gap or an overlap: each one starts the
    // day after the previous one ends.
    const struct {
        const char* column;
        QDate value;
    } bounds[] = {
        { "PAR_DATETRAVAIL", QDate(2027, 1, 1) },
        { "PAR_PERIODE1DEBUT", QDate(2027, 1, 1) },
        { "PAR_PERIODE1FIN", QDate(2027, 3, 31) },
        { "PAR_PERIODE2DEBUT", QDate(2027, 4, 1) },
        { "PAR_PERIODE2FIN", QDate(2027, 8, 31) },
        { "PAR_PERIODE3DEBUT", QDate(2027, 9, 1) },
        { "PAR_PERIODE3FIN", QDate(2027, 12, 31) },
    };
    for (const auto& b : bounds)
        EXPECT_EQ(
            date(QStringLiteral("SELECT %1 FROM PARAMETRE").arg(QLatin1String(b.column))), b.value)
            << b.column;

    // Activities, articles, suppliers, milk quantities.
    EXPECT_EQ(count(QStringLiteral("ACTIVITE WHERE ACT_SORTIEALIM = 0 AND ACT_MOIS = 1 AND "
                                   "ACT_DATEPURGE = '2027-01-01' AND ACT_DATEEDENTREE = "
                                   "'2026-12-31' AND ACT_DATEEDAJUSTEMENT = '2026-12-31'")),
        count(QStringLiteral("ACTIVITE")));
    // The year's quantities 7, 1, 2 and 3 move to the previous-year columns and the current ones
    // return to zero. This depends on the copy being made before the reset; the other way round,
    // zeros would be carried over. The stock and its average price pass through unchanged.
    const std::pair<const char*, double> articles[] = { { "ART_AVQTEGC", 7 }, { "ART_AVQTEAM", 1 },
        { "ART_AVQTEAUTRE", 2 }, { "ART_AVQTELAIT", 3 },
        { "ART_QTEGC + ART_QTEAM + ART_QTEAUTRE + ART_QTELAIT + ART_QTEENTREE + ART_QTESORTIE", 0 },
        { "ART_STOCKQTE", 10 }, { "ART_PMP", 0.9 } };
    for (const auto& [column, value] : articles)
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT %1 FROM ARTICLE").arg(QLatin1String(column))).toDouble(),
            value)
            << column;
    // The fixture gave the supplier a turnover of 100 before tax and 105.5 with it.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT FOU_CAHT + FOU_CATTC FROM FOURNISSEUR")).toDouble(), 0.0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SUM(LAI_QTEBP1 + LAI_QTETP3) FROM ONILAIT")).toDouble(), 0.0);

    // The establishment: totals valued again, (0.90 × 10 × 1.02 + 0.02 × 10) × 1.055 = 9.8959
    // at the weighted average price, (10.2 + 0.2) × 1.055 = 10.972 at the last price; the
    // opening value that of the valuation price; back to the food activity.
    EXPECT_NEAR(
        scalar(QStringLiteral("SELECT ETA_STOCKPMP FROM ETABLISSEMENT")).toDouble(), 9.8959, 1e-9);
    EXPECT_NEAR(
        scalar(QStringLiteral("SELECT ETA_STOCKDP FROM ETABLISSEMENT")).toDouble(), 10.972, 1e-9);
    EXPECT_NEAR(scalar(QStringLiteral("SELECT ETA_STOCKTTCINI FROM ETABLISSEMENT")).toDouble(),
        9.8959, 1e-9);
    // Seeded with 4, 5 and 6, so a column left out of the reset gives a sum above zero.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETA_ENTREE_ED + ETA_ENTREE_NED + ETA_NOFCONSAUTRE "
                                    "FROM ETABLISSEMENT"))
                  .toDouble(),
        0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);

    // Yearly tables.
    for (const char* table : { "FCJ", "JOURSREELS", "BUDGET", "MENU", "JOURSTHEORIQUES", "COMPTE",
             "RECETTE", "RECETTEMENSUELLE" })
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
    // Rows of type J are deleted, while those of type T stay, dated 1 January 2027 and with their
    // count set back from 200 to 0.
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'T' AND (EFF_NBTMIDI <> 0 OR "
                                   "EFF_DATE <> '2027-01-01')")),
        0);

    // Only the validated order of 2026 is kept, with its line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LIST(CDE_ID) FROM COMMANDE")).toString(),
        QStringLiteral("202600002"));
    // The line of order 202600002 remains and those of deleted orders are gone, so no line is left
    // without its order.
    EXPECT_EQ(count(QStringLiteral("LIGNECDE")), 1);

    // Generators: movements and sheets from 1 again, orders from 202700001.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT GEN_ID(GEN_MOUVEMENT_ID, 0) FROM RDB$DATABASE")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_FCJ_ID, 0) FROM RDB$DATABASE")).toInt(), 0);
    // 2027 × 100000. The next number drawn is one more, 202700001.
    EXPECT_EQ(scalar(QStringLiteral("SELECT GEN_ID(GEN_COMMANDE_ID, 0) FROM RDB$DATABASE")).toInt(),
        202700000);
}

TEST_F(YearEndTest, NotKeepingTheOrdersDeletesThemAll)
{
    // Without the option the validated order of 2026, kept in the test above, goes as well.
    ASSERT_EQ(close(false), forms::SaveOutcome::Saved);
    EXPECT_EQ(count(QStringLiteral("COMMANDE")), 0);
    EXPECT_EQ(count(QStringLiteral("LIGNECDE")), 0);
}

// A failure at each end of the save, the archive and the orders written last, leaves every
// row as it was.
TEST_F(YearEndTest, AClosingThatFailsInItsArchiveChangesNothing)
{
    // The totals are valued before the archive is written, so this failure must also undo an
    // update already made.
    expectNothingChangedWhenRefused(QStringLiteral("HISTORIQUE"), QStringLiteral("INSERT"));
}

TEST_F(YearEndTest, AClosingThatFailsInItsLastWriteChangesNothing)
{
    // Orders are to be kept here, yet a DELETE still takes place for the pending order and for the
    // one of 2025, and that is the write that fails.
    expectNothingChangedWhenRefused(QStringLiteral("COMMANDE"), QStringLiteral("DELETE"));
}

TEST_F(YearEndTest, AMovementThatCannotBeArchivedRefusesTheClosing)
{
    // No article 99 exists, so the movement has neither label nor unit to archive.
    exec({ QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                          "MVT_QUANTITE, MVT_TVA) VALUES (9, '2026-05-01', 99, 1, 'E', 1, 5.5)") });
    // Taken after the insert, so the movement that blocks the closing must itself still be there
    // afterwards.
    const auto before = snapshot();
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    // Refused and not Failed: the closing detects the case itself before the database reports an
    // error.
    EXPECT_EQ(close(true), forms::SaveOutcome::Refused);
    EXPECT_EQ(snapshot(), before);
}

// Another workstation started in 2026 posts an exit of 1 June: after the closing committed,
// or while the closing holds the establishment. It lands neither in 2027 nor in the archive.
TEST_F(YearEndTest, AnExitOfTheClosedYearFromAnotherWorkstationNeverLandsInTheNewYear)
{
    // The first pass posts the exit once the closing has committed, the second while its save is
    // still open.
    for (const bool whileClosing : { false, true }) {
        SCOPED_TRACE(whileClosing);
        if (whileClosing) {
            // The first pass has closed the year, so the second needs a new database of 2026. The
            // framework's own SetUp and TearDown serve the start of the first pass and the end of
            // the second.
            TearDown();
            SetUp();
        }
        // Two connections of their own, one for each workstation, so that the locks of one save
        // really hold back the other.
        const auto closing = attached(stockName, QStringLiteral("poste1"));
        const auto other = attached(stockName, QStringLiteral("poste2"));
        // Counted before the thread starts, as the closing empties one table into the other.
        const qint64 archived = count(QStringLiteral("HISTORIQUE"));
        const qint64 movements = count(QStringLiteral("MOUVEMENT"));
        // Opened once rollOverYear has returned, when the save holds the establishment but has not
        // committed. Without it the exit could be posted before the closing began.
        std::latch held(1);
        // Filled by the thread as its last act and read only after the join, so it needs no lock.
        std::optional<stock::YearEnd> closed;
        std::thread closer([&] {
            stock::YearEnd y { 2026, true, true };
            db::Save save(*closing);
            stock::rollOverYear(save, y);
            held.count_down();
            // Keeps the save open for half a second so that the exit, released by the latch, meets
            // the row still held.
            if (whileClosing)
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            save.commit();
            stock::setYearEndGenerators(*closing, y);
            closed = y;
        });
        // Joining here puts the whole closing, generators included, before the exit. The wait that
        // follows then returns at once.
        if (!whileClosing)
            closer.join();
        held.wait();
        purchasing::EngineState engineState;
        engineState.domain = QStringLiteral("GAL");
        QString refusal;
        bool conflict = false;
        try {
            db::Save save(*other);
            // One unit of the article in stock. If it went through, the stock would fall from 10
            // to 9, which the last check of the loop would show.
            purchasing::Movement exit;
            exit.date = QDate(2026, 6, 1);
            exit.articleId = 1;
            exit.quantity = 1;
            exit.unitPrice = 0.9;
            exit.exitType = QStringLiteral("1");
            purchasing::MovementEngine(save, engineState).addExit(exit);
            save.commit();
        } catch (const forms::SaveRefused& r) {
            refusal = r.text();
        } catch (const db::Error& e) {
            // Waiting on the closing's lock may end in a conflict: nothing saved either.
            conflict = whileClosing && e.isLockConflict();
            if (!conflict)
                ADD_FAILURE() << e.text().toStdString();
        }
        // Must come before the assertions: leaving the scope with a thread still joinable would
        // end the program, and the results are final only once the closing has committed.
        if (closer.joinable())
            closer.join();
        ASSERT_TRUE(closed);
        // After a conflict there is no refusal text to compare, but the state of the database is
        // checked in both cases.
        if (!conflict) {
            EXPECT_EQ(refusal, purchasing::kClosedYearText);
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2027);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
        // The archive grew by exactly the movements present before the closing, so the late exit
        // did not slip into it.
        EXPECT_EQ(count(QStringLiteral("HISTORIQUE")), archived + movements);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), 10);
    }
}

// The closing run from its window wants the database for itself: another connection that
// attached after the window's own check refuses the roll-over inside its save.
TEST_F(YearEndTest, AnotherConnectionAttachedRefusesTheRollOverInsideItsSave)
{
    const auto before = snapshot();
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    stock::YearEnd y { 2026, true, true };
    // The fixture's own connection plays the other user here, since it stays open beside the one
    // that runs the closing.
    y.alone = true;
    EXPECT_EQ(stock::runStockSave(
                  { &dm->STOCKDatabase }, [&](db::Save& save) { stock::rollOverYear(save, y); }),
        forms::SaveOutcome::Refused);
    EXPECT_EQ(script.texts(), QStringList { stock::kOthersAttachedText });
    EXPECT_EQ(script.boxes().at(0).icon, QMessageBox::NoIcon); // a refusal's plain box
    EXPECT_EQ(snapshot(), before);
    // Alone, it goes through.
    const QString name = stockName;
    // Drops that second connection. The comparison above had to come first because snapshot reads
    // through it.
    stock.reset();
    EXPECT_EQ(stock::runStockSave(
                  { &dm->STOCKDatabase }, [&](db::Save& save) { stock::rollOverYear(save, y); }),
        forms::SaveOutcome::Saved);
    // Needed again for the query below and for the end of the test.
    stock = attached(name);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2027);
}

// A run that ended between the roll-over's commit and its generators: the next start sets
// the movement and sheet numbers back to 1, and only while the year has neither.
TEST_F(YearEndTest, TheNextStartRepairsTheGeneratorsAClosingLeftRunningOn)
{
    // Values well above zero, so that a return to zero can be told from a generator that was never
    // used.
    exec({ QStringLiteral("SET GENERATOR GEN_MOUVEMENT_ID TO 40"),
        QStringLiteral("SET GENERATOR GEN_FCJ_ID TO 12") });
    EXPECT_FALSE(stock::repairYearStartGenerators(dm->STOCKDatabase)); // the year has begun
    stock::YearEnd y { 2026, true, true };
    // Runs the roll-over without setYearEndGenerators, which is the state left by a run that
    // stopped just after its commit.
    ASSERT_EQ(stock::runStockSave(
                  { &dm->STOCKDatabase }, [&](db::Save& save) { stock::rollOverYear(save, y); }),
        forms::SaveOutcome::Saved);
    // Still at 40: the roll-over itself does not touch the generators.
    EXPECT_EQ(generator("GEN_MOUVEMENT_ID"), 40);
    EXPECT_TRUE(stock::repairYearStartGenerators(dm->STOCKDatabase));
    EXPECT_EQ(generator("GEN_MOUVEMENT_ID"), 0);
    EXPECT_EQ(generator("GEN_FCJ_ID"), 0);
    // With both generators at zero nothing is left to do, and the result says so. The repair can
    // thus run at every start.
    EXPECT_FALSE(stock::repairYearStartGenerators(dm->STOCKDatabase));
    // The first sheet of the new year drawn: the sheet generator is left alone.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2027-01-04')"),
        QStringLiteral("SET GENERATOR GEN_MOUVEMENT_ID TO 3") });
    // There is still no movement in 2027, so that generator goes back from 3 to 0. The sheet just
    // inserted has drawn number 1, and resetting its generator would give the same number out
    // twice.
    EXPECT_TRUE(stock::repairYearStartGenerators(dm->STOCKDatabase));
    EXPECT_EQ(generator("GEN_MOUVEMENT_ID"), 0);
    EXPECT_EQ(generator("GEN_FCJ_ID"), 1);
}

TEST(YearEndRulesTest, OutsideTheFoodDomainOnlyTheCommonRulesRun)
{
    // Each rule returned must be a common one; the message shows the statement of one that is not.
    for (const stock::YearEndRule& r : stock::yearEndRulesFor(false))
        EXPECT_FALSE(r.foodOnly) << r.sql;
    // The food domain drops nothing from the full list, so a rule is either common or for food
    // only.
    EXPECT_EQ(stock::yearEndRulesFor(true).size(), stock::yearEndRules().size());
}

TEST(YearEndFilesTest, OnlyThisEstablishmentsAndDomainsOrderFilesGo)
{
    QTemporaryDir dir;
    // One file to delete, and others that differ from it in one respect: the order number, the
    // domain, the establishment or the extension. The last kind is a PDF that does not follow the
    // pattern of names.
    const QStringList files { "0440001A_GAL_bc202600001.pdf", "0440001A_GAL_bc202600002.pdf",
        "0440001A_ALI_bc202600003.pdf", "0999999Z_GAL_bc202600004.pdf", "notes.pdf",
        "0440001A_GAL_bc202600005.txt" };
    for (const QString& f : files) {
        QFile out(dir.filePath(f));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // A file whose name matches but which lies in a subfolder, to show that the deletion does not
    // go down into folders.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile sub(dir.filePath(QStringLiteral("sub/0440001A_GAL_bc202600006.pdf")));
    ASSERT_TRUE(sub.open(QIODevice::WriteOnly));
    // Closed before the deletion runs, like the files of the loop, which close at the end of their
    // block; Windows may refuse to delete an open file.
    sub.close();
    // Order 202600002 is kept by its number, so of the two PDF files of this establishment and
    // domain only the first goes, and its name without the folder is returned.
    EXPECT_EQ(stock::deleteOrderFiles(
                  dir.path(), QStringLiteral("0440001A"), QStringLiteral("GAL"), { 202600002 }),
        QStringList { QStringLiteral("0440001A_GAL_bc202600001.pdf") });
    // Five of the six files remain. The subfolder's file is not counted here, which is why it has
    // a check of its own.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files.size() - 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sub/0440001A_GAL_bc202600006.pdf"))));
}

} // namespace
