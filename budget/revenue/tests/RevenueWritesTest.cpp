/*
 * Runs storeForecast and storeRealised against a test database and reads the tables back with SQL
 * to see which columns each one touched. The fixture prepares one RevenueEntry, and each test
 * hands it to a write through save(), which runs the lambda in a single stock save and returns its
 * outcome. The steps of the first test build on each other: a forecast, a realised save, then the
 * forecast again. The other two tests cover a save that fails and an update when RECETTE holds row
 * 0 alone.
 */
#include <gtest/gtest.h>

#include "budget/data/TDmBudget.h"
#include "budget/revenue/RevenueWrites.h"
#include "platform/db/Save.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

namespace
{

using budget::RevenueEntry;

class RevenueWritesTest : public stocktest::ParametersTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the next line dereferences dm to build the module.
        ParametersTest::SetUp();
        module = std::make_unique<budget::TDmBudget>(*dm, state);
        // Gross and net differ by 10 in the first five places and agree in the last three, so a
        // mix-up of the two shows only in the first five.
        entry.brut = { 100, 200, 300, 400, 500, 60, 70, 80 };
        entry.net = { 90, 190, 290, 390, 490, 60, 70, 80 };
        entry.rct = 5;
        entry.fcsh = 6;
        entry.cucf = 7;
        entry.cucf2 = -8;
        entry.depenses = { 1, 2, 3, 4 };
    }
    void TearDown() override
    {
        // The module was built on *dm, so it is released before the base class tears down its own
        // part.
        module.reset();
        ParametersTest::TearDown();
    }
    forms::SaveOutcome save(const std::function<void(db::Save&)>& write)
    {
        return stock::runStockSave({ &dm->STOCKDatabase }, write);
    }
    double value(const QString& sql) { return scalar(sql).toDouble(); }

    std::unique_ptr<budget::TDmBudget> module;
    RevenueEntry entry;
    forms::ModalScript script;
};

TEST_F(RevenueWritesTest, EachSaveWritesOnlyItsOwnColumns)
{
    // Seeds four different numbers, so that a column left alone is recognised by its seed: 3 and 4
    // must still be there after the forecast.
    exec({ QStringLiteral("UPDATE ACTIVITE SET ACT_BUDNOUJOUR = 1, ACT_CREDITBUDNET = 2, "
                          "ACT_RECETTENET = 3, ACT_DIFFBUDREC = 4 WHERE ACT_ID = 1") });
    entry.comptes = { { QStringLiteral("A1"), 11, 0, false } };
    ASSERT_EQ(save([&](db::Save& s) {
        budget::storeForecast(s, *module, entry, false, QDate(2026, 5, 15), 7.14, 214.2);
    }),
        forms::SaveOutcome::Saved);
    const QString act = QStringLiteral("SELECT %1 FROM ACTIVITE WHERE ACT_ID = 1");
    EXPECT_EQ(value(act.arg("ACT_BUDNOUJOUR")), 7.14);
    EXPECT_EQ(value(act.arg("ACT_CREDITBUDNET")), 214.2);
    EXPECT_EQ(value(act.arg("ACT_RECETTENET")), 3.0);
    EXPECT_EQ(value(act.arg("ACT_DIFFBUDREC")), 4.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_MBAR FROM BUDGET WHERE BUD_NUM = 0")), 80.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_MNVF FROM BUDGET WHERE BUD_NUM = 0")), 60.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_CUCFAJOUT FROM BUDGET WHERE BUD_NUM = 0")), -8.0);
    // The forecast gives its account no realised amount: the column is NULL, not 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CPT_RECETTE FROM COMPTE")).isNull(), true);

    // A1 already has its forecast of 11 and is passed with it again. B2 is new and carries 0 as
    // its second amount, which must end as NULL in CPT_BUDGET.
    entry.comptes
        = { { QStringLiteral("A1"), 12, 11, true }, { QStringLiteral("B2"), 13, 0, false } };
    ASSERT_EQ(
        save([&](db::Save& s) { budget::storeRealised(s, *module, entry, false, 4200, -150.5); }),
        forms::SaveOutcome::Saved);
    EXPECT_EQ(value(act.arg("ACT_BUDNOUJOUR")), 7.14);
    EXPECT_EQ(value(act.arg("ACT_RECETTENET")), 4200.0);
    EXPECT_EQ(value(act.arg("ACT_DIFFBUDREC")), -150.5);
    // Row 9 holds the nets in the gross columns, and the rest as row 0.
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE WHERE RCP_NUMPER = 9")), 90.0);
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE WHERE RCP_NUMPER = 0")), 100.0);
    // The join yields a row only when both records exist and agree, so a count of 1 checks them
    // together.
    EXPECT_EQ(count(QStringLiteral("RECETTE r0 JOIN RECETTE r9 ON r0.RCP_NUMPER = 0 AND "
                                   "r9.RCP_NUMPER = 9 WHERE r0.RCP_MNAR = r9.RCP_MTAR AND "
                                   "r0.RCP_CUCFAJOUT = r9.RCP_CUCFAJOUT AND r0.RCP_REPAS = "
                                   "r9.RCP_REPAS")),
        1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_RECETTE FROM COMPTE WHERE CPT_LIBELLE = 'A1'")), 12.0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_BUDGET FROM COMPTE WHERE CPT_LIBELLE = 'A1'")), 11.0);
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT CPT_BUDGET FROM COMPTE WHERE CPT_LIBELLE = 'B2'")).isNull());

    // A forecast saved again keeps the realised amount of its accounts.
    entry.comptes = { { QStringLiteral("A1"), 20, 0, true } };
    ASSERT_EQ(save([&](db::Save& s) {
        // Row 0 is already in BUDGET, so this save has to update it; an insert would fail as in
        // the next test.
        budget::storeForecast(s, *module, entry, true, QDate(2026, 5, 16), 7.0, 0.0);
    }),
        forms::SaveOutcome::Saved);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_BUDGET FROM COMPTE WHERE CPT_LIBELLE = 'A1'")), 20.0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_RECETTE FROM COMPTE WHERE CPT_LIBELLE = 'A1'")), 12.0);
}

