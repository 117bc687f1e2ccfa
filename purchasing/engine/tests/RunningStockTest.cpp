// The running stock (MVT_STOCKINI) as the replay's block writes it on the server, against the
// engine's own rule of StockEffects.h, over every kind of movement.
#include "platform/db/Query.h"
#include "purchasing/engine/EngineStatements.h"
#include "purchasing/testing/EngineFixture.h"

namespace
{

using purchasing::Movement;
using purchasing::runningStockSign;

struct Kind {
    QString type, correctionType;
};

// Every kind the table names, and kinds it does not (a correction without its type, an
// unknown one), which move nothing.
std::vector<Kind> everyKind()
{
    std::vector<Kind> kinds;
    for (const purchasing::RunningStockRule& r : purchasing::runningStockTable())
        kinds.push_back({ QLatin1String(r.type),
            r.correctionType ? QString::fromLatin1(r.correctionType) : QString() });
    kinds.push_back({ QStringLiteral("C"), QString() });
    kinds.push_back({ QStringLiteral("C"), QStringLiteral("X") });
    kinds.push_back({ QStringLiteral("E"), QStringLiteral("S") });
    return kinds;
}

void runReplayBlock(fixture::StockDb& s, qint64 articleId, qint64 first, double stock)
{
    using namespace purchasing::detail;
    db::Save save(*s.db);
    db::Query block(save.transaction());
    block.setBlock(statementText(ReplayBlock), blockParams(ReplayBlock));
    block.setParam(QStringLiteral("ART"), articleId);
    block.setParam(QStringLiteral("FIRST"), first);
    block.setParam(QStringLiteral("STOCK"), stock);
    block.execute();
    save.commit();
}

TEST(RunningStock, TheReplayBlockWritesWhatTheEngineRuleGivesForEveryKindOfMovement)
{
    fixture::StockDb s;
    const qint64 article = s.insertArticle(QStringLiteral("Tomates"), {});
    const qint64 other = s.insertArticle(QStringLiteral("Poireaux"), {});
    // Each kind twice, with quantities that no binary fraction holds, behind a row before
    // the replay's start and beside another article's rows, which it leaves alone.
    const std::vector<Kind> kinds = everyKind();
    struct Row {
        qint64 id;
        Kind kind;
        double quantity;
    };
    std::vector<Row> rows;
    double stockBefore = 3.3; // what the rows hold before the replay: mostly wrong
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < kinds.size(); ++i) {
            Movement m;
            m.date = QDate(2024, 2, 1);
            m.articleId = article;
            m.type = kinds[i].type;
            m.correctionType = kinds[i].correctionType;
            m.quantity = 0.1 * double(i + 1) + 1.0 / 3.0 * pass;
            m.stockBefore = stockBefore += 1.7;
            rows.push_back({ s.insertHistory(m), kinds[i], m.quantity });
            m.articleId = other;
            s.insertHistory(m);
        }
    s.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_STOCKINI = NULL WHERE MVT_ID = :ID"),
        { { QStringLiteral("ID"), rows[3].id } });
    const double beforeOther
        = s.number(QStringLiteral("SELECT SUM(MVT_STOCKINI) FROM MOUVEMENT WHERE ART_ID = :A"),
            { { QStringLiteral("A"), other } });

    const double start = 12.7;
    runReplayBlock(s, article, rows[1].id, start);

    // The engine's own computation, row after row in movement order.
    double stock = start;
    for (size_t n = 1; n < rows.size(); ++n) {
        SCOPED_TRACE(
            (rows[n].kind.type + QLatin1Char('/') + rows[n].kind.correctionType).toStdString());
        EXPECT_EQ(s.number(QStringLiteral("SELECT MVT_STOCKINI FROM MOUVEMENT WHERE MVT_ID = :ID"),
                      { { QStringLiteral("ID"), rows[n].id } }),
            stock);
        stock
            += runningStockSign(rows[n].kind.type, rows[n].kind.correctionType) * rows[n].quantity;
    }
    EXPECT_EQ(s.number(QStringLiteral("SELECT MVT_STOCKINI FROM MOUVEMENT WHERE MVT_ID = :ID"),
                  { { QStringLiteral("ID"), rows[0].id } }),
        3.3 + 1.7);
    EXPECT_EQ(s.number(QStringLiteral("SELECT SUM(MVT_STOCKINI) FROM MOUVEMENT WHERE ART_ID = :A"),
                  { { QStringLiteral("A"), other } }),
        beforeOther);
}

// Wherever the stocks before stop holding (at once, midway, at the last row, on a NULL) and
// whatever the rows after it hold, every row ends with its running stock.
TEST(RunningStock, TheReplayBlockMendsTheRowsFromTheFirstThatDoesNotHold)
{
    constexpr double Start = 10, Unset = -1;
    const struct {
        const char* name;
        std::vector<double> held; // Unset: NULL
    } cases[] = {
        { "every row holds", { 10, 9, 8, 7, 6 } },
        { "the first does not", { 0, 9, 8, 7, 6 } },
        { "midway", { 10, 9, 0, 0, 0 } },
        { "the last only", { 10, 9, 8, 7, 5 } },
        { "a NULL, then rows that hold", { 10, Unset, 8, 7, 6 } },
        { "rows that hold among wrong ones", { 10, 0, 8, 0, 6 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::StockDb s;
        const qint64 article = s.insertArticle(QStringLiteral("Lait"), {});
        std::vector<qint64> ids;
        for (const double held : c.held) {
            Movement m;
            m.date = QDate(2024, 2, 1);
            m.articleId = article;
            m.type = QStringLiteral("S");
            m.quantity = 1;
            m.stockBefore = held;
            ids.push_back(s.insertHistory(m));
            if (held == Unset)
                s.exec(
                    QStringLiteral("UPDATE MOUVEMENT SET MVT_STOCKINI = NULL WHERE MVT_ID = :ID"),
                    { { QStringLiteral("ID"), ids.back() } });
        }
        runReplayBlock(s, article, ids.front(), Start);
        for (size_t n = 0; n < ids.size(); ++n)
            EXPECT_EQ(
                s.number(QStringLiteral("SELECT MVT_STOCKINI FROM MOUVEMENT WHERE MVT_ID = :ID"),
                    { { QStringLiteral("ID"), ids[n] } }),
                Start - double(n))
                << "row " << n;
    }
}

// The signs the table gives, as the rule reads them.
TEST(RunningStock, EachKindHasItsSign)
{
    const struct {
        const char* type;
        const char* correctionType;
        int sign;
    } cases[] = {
        { "E", "", +1 },
        { "S", "", -1 },
        { "C", "E", +1 },
        { "C", "P", +1 },
        { "C", "S", -1 },
        { "C", "M", -1 },
        { "C", "", 0 },
        { "C", "X", 0 },
        { "X", "", 0 },
        { "e", "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(runningStockSign(QLatin1String(c.type), QLatin1String(c.correctionType)), c.sign)
            << c.type << "/" << c.correctionType;
}

} // namespace
