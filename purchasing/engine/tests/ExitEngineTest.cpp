// The movement engine on exits and adjustments. Real stock databases.
#include "purchasing/testing/EngineFixture.h"

using namespace purchasing;
using fixture::exitOf;
using fixture::StockDb;

namespace
{

// Food and other exits go through addExit and are charged to different totals of the activity. An
// adjustment goes through addAdjustment, where the sign of the quantity picks plus or minus.
enum class Kind { FoodExit, OtherExit, Adjustment };

// The table fills this struct by position, so a field added or moved here shifts the meaning of
// the rows. The expected figures are absolute values after one movement, not differences, and work
// because the totals start at zero.
struct ExitCase {
    const char* name;
    int nbDecimales;
    Kind kind;
    double quantity, price; // an adjustment's quantity is signed
    // After: the current activity's food and other exits, the two stock values, the
    // article's stock and quantity taken out.
    double food, other, stockPmp, stockDp, stock, takenOut;
};

// GoogleTest finds this overload through the namespace of ExitCase, so it has to stay beside the
// type. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const ExitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The article holds 10 at a weighted average price of 1.25 and a last price of 1.30, VAT 5.5.
const ExitCase ExitTable[] = {
    // At the PMP: 3.75 + A(0.20625) = 3.956; at the last price: 3.9 + A(0.2145) = 4.114.
    { "food_exit_at_pmp_2dec", 2, Kind::FoodExit, 3, 1.25, 3.956, 0, -3.956, -4.114, 7, 3 },
    { "other_exit_at_last_price_2dec", 2, Kind::OtherExit, 3, 1.30, 0, 4.114, -3.956, -4.114, 7,
        3 },
    // 3 decimals: A(0.20625) = 0.2062 (dropped 5), A(0.2145) = 0.2145.
    { "food_exit_3dec", 3, Kind::FoodExit, 3, 1.25, 3.9562, 0, -3.9562, -4.1145, 7, 3 },
    // 0 decimals: both taxes fall to 0; 3.75 and 3.9 give 4.
    { "food_exit_0dec", 0, Kind::FoodExit, 3, 1.25, 4, 0, -4, -4, 7, 3 },
    // Plus 5: 6.25 + A(0.34375) = 6.594 on both stock values; no activity, nothing taken out.
    { "plus_adjustment_2dec", 2, Kind::Adjustment, 5, 1.25, 0, 0, 6.594, 6.594, 15, 0 },
    // Minus 4: 5 + A(0.275) = 5.275, a food exit of the current activity.
    { "minus_adjustment_2dec", 2, Kind::Adjustment, -4, 1.25, 5.275, 0, -5.275, -5.275, 6, 4 },
    { "minus_adjustment_0dec", 0, Kind::Adjustment, -4, 1.25, 5, 0, -5, -5, 6, 4 },
};

class ExitCases : public ::testing::TestWithParam<ExitCase>
{
};

// One movement is posted on a fresh database, its effects are checked, then it is removed and the
// database is compared with the snapshot taken before it. The activity is charged at the
// movement's own price, while an exit lowers the two stock values at the article's two prices: the
// other exit of 3 at 1.30 charges 4.114 but takes 3.956 off ETA_STOCKPMP.
TEST_P(ExitCases, MoveTheFiguresAndRemovingPutsThemBack)
{
    const ExitCase& c = GetParam();
    StockDb s(c.nbDecimales);
    // Making 2 the current activity lets the test tell a charge to the current activity from one
    // that lands on activity 1.
    s.state.activity = 2;
    s.exec(QStringLiteral(
        "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, ACT_SORTIEAUTRE) "
        "VALUES (2, 'INTERNAT', 0, 0)"));
    const qint64 art
        = s.insertArticle(QStringLiteral("Beurre"), { .stock = 10, .pmp = 1.25, .dp = 1.30 });
    // Taken after the activity and the article are inserted, so that the final comparison sees
    // just what the movement and its removal leave behind.
    const auto before = s.snapshot();

    Movement m = exitOf(art, c.quantity, c.price, 5.5);
    if (c.kind == Kind::OtherExit) {
        // Exit type 2 sends the amount to ACT_SORTIEAUTRE; the movement built by exitOf is
        // otherwise a food exit.
        m.exitType = QStringLiteral("2");
        m.exitNature = QStringLiteral("PERTES");
    }
    const bool adjustment = c.kind == Kind::Adjustment;
    const qint64 id = s.inSave(
        [&](MovementEngine& e) { return adjustment ? e.addAdjustment(m) : e.addExit(m); });

    // Exact equality on doubles is meant: the engine's rounded total must be the same double as
    // the literal in the table.
    EXPECT_EQ(s.activity(2, "ACT_SORTIEALIM"), c.food);
    EXPECT_EQ(s.activity(2, "ACT_SORTIEAUTRE"), c.other);
    EXPECT_EQ(s.activity(1, "ACT_SORTIEALIM"), 0);
    EXPECT_EQ(s.establishment("ETA_STOCKPMP"), c.stockPmp);
    EXPECT_EQ(s.establishment("ETA_STOCKDP"), c.stockDp);
    EXPECT_EQ(s.establishment("ETA_ENTREE_NED"), 0);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), c.stock);
    EXPECT_EQ(s.article(art, "ART_QTESORTIE"), c.takenOut);
    EXPECT_EQ(s.article(art, "ART_PMP"), 1.25);
    EXPECT_EQ(s.article(art, "ART_DP"), 1.30);
    // MVT_STOCKINI is the article's stock just before the movement, here the 10 it was created
    // with.
    EXPECT_EQ(s.movement(id, "MVT_STOCKINI").toDouble(), 10);
    if (adjustment) {
        const bool plus = c.quantity > 0;
        EXPECT_EQ(s.movement(id, "MVT_TYPE").toString(), QStringLiteral("C"));
        // The sign is not kept in the stored quantity: -4 is saved as type M with quantity 4, and
        // +5 as type P with quantity 5.
        EXPECT_EQ(s.movement(id, "MVT_TYPECORR").toString(),
            plus ? QStringLiteral("P") : QStringLiteral("M"));
        EXPECT_EQ(s.movement(id, "MVT_QUANTITE").toDouble(), plus ? c.quantity : -c.quantity);
        // A plus adjustment belongs to the food activity whatever the current one.
        EXPECT_EQ(s.movement(id, "ACT_ID").toInt(), plus ? 1 : 2);
        // A null column also reads as an empty string, so the minus case accepts either.
        EXPECT_EQ(
            s.movement(id, "MVT_SANSTAXE").toString(), plus ? QStringLiteral("N") : QString());
        s.inSave([&](MovementEngine& e) { e.removeAdjustment(id); });
    } else {
        EXPECT_EQ(s.movement(id, "MVT_TYPE").toString(), QStringLiteral("S"));
        EXPECT_EQ(s.movement(id, "ACT_ID").toInt(), 2);
        s.inSave([&](MovementEngine& e) { e.removeExit(id); });
    }
    // An empty text means no difference, and a failure prints what differs.
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
}

