/*
 * Tests two dialogs on the meal categories: the one that ticks, creates and deletes them, and the
 * one that takes the theoretical counts of those at the flat rate. Each test prepares rows in SQL,
 * sets the steps of a `ModalScript`, runs the dialog and compares messages and stored rows. Steps
 * and answers are set before the dialog runs, because it is modal and returns only once closed.
 * Changes made in a dialog are checked in the database after OK or Annuler, since both outcomes
 * matter.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "platform/forms/EditGrid.h"
#include "stockcore/activities/TfmCategories.h"
#include "stockcore/activities/TfmEffectifs.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// The starting data has 11 categories, none at the flat rate, 11 headcount rows and two
// activities. The working date is 15 May 2026.
class CategoriesTest : public ParametersTest
{
protected:
    int run()
    {
        stock::TfmCategories dialog(state, *dm);
        return forms::showIfReady(dialog);
    }
    // `i` is the place in the list, not the category code, and the places do not follow the
    // numbers: 0 is category 2, 1 is category 21, 7 is category 3 and 10 is category 8.
    static QListWidgetItem* item(QDialog& d, int i)
    {
        return child<QListWidget>(d, "chklstListeEleves")->item(i);
    }
    static void ok(QDialog& d) { child<QPushButton>(d, "btnOK")->click(); }
};

TEST_F(CategoriesTest, TheFlatRatePupilCategoriesAreTickedAndOkSavesTheList)
{
    exec({ QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE IN (2, 3)") });
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmCategories"), [](QDialog& d) {
        QStringList ticked;
        for (int i = 0; i < 11; ++i)
            if (item(d, i)->checkState() == Qt::Checked)
                ticked << item(d, i)->text();
        // The spaces belong to the expected text: a one-digit code has three before it, a
        // two-digit code one.
        EXPECT_EQ(ticked,
            (QStringList { QStringLiteral("Catégorie   2 : DEMI-PENSION"),
                QStringLiteral("Catégorie   3 : INTERNE") }));
        EXPECT_EQ(item(d, 1)->text(), QStringLiteral("Catégorie 21 : DEMI-PENSION 1J "));
        // One category leaves the flat rate and one joins it, so the total stays at 2 and only the
        // checks on codes 8 and 2 below show that the right ones changed.
        item(d, 0)->setCheckState(Qt::Unchecked);
        item(d, 10)->setCheckState(Qt::Checked);
        ok(d);
    });
    EXPECT_EQ(run(), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_REGIME = 'F'")), 2);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CAT_REGIME FROM CATEGORIE WHERE CAT_CODE = 8")).toString(),
        QStringLiteral("F"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CAT_REGIME FROM CATEGORIE WHERE CAT_CODE = 2")).toString(),
        QStringLiteral("T"));
}

TEST_F(CategoriesTest, ACategoryWithRealMealsStaysAtTheFlatRate)
{
    // What decides is a real count above 0, not the presence of a daily row: category 2 has 1 meal
    // at midday and is in use, category 3 has a daily row of 0 and 0 and is free.
    exec({ QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE IN (2, 3)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
                       "EFF_NBRSOIR) VALUES ('J', 2, 1, '2026-03-02', 1, 0)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI, "
                       "EFF_NBRSOIR) VALUES ('J', 3, 1, '2026-03-02', 0, 0)") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        item(d, 0)->setCheckState(Qt::Unchecked); // DEMI-PENSION: in use
        // The tick is put back at once, with the message CAT_006, before any OK.
        EXPECT_EQ(item(d, 0)->checkState(), Qt::Checked);
        item(d, 7)->setCheckState(Qt::Unchecked); // INTERNE: real counts of 0 only
        EXPECT_EQ(item(d, 7)->checkState(), Qt::Unchecked);
        // With everything ticked, btnAucun would also untick category 2, which is in use. It is
        // refused as a whole (CAT_007): even the categories without meals stay ticked.
        child<QPushButton>(d, "btnTous")->click();
        child<QPushButton>(d, "btnAucun")->click();
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(item(d, i)->checkState(), Qt::Checked) << i;
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    EXPECT_EQ(run(), forms::mrCancel);
    EXPECT_EQ(script.texts(), (QStringList { msg("CAT_006"), msg("CAT_007") }));
    // Annuler keeps categories 2 and 3 as they were, although 3 was unticked and all the others
    // ticked on the way.
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_REGIME = 'F'")), 2);
}

TEST_F(CategoriesTest, ANewFreeCategoryTakesTheNextCodeWithAHeadcountRowPerActivity)
{
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        // The tab is brought to the front first, so that its button and grid are used as a user
        // would.
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtLibres"));
        child<QPushButton>(d, "btnAjouter")->click();
        auto* grid = child<forms::EditGrid>(d, "tsdbgrdLibres");
        ASSERT_EQ(grid->rowCount(), 1);
        // The arguments are the column, then the row, both counted from 1. The text is typed in
        // small letters and expected in capitals.
        typeInCell(grid, 1, 1, QStringLiteral("cafeteria"));
        ok(d);
    });
    EXPECT_EQ(run(), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());
    const QString where = QStringLiteral("CATEGORIE WHERE CAT_CODE = 27");
    ASSERT_EQ(count(where), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAT_LIBELLE FROM ") + where).toString(),
        QStringLiteral("CAFETERIA"));
    // Joins three columns to check them at once: type 2, regime T and N for CAT_ONILAIT give 2TN.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAT_TYPE || CAT_REGIME || CAT_ONILAIT FROM ") + where)
                  .toString(),
        QStringLiteral("2TN"));
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 27 AND EFF_TYPE = 'T' AND EFF_DATE = "
                                   "'2026-05-15' AND EFF_NBTMIDI IS NULL")),
        2); // the food activity and the outside one
}

TEST_F(CategoriesTest, LabelsAreTypedInCapitalsWithoutAccentedSmallLetters)
{
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtEnsSup"));
        child<QPushButton>(d, "btnAjouterSup")->click();
        auto* grid = child<forms::EditGrid>(d, "tsdbgrdsup");
        // The accented letters are refused and the others turned into capitals: of `été` only the
        // T is left, hence BTS T.
        typeInCell(grid, 1, 1, QStringLiteral("bts été"));
        EXPECT_EQ(grid->dataModel()->index(0, 0).data().toString(), QStringLiteral("BTS T"));
        // Typing in the cell again replaces its content, so BTS alone is saved.
        typeInCell(grid, 1, 1, QStringLiteral("bts"));
        ok(d);
    });
    run();
    // Type 4, regime T, N and the label BTS, joined. A category created on this tab gets type 4,
    // where one from the free tab gets type 2.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CAT_TYPE || CAT_REGIME || CAT_ONILAIT || CAT_LIBELLE FROM "
                              "CATEGORIE WHERE CAT_CODE = 27"))
            .toString(),
        QStringLiteral("4TNBTS"));
}

TEST_F(CategoriesTest, ADuplicateOrEmptyLabelIsRefusedAndNothingIsSaved)
{
    // The existing BTS has type 4 while the new row is typed on the free tab, so the test shows
    // that labels are compared across types.
    exec({ QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, "
                          "CAT_ONILAIT) VALUES (27, '4', 'BTS', 'T', 'N')") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtLibres"));
        child<QPushButton>(d, "btnAjouter")->click();
        ok(d); // an empty label
        EXPECT_TRUE(d.isVisible());
        typeInCell(child<forms::EditGrid>(d, "tsdbgrdLibres"), 1, 1, QStringLiteral("BTS"));
        ok(d); // the label of a higher-studies category
        EXPECT_TRUE(d.isVisible());
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    // One answer for each refusal: CAT_001 for the empty label, then CAT_002 for the one already
    // taken.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    EXPECT_EQ(run(), forms::mrCancel);
    EXPECT_EQ(script.texts(), (QStringList { msg("CAT_001"), msg("CAT_002") }));
    // The 11 categories of the starting data and the BTS inserted above; 28 is the code the new
    // one would have taken.
    EXPECT_EQ(count(QStringLiteral("CATEGORIE")), 12);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 28")), 0);
}

TEST_F(CategoriesTest, ADeletedCategoryGoesWithItsHeadcountsUnlessItIsInUse)
{
    // Category 27 has a daily row with 5 real meals. Category 28 has two theoretical rows and a
    // daily row of 0, none of which counts as use, so all three must go with it.
    exec({ QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, "
                          "CAT_ONILAIT) VALUES (27, '2', 'PERSONNEL', 'T', 'N')"),
        QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, "
                       "CAT_ONILAIT) VALUES (28, '2', 'STAGIAIRES', 'T', 'O')"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                       "VALUES ('J', 27, 1, '2026-03-02', 5)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 28, 1)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 28, 2)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                       "VALUES ('J', 28, 1, '2026-03-02', 0)") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtLibres"));
        auto* grid = child<forms::EditGrid>(d, "tsdbgrdLibres");
        ASSERT_EQ(grid->rowCount(), 2); // PERSONNEL, STAGIAIRES
        grid->setCurrentCell(1, 1);
        // The refusal (CAT_005) comes with the click, not with OK, and the row stays in the grid.
        child<QPushButton>(d, "btnSupprimer")->click();
        EXPECT_EQ(grid->rowCount(), 2);
        // Row 2 is STAGIAIRES, category 28. It leaves the grid at once; its deletion from the
        // database is checked after OK.
        grid->setCurrentCell(1, 2);
        child<QPushButton>(d, "btnSupprimer")->click();
        EXPECT_EQ(grid->rowCount(), 1);
        ok(d);
    });
    script.answer(QMessageBox::Ok);
    EXPECT_EQ(run(), forms::mrOk);
    EXPECT_EQ(script.texts(), QStringList { msg("CAT_005") });
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_CODE = 28")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 28")), 0);
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_CODE = 27")), 1);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 27")), 1);
}

// The code of a new category is not final until the save: the row is added while 27 is free, 27 is
// taken before OK, and the row must end up with 28 without any message.
TEST_F(CategoriesTest, ACodeTakenMeanwhileByAnotherWorkstationGivesTheNextOne)
{
    forms::ModalScript script;
    script.dialog([this](QDialog& d) {
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtLibres"));
        child<QPushButton>(d, "btnAjouter")->click();
        typeInCell(child<forms::EditGrid>(d, "tsdbgrdLibres"), 1, 1, QStringLiteral("COMMENSAUX"));
        // Another workstation saves its own new category first.
        exec({ QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, "
                              "CAT_REGIME, CAT_ONILAIT) VALUES (27, '2', 'HOTES', 'T', 'N')"),
            QStringLiteral(
                "INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 27, 1)") });
        ok(d);
    });
    EXPECT_EQ(run(), forms::mrOk);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CAT_LIBELLE FROM CATEGORIE WHERE CAT_CODE = 27")).toString(),
        QStringLiteral("HOTES"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CAT_LIBELLE FROM CATEGORIE WHERE CAT_CODE = 28")).toString(),
        QStringLiteral("COMMENSAUX"));
    // The headcount rows must carry the final code: two for 28, one per activity, and still only
    // the other workstation's own row for 27.
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 28 AND EFF_TYPE = 'T'")), 2);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 27")), 1);
}

TEST_F(CategoriesTest, AnnulerForgetsTheCategoriesCreated)
{
    // Two kinds of pending change are given up together: a category typed in the grid and a tick
    // in the pupil list.
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QTabWidget>(d, "pcCategories")->setCurrentWidget(child<QWidget>(d, "tshtLibres"));
        child<QPushButton>(d, "btnAjouter")->click();
        typeInCell(child<forms::EditGrid>(d, "tsdbgrdLibres"), 1, 1, QStringLiteral("HOTES"));
        item(d, 0)->setCheckState(Qt::Checked);
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    EXPECT_EQ(run(), forms::mrCancel);
    EXPECT_EQ(count(QStringLiteral("CATEGORIE")), 11);
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_REGIME = 'F'")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF")), 11);
}

// Tests `TfmEffectifs` on four flat-rate categories that cover the cases of the query: counts
// filled in (2), a row with empty counts (3) and no theoretical row at all (27 and 28).
class HeadcountsTest : public ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        exec({ QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'F' WHERE CAT_CODE IN (2, 3)"),
            QStringLiteral("UPDATE EFFECTIF SET EFF_NBTMIDI = 100, EFF_NBTSOIR = 40 WHERE "
                           "CAT_CODE = 2"),
            // Free categories at the flat rate without a theoretical row.
            QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, "
                           "CAT_ONILAIT) VALUES (27, '2', 'PERSONNEL', 'F', 'N')"),
            QStringLiteral("INSERT INTO CATEGORIE (CAT_CODE, CAT_TYPE, CAT_LIBELLE, CAT_REGIME, "
                           "CAT_ONILAIT) VALUES (28, '2', 'HOTES', 'F', 'N')") });
    }
    // The grid's row of a category.
    static int rowOf(forms::EditGrid* grid, int code)
    {
        // Grid rows are counted from 1 and model rows from 0, hence `r - 1`; the code is in the
        // first column. When the code is missing the test is marked as failed, and 1 is returned
        // only so that the caller can go on.
        for (int r = 1; r <= grid->rowCount(); ++r)
            if (grid->dataModel()->index(r - 1, 0).data().toString() == QString::number(code))
                return r;
        ADD_FAILURE() << "no row for " << code;
        return 1;
    }
    // An empty count is shown as -1, which keeps it apart from a stored 0: 100 at midday with no
    // evening count would give 100/-1.
    QString counts(int code)
    {
        return scalar(QStringLiteral("SELECT COALESCE(EFF_NBTMIDI, -1) || '/' || "
                                     "COALESCE(EFF_NBTSOIR, -1) FROM EFFECTIF WHERE EFF_TYPE = "
                                     "'T' AND ACT_ID = 1 AND CAT_CODE = %1")
                          .arg(code))
            .toString();
    }
};

TEST_F(HeadcountsTest, TheFlatRateCountsAreSavedTogetherAndAChangeIsPointedOut)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmEffectifs"), [](QDialog& d) {
        auto* grid = child<forms::EditGrid>(d, "tsdbgrdLibres");
        ASSERT_EQ(grid->rowCount(), 4); // the flat-rate categories only
        // Column 3 is midday and column 4 evening. The letter is refused by the column's key rule,
        // so 12a0 gives 120.
        typeInCell(grid, 3, rowOf(grid, 2), QStringLiteral("12a0"));
        typeInCell(grid, 3, rowOf(grid, 27), QStringLiteral("8"));
        child<QPushButton>(d, "btnOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmEffectifs dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrOk);
    EXPECT_EQ(script.texts(), QStringList { msg("CAT_004") });
    EXPECT_EQ(counts(2), QStringLiteral("120/40"));
    // Saving fills in the empty counts of an existing row with 0, so category 3, left alone, goes
    // from empty to 0/0. Category 27, given 8 at midday only, gets a new row with 0 in the
    // evening.
    EXPECT_EQ(counts(3), QStringLiteral("0/0"));
    EXPECT_EQ(counts(27), QStringLiteral("8/0"));
    // Category 28 had no row and was given no count, so none is created for it.
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 28")), 0);
    // The new row is dated with the working date.
    EXPECT_EQ(scalar(QStringLiteral("SELECT EFF_DATE FROM EFFECTIF WHERE EFF_TYPE = 'T' AND "
                                    "ACT_ID = 1 AND CAT_CODE = 27"))
                  .toDate(),
        QDate(2026, 5, 15));
}

TEST_F(HeadcountsTest, UnchangedCountsAreSavedWithoutAWord)
{
    forms::ModalScript script;
    // No answer is prepared, as no box is expected: the empty counts of category 3 are stored as 0
    // but do not count as a change.
    script.dialog([](QDialog& d) { child<QPushButton>(d, "btnOK")->click(); });
    stock::TfmEffectifs dialog(state, *dm);
    forms::showIfReady(dialog);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(counts(2), QStringLiteral("100/40"));
}

TEST_F(HeadcountsTest, ACountThatCannotBeWrittenLeavesEveryCountAsItWas)
{
    // Category 27 has no row and needs an INSERT, which is allowed; category 2 has one and needs
    // an UPDATE, which is refused. The insertion must be undone with the rest.
    refuse(QStringLiteral("EFFECTIF"), QStringLiteral("UPDATE"));
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        auto* grid = child<forms::EditGrid>(d, "tsdbgrdLibres");
        typeInCell(grid, 3, rowOf(grid, 27), QStringLiteral("8"));
        typeInCell(grid, 4, rowOf(grid, 2), QStringLiteral("45"));
        child<QPushButton>(d, "btnOK")->click();
    });
    script.answer(QMessageBox::Ok);
    stock::TfmEffectifs dialog(state, *dm);
    // The failed save closes the dialog itself, so the step has no click on btnAnnuler.
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(counts(2), QStringLiteral("100/40"));
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE CAT_CODE = 27")), 0);
}

TEST_F(HeadcountsTest, WithoutAFlatRateCategoryTheDialogDoesNotOpen)
{
    exec({ QStringLiteral("UPDATE CATEGORIE SET CAT_REGIME = 'T'") });
    forms::ModalScript script;
    // The message comes from `FormCreate`, which the constructor calls, so the answer must be
    // ready before the dialog is built. No dialog step is set, because `showIfReady` returns
    // mrAbort without showing it.
    script.answer(QMessageBox::Ok);
    stock::TfmEffectifs dialog(state, *dm);
    EXPECT_EQ(forms::showIfReady(dialog), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { msg("CAT_003") });
}

} // namespace
