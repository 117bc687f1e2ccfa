// One save, one lock order: the running figures a dialog locks (RunningFigureLocks, the stock
// totals) and those the movement engine locks follow the save's one LockOrder. Real stock
// databases.
#include <functional>
#include <stdexcept>

#include "purchasing/testing/EngineFixture.h"
#include "stockcore/base/LockOrder.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/StockTotals.h"

using fixture::entry;
using fixture::exitOf;
using purchasing::MovementEngine;
using stock::LockOrder;
using stock::RunningFigureLocks;

namespace
{

// What the save holds before the case runs: two articles (a < b), a supplier of both, an
// entry of b.
struct Rows {
    // The cases rely on a < b: article keys are locked in rising order, so b followed by a is out
    // of order while a followed by b is not.
    qint64 a = 0, b = 0, supplier = 0, entryOfB = 0;
};

// A case works inside a save that the test has opened and that the test alone commits or rolls
// back. The lambdas capture nothing, so whatever they touch comes through the three parameters.
struct LockCase {
    const char* name;
    std::function<void(db::Save&, fixture::StockDb&, const Rows&)> run;
    bool outOfOrder; // the save asks a lock out of order: std::logic_error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LockCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

const stock::TaxRates vat5 { 5.5, 0, 0 };
const stock::TaxRates vat20 { 20, 0, 0 };

// The stages run from the establishment through the articles to the supplier, and the movement row
// and the activity also come before the articles. Each name becomes part of a test name, so it
// must be unique and hold only letters, digits and underscores.
const LockCase LockCases[] = {
    { "article_dialog_totals_then_an_entry_of_that_article",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            RunningFigureLocks locks(save);
            // This locks article a, and the entry then needs the same article. Coming back to a
            // row the save already holds is no breach of the order.
            stock::revalueArticleStock(save, locks, r.a, vat5, vat20);
            MovementEngine(save, s.state).addEntry(entry(r.a, r.supplier, 2, 1.5));
        },
        false },
    { "stock_taken_over_then_an_entry",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            RunningFigureLocks locks(save);
            // The totals belong to the establishment, the first stage, so the later stages are
            // still open to the entry.
            stock::addToStockTotals(save, locks, { 10, 10, 10 });
            MovementEngine(save, s.state).addEntry(entry(r.b, r.supplier, 2, 1.5));
        },
        false },
    { "a_correction_then_its_confirmed_price",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            MovementEngine engine(save, s.state);
            engine.postEntryCorrection(r.entryOfB, entry(r.b, r.supplier, 3, 2));
            // The correction has already been through article b, so setting its price asks again
            // for a held row.
            engine.setWeightedAveragePrice(r.b, 2);
        },
        false },
    { "an_article_locked_again_after_its_supplier",
        [](db::Save& save, fixture::StockDb&, const Rows& r) {
            RunningFigureLocks locks(save);
            locks.article(r.b);
            locks.fournisseur(r.supplier);
            // The supplier stage has been reached, yet article b is accepted because this save
            // already locked it. A new article at this point would be a step back.
            LockOrder::of(save).askOrReread(LockOrder::Stage::Article, { r.b });
        },
        false },
    { "article_dialog_totals_then_a_modified_entry",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            RunningFigureLocks locks(save);
            stock::revalueArticleStock(save, locks, r.a, vat5, vat20);
            purchasing::Movement e = entry(r.b, r.supplier, 4, 1.5);
            e.id = r.entryOfB;
            MovementEngine(save, s.state).modifyEntry(e); // a movement row after an article
        },
        true },
    { "article_dialog_totals_then_an_exit",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            RunningFigureLocks locks(save);
            stock::revalueArticleStock(save, locks, r.a, vat5, vat20);
            // An exit locks its activity, which comes before the articles.
            MovementEngine(save, s.state).addExit(exitOf(r.b, 1, 1.25));
        },
        true },
    { "an_entry_then_an_earlier_article_by_a_dialog",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            MovementEngine(save, s.state).addEntry(entry(r.b, r.supplier, 2, 1.5));
            // A fresh RunningFigureLocks does not start a fresh order: the order hangs on the
            // save, so it still knows that the engine went as far as b.
            RunningFigureLocks(save).article(r.a);
        },
        true },
    { "an_entry_then_the_stock_totals",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            MovementEngine(save, s.state).addEntry(entry(r.b, r.supplier, 2, 1.5));
            RunningFigureLocks locks(save);
            stock::addToStockTotals(save, locks, { 10, 10, 10 }); // the establishment last
        },
        true },
    { "an_exit_of_a_later_article_then_an_entry_of_an_earlier_one",
        [](db::Save& save, fixture::StockDb& s, const Rows& r) {
            MovementEngine engine(save, s.state);
            // The exit succeeds and leaves its writes in the save. Only the entry that follows
            // steps back from b to a, so the rollback has real changes to undo.
            engine.addExit(exitOf(r.b, 1, 1.25));
            engine.addEntry(entry(r.a, r.supplier, 2, 1.5));
        },
        true },
    { "a_supplier_then_the_establishment",
        [](db::Save& save, fixture::StockDb&, const Rows& r) {
            RunningFigureLocks locks(save);
            locks.fournisseur(r.supplier);
            locks.etablissement();
        },
        true },
};