// These names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ExitCases, ::testing::ValuesIn(ExitTable),
    [](const auto& info) { return std::string(info.param.name); });

// The exit is posted under activity 1, and its removal must follow the activity stored on the
// movement. If the current one were used, activity 1 would keep the charge and activity 2 would go
// negative.
TEST(Exits, RemovingAnExitOfAnotherActivityTakesItFromThatActivity)
{
    StockDb s;
    s.exec(QStringLiteral(
        "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, ACT_SORTIEAUTRE) "
        "VALUES (2, 'INTERNAT', 0, 0)"));
    const qint64 art
        = s.insertArticle(QStringLiteral("Farine"), { .stock = 10, .pmp = 2, .dp = 2 });
    const qint64 id = s.inSave([&](MovementEngine& e) { return e.addExit(exitOf(art, 1, 2)); });
    s.state.activity = 2; // another activity is current when the exit is removed
    s.inSave([&](MovementEngine& e) { e.removeExit(id); });
    EXPECT_EQ(s.activity(1, "ACT_SORTIEALIM"), 0);
    EXPECT_EQ(s.activity(2, "ACT_SORTIEALIM"), 0);
}

// Changing the first exit from 4 to 2 must shift the starting stock of the second from 6 to 8,
// leaving 7 after its 1 is taken out.
TEST(Exits, ModifyingAnExitReplaysTheLaterMovements)
{
    StockDb s;
    const qint64 art
        = s.insertArticle(QStringLiteral("Sucre"), { .stock = 10, .pmp = 1.25, .dp = 1.30 });
    const qint64 s1
        = s.inSave([&](MovementEngine& e) { return e.addExit(exitOf(art, 4, 1.25, 5.5)); });
    const qint64 s2
        = s.inSave([&](MovementEngine& e) { return e.addExit(exitOf(art, 1, 1.25, 5.5)); });
    EXPECT_EQ(s.movement(s2, "MVT_STOCKINI").toDouble(), 6);
    Movement m = exitOf(art, 2, 1.25, 5.5);
    // The id tells modifyExit which stored movement the new values replace.
    m.id = s1;
    s.inSave([&](MovementEngine& e) { e.modifyExit(m); });
    EXPECT_EQ(s.movement(s1, "MVT_STOCKINI").toDouble(), 10);
    EXPECT_EQ(s.movement(s2, "MVT_STOCKINI").toDouble(), 8);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 7);
    EXPECT_EQ(s.article(art, "ART_QTESORTIE"), 3);
    // 4 out then back (5.275), 2 out (2.5 + A(0.1375) = 2.637), 1 out (1.25 + A(0.06875) = 1.319).
    EXPECT_DOUBLE_EQ(s.activity(1, "ACT_SORTIEALIM"), 2.637 + 1.319);
    s.expectConsistentRunningStock(art);
}

