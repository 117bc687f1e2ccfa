// The saves of exits and adjustments: the stock checked again inside the save, the
// refusals of a removal, the daily sheet that goes with the last food exit of its day, the
// year's start flag outside the food domain. Real stock databases.
#include "purchasing/movements/ExitWrites.h"
#include "platform/db/Save.h"
#include "purchasing/movements/AdjustmentWrites.h"
#include "purchasing/testing/EngineFixture.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

using namespace purchasing;
using fixture::exitOf;
using fixture::StockDb;

namespace
{

// A day within exercise 2024, the year passed to removeExitRow below. It is also the default day
// of newExit, and the neighbouring days are derived from it with addDays.
const QDate kDay(2024, 3, 12);

// One article and one database serve each test, and the writes go through real saves. Where a
// refusal is expected, a snapshot taken just before it is compared with one taken after, so a
// partial write shows up as a difference.
class ExitWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vat = s.insertTax(QStringLiteral("TVA 5.5"), 5.5);
        article = s.insertArticle(QStringLiteral("Pommes"), { 10, 1.25, 1.30, vat });
        // The totals start at a round 100, not at the value of the 10 in stock. The tests check
        // only that they return to this figure, so the starting value itself has no bearing on the
        // result.
        s.exec(QStringLiteral("UPDATE ETABLISSEMENT SET ETA_STOCKPMP = 100, ETA_STOCKDP = 100"));
    }

    // Runs `write` in a save of its own; the refusal's text, or nothing when it was saved.
    template <typename F> std::optional<QString> save(F&& write)
    {
        // On a refusal the function returns without commit and the save is destroyed uncommitted;
        // the snapshots in the tests expect nothing of it to remain. Other exceptions pass through
        // and fail the test. An empty result means saved, hence EXPECT_FALSE for a success, while
        // EXPECT_EQ with a text also fails when the write went through.
        db::Save save(*s.db);
        try {
            write(save);
            save.commit();
            return std::nullopt;
        } catch (const forms::SaveRefused& refused) {
            return refused.text();
        }
    }

    qint64 newExit(double quantity, const QDate& day = kDay)
    {
        // A refused save records a failure but does not stop the test, and the id returned is then
        // still 0.
        qint64 id = 0;
        EXPECT_FALSE(save([&](db::Save& sv) {
            id = saveNewExit(sv, *s.db, s.state, exitOf(article, quantity, 1.25, 5.5, day));
        }));
        return id;
    }

    // The menu line hangs on the sheet through FCJ_ID, while the EFFECTIF row is tied to the day
    // only by its date. The sheet's id is fixed at 1, so call this once per test.
    void dailySheetOf(const QDate& day)
    {
        s.exec(QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, :D)"),
            { { QStringLiteral("D"), day } });
        s.exec(QStringLiteral("INSERT INTO MENU (FCJ_ID, MEN_TYPEREPAS, MEN_NUMLIGNE, MEN_PLAT) "
                              "VALUES (1, 1, 1, 'Gratin')"));
        s.exec(QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                              "EFF_NBRMIDI) VALUES ('J', 1, 1, :D, 200)"),
            { { QStringLiteral("D"), day } });
    }
    double sheets() { return s.number(QStringLiteral("SELECT COUNT(*) FROM FCJ")); }

    StockDb s;
    qint64 vat = 0;
    qint64 article = 0;
};

TEST_F(ExitWritesTest, AStockLoweredElsewhereBetweenTheCheckAndOkRefusesTheWholeSave)
{
    // 10 in stock less 4 leaves 6.
    const qint64 first = newExit(4);
    // Another workstation takes 5 of the 6 left after the dialog checked 6.
    s.exec(QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 1 WHERE ART_ID = :A"),
        { { QStringLiteral("A"), article } });
    // Taken after the direct update, so that the other workstation's change does not count as a
    // difference.
    const auto before = s.snapshot();
    const QString shortStock = stock::TexteMessage(QStringLiteral("MVT_009"));

    EXPECT_EQ(
        save([&](db::Save& sv) { saveNewExit(sv, *s.db, s.state, exitOf(article, 2, 1.25, 5.5)); }),
        shortStock);
    // The exit already holds 4, so raising it to 6 asks for 2 more when only 1 is left. The id is
    // what ties this movement to the stored exit.
    Movement modified = exitOf(article, 6, 1.25, 5.5);
    modified.id = first;
    EXPECT_EQ(
        save([&](db::Save& sv) { saveModifiedExit(sv, *s.db, s.state, modified); }), shortStock);
    // A correction also gives back the old quantity first: 1 left plus the 4 of the exit makes 5
    // available, and 5.001 is just over.
    EXPECT_EQ(save([&](db::Save& sv) {
        saveExitCorrection(sv, *s.db, s.state, first, exitOf(article, 5.001, 1.25, 5.5));
    }),
        shortStock);
    EXPECT_EQ(save([&](db::Save& sv) {
        Movement minus;
        minus.date = kDay;
        minus.articleId = article;
        // A negative adjustment draws on the stock like an exit: 1.001 against the 1 left.
        minus.quantity = -1.001;
        minus.unitPrice = 1.25;
        saveNewAdjustment(sv, *s.db, s.state, minus);
    }),
        shortStock);
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");

    // Exactly what is left passes.
    EXPECT_FALSE(save([&](db::Save& sv) {
        // 1 + 4 - 5 = 0: the limit itself is allowed, and the stock may end at zero.
        saveExitCorrection(sv, *s.db, s.state, first, exitOf(article, 5, 1.25, 5.5));
    }));
    EXPECT_DOUBLE_EQ(s.article(article, "ART_STOCKQTE"), 0);
}