class LockOrderCases : public ::testing::TestWithParam<LockCase>
{
};

TEST_P(LockOrderCases, OneSaveLocksInOneOrderWhoeverAsks)
{
    const LockCase& c = GetParam();
    fixture::StockDb s;
    Rows r;
    // The supplier goes in first because both articles carry its id.
    r.supplier = s.insertSupplier(QStringLiteral("Laiterie"));
    r.a = s.insertArticle(QStringLiteral("Beurre"), { 10, 1.25, 1.3, 1, 0, 0, 0, 0, r.supplier });
    r.b = s.insertArticle(QStringLiteral("Crème"), { 10, 1.25, 1.3, 1, 0, 0, 0, 0, r.supplier });
    // This entry has a save of its own, so its locks do not count in the order of the save under
    // test.
    r.entryOfB = s.inSave(
        [&](MovementEngine& m) { return m.addEntry(fixture::entry(r.b, r.supplier, 5, 1.25)); });
    // Taken after the setup and before the case, so any difference found later comes from the case
    // alone.
    const auto before = s.snapshot();

    db::Save save(*s.db);
    if (c.outOfOrder) {
        EXPECT_THROW(c.run(save, s, r), std::logic_error);
        // The exception leaves the save open with whatever the earlier steps wrote. It must be
        // rolled back before the second snapshot, which then has to match the first.
        save.rollback();
        EXPECT_EQ(fixture::differences(before, s.snapshot()), "");
    } else {
        c.run(save, s, r);
        // An accepted case must also leave correct figures, so it is committed and both articles
        // are checked, including one the case may not have touched.
        save.commit();
        s.expectConsistentRunningStock(r.a);
        s.expectConsistentRunningStock(r.b);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LockOrderCases, ::testing::ValuesIn(LockCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LockOrder, EachSaveHasItsOwnOrderEndedWithIt)
{
    fixture::StockDb s;
    LockOrder* first = nullptr;
    {
        db::Save save(*s.db);
        first = &LockOrder::of(save);
        // Asking twice gives the same object, which is how a dialog and the engine share one order
        // without passing it to each other.
        EXPECT_EQ(first, &LockOrder::of(save));
        first->ask(LockOrder::Stage::Supplier, { 1 });
        save.commit();
        // The order ends with the commit and not with the save's scope: the object still exists
        // here, but asking for its order throws.
        EXPECT_THROW(LockOrder::of(save), std::logic_error);
    }
    // A new save starts from the first stage again.
    db::Save next(*s.db);
    // Had the supplier stage of the first save carried over, this would throw, as it does in the
    // case of a supplier followed by the establishment.
    EXPECT_NO_THROW(LockOrder::of(next).ask(LockOrder::Stage::Establishment));
}

} // namespace