// A correction keeps the original exit and adds two rows: a reversal of -4, then a new exit of 3.
// The running stock goes 10, 6, 10, 7.
TEST(Exits, ACorrectionAndItsRemoval)
{
    StockDb s;
    const qint64 art
        = s.insertArticle(QStringLiteral("Huile"), { .stock = 10, .pmp = 1.25, .dp = 1.30 });
    const qint64 s1
        = s.inSave([&](MovementEngine& e) { return e.addExit(exitOf(art, 4, 1.25, 5.5)); });
    // Taken once the original exit exists, so undoing the correction must lead back to that exit,
    // not to an empty history.
    const auto before = s.snapshot();

    const CorrectionRows r = s.inSave([&](MovementEngine& e) {
        return e.postExitCorrection(s1, exitOf(art, 3, 1.25, 5.5, QDate(2024, 4, 2)));
    });
    EXPECT_LT(s1, r.reversalId);
    EXPECT_LT(r.reversalId, r.correctionId);
    // The original points to its reversal, while the reversal and the correction both point back
    // to the original.
    EXPECT_EQ(s.movement(s1, "MVT_MVT_ID").toInt64(), r.reversalId);
    EXPECT_EQ(s.movement(r.reversalId, "MVT_TYPE").toString(), QStringLiteral("S"));
    EXPECT_EQ(s.movement(r.reversalId, "MVT_QUANTITE").toDouble(), -4);
    EXPECT_EQ(s.movement(r.reversalId, "MVT_MVT_ID").toInt64(), s1);
    EXPECT_EQ(s.movement(r.reversalId, "MVT_STOCKINI").toDouble(), 6);
    EXPECT_EQ(s.movement(r.reversalId, "MVT_TYPESORTIE").toString(), QStringLiteral("1"));
    // The reversal stays a plain exit of type S with a negative quantity; the replacement is
    // marked C with the subtype S.
    EXPECT_EQ(s.movement(r.correctionId, "MVT_TYPE").toString(), QStringLiteral("C"));
    EXPECT_EQ(s.movement(r.correctionId, "MVT_TYPECORR").toString(), QStringLiteral("S"));
    EXPECT_EQ(s.movement(r.correctionId, "MVT_MVT_ID").toInt64(), s1);
    EXPECT_EQ(s.movement(r.correctionId, "MVT_STOCKINI").toDouble(), 10);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), 7);
    EXPECT_EQ(s.article(art, "ART_QTESORTIE"), 3);
    // 5.275 taken back, 3.956 charged.
    EXPECT_EQ(s.activity(1, "ACT_SORTIEALIM"), 3.956);
    EXPECT_EQ(s.establishment("ETA_STOCKPMP"), -3.956);
    EXPECT_EQ(s.establishment("ETA_STOCKDP"), -4.114);
    s.expectConsistentRunningStock(art);

    // Removing the correction by its own id must undo the reversal too, or the 4 first taken out
    // would stay given back.
    s.inSave([&](MovementEngine& e) { e.removeExit(r.correctionId); });
    EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
}

// The stock runs 2, 7, 4 with the adjustment. Without it the later exit starts from 2 and ends at
// -1.
TEST(Adjustments, RemovingOneReplaysTheLaterMovements)
{
    StockDb s;
    const qint64 art = s.insertArticle(QStringLiteral("Thé"), { .stock = 2, .pmp = 1, .dp = 1 });
    const qint64 plus
        = s.inSave([&](MovementEngine& e) { return e.addAdjustment(exitOf(art, 5, 1)); });
    const qint64 out = s.inSave([&](MovementEngine& e) { return e.addExit(exitOf(art, 3, 1)); });
    EXPECT_EQ(s.movement(out, "MVT_STOCKINI").toDouble(), 7);
    s.inSave([&](MovementEngine& e) { e.removeAdjustment(plus); });
    // Not refused when the stock becomes negative.
    EXPECT_EQ(s.movement(out, "MVT_STOCKINI").toDouble(), 2);
    EXPECT_EQ(s.article(art, "ART_STOCKQTE"), -1);
    s.expectConsistentRunningStock(art);
}

} // namespace