// Two exits on the sheet's day and one on the next day take the stock from 10 to 6. The order of
// the removals matters: the sheet must outlive the first exit of its day and the exit of the other
// day, and go only with the second.
TEST_F(ExitWritesTest, TheLastFoodExitOfADayTakesItsDailySheetWithIt)
{
    const qint64 a = newExit(1);
    const qint64 b = newExit(2);
    const qint64 otherDay = newExit(1, kDay.addDays(1));
    dailySheetOf(kDay);

    ExitRemoval removal;
    EXPECT_FALSE(save([&](db::Save& sv) { removal = removeExitRow(sv, *s.db, s.state, a, 2024); }));
    EXPECT_FALSE(removal.dailySheetDeleted);
    EXPECT_EQ(sheets(), 1);
    // This is the last exit of 13 March, but the only sheet is that of 12 March, which must stay.
    EXPECT_FALSE(
        save([&](db::Save& sv) { removal = removeExitRow(sv, *s.db, s.state, otherDay, 2024); }));
    EXPECT_EQ(sheets(), 1);

    // No exit is left on the day now, so the sheet goes along with its menu line and its headcount
    // row, all within the same save.
    EXPECT_FALSE(save([&](db::Save& sv) { removal = removeExitRow(sv, *s.db, s.state, b, 2024); }));
    EXPECT_TRUE(removal.dailySheetDeleted);
    EXPECT_EQ(sheets(), 0);
    EXPECT_EQ(s.number(QStringLiteral("SELECT COUNT(*) FROM MENU")), 0);
    EXPECT_EQ(s.number(QStringLiteral("SELECT COUNT(*) FROM EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
    // Every exit is gone: the article has its 10 back, the totals where they were.
    EXPECT_DOUBLE_EQ(s.article(article, "ART_STOCKQTE"), 10);
    EXPECT_DOUBLE_EQ(s.article(article, "ART_QTESORTIE"), 0);
    EXPECT_NEAR(s.activity(1, "ACT_SORTIEALIM"), 0, 1e-9);
    EXPECT_NEAR(s.establishment("ETA_STOCKPMP"), 100, 1e-9);
    EXPECT_NEAR(s.establishment("ETA_STOCKDP"), 100, 1e-9);
}

TEST_F(ExitWritesTest, ARemovalRefusedInTheSaveLeavesEverythingAsItWas)
{
    // The only food exit of its day: had the removal gone through, the daily sheet would have gone
    // with it, which is why the sheet is counted again at the end.
    const qint64 printed = newExit(1);
    dailySheetOf(kDay);
    // Another workstation prints the exit on the daily sheet after the list showed it.
    s.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O' WHERE MVT_ID = :ID"),
        { { QStringLiteral("ID"), printed } });
    const auto before = s.snapshot();
    // Only the id is passed, so the printed flag has to be read from the database inside the save
    // rather than taken from what a list showed earlier.
    EXPECT_EQ(save([&](db::Save& sv) { removeExitRow(sv, *s.db, s.state, printed, 2024); }),
        stock::TexteMessage(QStringLiteral("MVT_001")));
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
    EXPECT_EQ(sheets(), 1);
}

// exitRemovalRefusals is called directly on rows built in memory, so each rule can be tried
// without saving an exit. It returns every reason that applies, in a fixed order, and an empty
// list when the removal may go on.
TEST_F(ExitWritesTest, TheRefusalsOfARemovalFollowTheSheetsAndTheExercise)
{
    const QString printed = stock::TexteMessage(QStringLiteral("MVT_001"));
    const QString counted
        = QStringLiteral("SUPPRESSION IMPOSSIBLE : FCJ COMPTABILISANT CETTE SORTIE DEJA EDITEE.");
    const QString sheetAfter = QStringLiteral("SUPPRESSION IMPOSSIBLE : FCJ DEJA EDITEE.");
    // The three edf fields are the printed flags, 'O' or 'N', of the article, daily and
    // other-exits sheets. countedOn is the sheet date carried by the exit itself, while lastSheet
    // is the date of the latest sheet, empty when there is none.
    struct Case {
        const char* name;
        const char* exitType;
        int activity;
        const char* edfart;
        const char* edfcj;
        const char* edfca;
        QDate countedOn;
        int year;
        std::optional<QDate> lastSheet;
        QStringList refusals;
    };
    const QDate none;
    // Under 2024 an exit of type 2 in activity 1 is refused once it carries a real sheet date;
    // 30/12/1899 counts as no date. Under 2006 that date is ignored and the latest sheet decides:
    // one of 12 March blocks an exit of 12 March, one of 11 March does not.
    const Case cases[] = {
        { "a plain food exit", "1", 1, "N", "N", "N", none, 2024, kDay, {} },
        { "on an article sheet", "1", 1, "O", "N", "N", none, 2024, {}, { printed } },
        { "on an other-exits sheet", "2", 2, "N", "N", "O", none, 2024, {}, { printed } },
        { "an other exit counted by a sheet", "2", 1, "N", "N", "N", kDay, 2024, {}, { counted } },
        { "printed and counted", "2", 1, "N", "O", "N", kDay, 2024, {}, { printed, counted } },
        { "counted, the empty date", "2", 1, "N", "N", "N", QDate(1899, 12, 30), 2024, {}, {} },
        { "counted, another activity", "2", 2, "N", "N", "N", kDay, 2024, {}, {} },
        { "counted, a food exit", "1", 1, "N", "N", "N", kDay, 2024, {}, {} },
        { "before 2007, sheet the same day", "2", 1, "N", "N", "N", none, 2006, kDay,
            { sheetAfter } },
        { "before 2007, sheet the day before", "2", 1, "N", "N", "N", none, 2006, kDay.addDays(-1),
            {} },
        { "before 2007, no sheet", "2", 1, "N", "N", "N", kDay, 2006, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row keeps the same 2024 date even in the 2006 cases: the year argument alone selects
        // the rule.
        Movement row = exitOf(article, 1, 1, 0, kDay);
        row.exitType = QString::fromLatin1(c.exitType);
        row.activityId = c.activity;
        row.onArticleSheet = QString::fromLatin1(c.edfart);
        row.onDailySheet = QString::fromLatin1(c.edfcj);
        row.onOtherExitsSheet = QString::fromLatin1(c.edfca);
        row.dailySheetDate = c.countedOn;
        EXPECT_EQ(exitRemovalRefusals(row, c.year, c.lastSheet), c.refusals);
    }
}

TEST_F(ExitWritesTest, OutsideTheFoodDomainTheFirstExitOfTheYearMarksTheYearStarted)
{
    s.state.domain = QStringLiteral("GSA");
    s.exec(QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'"));
    newExit(1);
    EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(), "N");
    // Only the first: a flag set back by hand stays for the next exits.
    s.exec(QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'"));
    // The flag reads 'O' before this save just as it did before the first one, yet it must stay,
    // so the decision cannot rest on the flag alone.
    newExit(1);
    EXPECT_EQ(s.value(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(), "O");
}

// Removing a plus adjustment takes its quantity back out of the stock, so at least that much must
// still be there.
TEST_F(ExitWritesTest, APlusAdjustmentWhoseStockWasTakenCannotBeRemoved)
{
    Movement plus;
    plus.date = kDay;
    plus.articleId = article;
    plus.quantity = 5;
    plus.unitPrice = 1.25;
    plus.vatRate = 5.5;
    qint64 id = 0;
    EXPECT_FALSE(save([&](db::Save& sv) { id = saveNewAdjustment(sv, *s.db, s.state, plus); }));
    EXPECT_DOUBLE_EQ(s.article(article, "ART_STOCKQTE"), 15);
    // 10 + 5 - 11 leaves 4, one short of the 5 the removal would take back.
    newExit(11);
    const auto before = s.snapshot();
    EXPECT_EQ(save([&](db::Save& sv) { removeAdjustmentRow(sv, *s.db, s.state, id); }),
        stock::TexteMessage(QStringLiteral("MVT_002")));
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");

    // Printed on the article sheet: refused whatever the stock.
    s.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFART = 'O' WHERE MVT_ID = :ID"),
        { { QStringLiteral("ID"), id } });
    // The stock is still 4, so both reasons hold, and the printed one is the text that comes out.
    EXPECT_EQ(save([&](db::Save& sv) { removeAdjustmentRow(sv, *s.db, s.state, id); }),
        stock::TexteMessage(QStringLiteral("MVT_001")));
    // Without this reset the last removal would be refused as printed before the stock limit could
    // be tried.
    s.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFART = 'N' WHERE MVT_ID = :ID"),
        { { QStringLiteral("ID"), id } });

    // With exactly 5 left it goes, and the stock ends at 0.
    s.exec(QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 5 WHERE ART_ID = :A"),
        { { QStringLiteral("A"), article } });
    EXPECT_FALSE(save([&](db::Save& sv) { removeAdjustmentRow(sv, *s.db, s.state, id); }));
    EXPECT_DOUBLE_EQ(s.article(article, "ART_STOCKQTE"), 0);
}

} // namespace