TEST_F(RevenueWritesTest, AFailureStoresNothingAndSaysWhich)
{
    // Takes BUD_NUM 0 beforehand, so that the forecast's insert collides with it.
    exec({ QStringLiteral("INSERT INTO BUDGET (BUD_NUM, BUD_DATE) VALUES (0, '2026-01-01')") });
    const struct {
        const char* what;
        std::function<void(db::Save&)> write;
        QString message;
    } cases[] = {
        { "forecast inserted twice",
            [&](db::Save& s) {
                budget::storeForecast(s, *module, entry, false, QDate(2026, 5, 15), 1, 1);
            },
            QStringLiteral("Problème de création dans la table BUDGET - enregistrement 1") },
        { "realised inserted twice",
            [&](db::Save& s) {
                budget::storeRealised(s, *module, entry, false, 1, 1);
                // Collides with the rows of the call above. RECETTE must then be empty, which
                // shows that the whole save is undone and not the second call alone.
                budget::storeRealised(s, *module, entry, false, 1, 1);
            },
            QStringLiteral("Problème de création dans la table RECETTE") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer is queued before the save runs, since a failing save shows its message in a
        // box.
        script.answer(QMessageBox::Ok);
        EXPECT_EQ(save(c.write), forms::SaveOutcome::Failed);
        EXPECT_EQ(script.texts().last(), c.message);
        EXPECT_EQ(count(QStringLiteral("RECETTE")), 0);
        // The row inserted at the start still has no amount, so the refused forecast did not
        // overwrite it.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT BUD_MBIIE FROM BUDGET")).isNull());
    }
}

TEST_F(RevenueWritesTest, AnUpdateWithoutRowNineUpdatesRowZeroAlone)
{
    exec({ QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE) VALUES (0, 1)") });
    ASSERT_EQ(save([&](db::Save& s) { budget::storeRealised(s, *module, entry, true, 0, 0); }),
        forms::SaveOutcome::Saved);
    // A row 9 added by the update would make this 2.
    EXPECT_EQ(count(QStringLiteral("RECETTE")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE")), 100.0);
}

} // namespace
