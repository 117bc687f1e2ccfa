/*
 * Runs the activity list with its opening and closing dialogs against a test database, and checks
 * the stored rows, the working state and the messages. A `ModalScript` holds the steps: the first
 * `dialog` step drives the list, and the click it makes on a button opens the second dialog, which
 * the next step handles before that click returns. `answer` prepares the reply to a message box,
 * and `texts` gives the messages in the order shown. Steps and answers must therefore be set
 * before `runList`.
 */
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DBEdit.h"
#include "platform/forms/DBGrid.h"
#include "stockcore/activities/TfmActivites.h"
#include "stockcore/activities/TfmClotureactivite.h"
#include "stockcore/activities/TfmOuvertureActivite.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// The tests count on the starting data of `ParametersTest`: activity 1 (GESTION ALIMENTAIRE),
// activity 2 (CENTRE DE LOISIRS) and 11 headcount rows, all of activity 1.
class ActivitiesTest : public ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        // Set after the base set-up so that it replaces the date given there. It reads day first,
        // 1 March 2026, so the day before falls in another month.
        state.FDateTravail = QStringLiteral("01/03/2026");
    }
    // Selects the activity of that label in the list, as a click on its line does.
    static void select(QDialog& list, const char* label)
    {
        auto* grid = child<forms::DBGrid>(list, "RxdbgrdActivites");
        db::DataSet* ds = grid->dataSet();
        // `valueAt` reads a row without moving the current one; it is `setCurrentIndex` that moves
        // the dataset. The check at the end fails when no line has the label or the dataset did
        // not follow the grid.
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->valueAt(r, QStringLiteral("ACT_LIBELLE")).toString() == QLatin1String(label))
                grid->setCurrentIndex(grid->model()->index(r, 0));
        EXPECT_EQ(ds->value(QStringLiteral("ACT_LIBELLE")).toString(), QString::fromLatin1(label));
    }
    static void typeLabel(QDialog& d, const QString& text)
    {
        auto* edit = child<forms::DBEdit>(d, "dbedtActivite");
        // The typed text replaces the whole label, so a second call in the same dialog does not
        // add to the first.
        edit->selectAll();
        typeText(edit, text);
    }
    int runList()
    {
        // `refresh` is the callback whose calls the tests count in `refreshed`.
        stock::TfmActivites list(state, *dm, refresh);
        return forms::showIfReady(list);
    }
    static void fermer(QDialog& d) { child<QPushButton>(d, "btnFermer")->click(); }
};

TEST_F(ActivitiesTest, OpeningSavesTheActivityWithAHeadcountRowPerCategory)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmActivites"), [](QDialog& d) {
        auto* grid = child<forms::DBGrid>(d, "RxdbgrdActivites");
        EXPECT_EQ(grid->dataSet()->recordCount(), 2);
        child<QPushButton>(d, "btnAjouter")->click();
        // The opening dialog has already been run and closed by the click above, so the list has
        // been read again and stands on the new activity.
        EXPECT_EQ(grid->dataSet()->recordCount(), 3);
        EXPECT_EQ(grid->dataSet()->value(QStringLiteral("ACT_LIBELLE")).toString(),
            QStringLiteral("SKI"));
        fermer(d);
    });
    script.dialog(QStringLiteral("fmOuvertureActivite"), [](QDialog& d) {
        // Typed in small letters, expected in capitals in the list and in the database.
        typeLabel(d, QStringLiteral("ski"));
        child<QPushButton>(d, "btnOK")->click();
    });
    EXPECT_EQ(runList(), forms::mrCancel);
    EXPECT_TRUE(script.boxes().empty());

    const QString where = QStringLiteral("ACTIVITE WHERE ACT_LIBELLE = 'SKI'");
    ASSERT_EQ(count(where), 1);
    // Activities 1 and 2 exist already, so the database draws 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ") + where).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_MOIS FROM ") + where).toInt(), 3);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ACT_DATEPURGE FROM ") + where).toDate(), QDate(2026, 3, 1));
    // One day before 1 March 2026, not a leap year. The column name is printed when a check fails.
    for (const char* column : { "ACT_DATEEDENTREE", "ACT_DATEEDSORTIE", "ACT_DATEEDAJUSTEMENT" })
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM ").arg(QString::fromLatin1(column)) + where)
                      .toDate(),
            QDate(2026, 2, 28))
            << column;
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT ACT_SORTIEALIM + ACT_SORTIEAUTRE FROM ") + where).toDouble(),
        0.0);
    // The first count wants one dated row with empty counts for every category; the second,
    // without those conditions, shows that activity 3 has no other row.
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE ACT_ID = 3 AND EFF_TYPE = 'T' AND EFF_DATE = "
                                   "'2026-03-01' AND EFF_NBTMIDI IS NULL AND EFF_NBTSOIR IS NULL")),
        count(QStringLiteral("CATEGORIE")));
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE ACT_ID = 3")), 11);
}

TEST_F(ActivitiesTest, AnEmptyOrExistingLabelIsRefusedAndAnnulerLeavesNothing)
{
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QPushButton>(d, "btnAjouter")->click();
        // Annuler has dropped the row that btnAjouter appended, so the list is back to two.
        EXPECT_EQ(child<forms::DBGrid>(d, "RxdbgrdActivites")->dataSet()->recordCount(), 2);
        fermer(d);
    });
    script.dialog([](QDialog& d) {
        // Nothing has been typed yet, so the first OK meets the empty label (ACT_001). The second
        // meets the label of activity 2 (ACT_002), found although typed in small letters. The
        // dialog stays open both times.
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_TRUE(d.isVisible());
        typeLabel(d, QStringLiteral("centre de loisirs"));
        EXPECT_EQ(
            child<forms::DBEdit>(d, "dbedtActivite")->text(), QStringLiteral("CENTRE DE LOISIRS"));
        child<QPushButton>(d, "btnOK")->click();
        EXPECT_TRUE(d.isVisible());
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    runList();
    EXPECT_EQ(script.texts(), (QStringList { msg("ACT_001"), msg("ACT_002") }));
    EXPECT_EQ(count(QStringLiteral("ACTIVITE")), 2);
    // The 11 rows of the starting data: neither refusal wrote a headcount.
    EXPECT_EQ(count(QStringLiteral("EFFECTIF")), 11);
}

TEST_F(ActivitiesTest, AnActivityWhoseHeadcountsCannotBeWrittenIsNotSavedEither)
{
    // The activity row is written before its headcounts, so making the second write fail shows
    // that the first one is undone with it.
    refuse(QStringLiteral("EFFECTIF"), QStringLiteral("INSERT"));
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        child<QPushButton>(d, "btnAjouter")->click();
        EXPECT_EQ(child<forms::DBGrid>(d, "RxdbgrdActivites")->dataSet()->recordCount(), 2);
        fermer(d);
    });
    script.dialog([](QDialog& d) {
        typeLabel(d, QStringLiteral("SKI"));
        child<QPushButton>(d, "btnOK")->click();
        // A failed save closes the dialog, unlike a refused label, so this step needs no click on
        // btnAnnuler.
        EXPECT_FALSE(d.isVisible());
    });
    script.answer(QMessageBox::Ok);
    runList();
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(count(QStringLiteral("ACTIVITE")), 2);
}

TEST_F(ActivitiesTest, TheFoodActivityAndActivitiesWithMovementsAreNotClosed)
{
    // Activity 2 gets a row in MOUVEMENT only and activity 3 a row in HISTORIQUE only, so each of
    // the two checks is met alone.
    exec({ QStringLiteral("INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE) VALUES (3, 'SEJOUR')"),
        QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'LITRE')"),
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) VALUES "
                       "('LAI01', 'LAIT', 1, 1)"),
        QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                       "MVT_QUANTITE, MVT_TVA) VALUES ('2025-10-02', 1, 2, 'S', 1, 5.5)"),
        QStringLiteral("INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, HIS_ARTCODE, "
                       "ACT_ID, HIS_TYPE, HIS_QUANTITE, HIS_TVA) VALUES ('2024-06-02', 1, 2024, "
                       "'LAI01', 3, 'S', 8, 5.5)") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        // The order of the labels gives the order of the messages: ACT_004 for the food activity,
        // ACT_003 for current movements, ACT_005 for movements in the history. No step is set for
        // the closing dialog, since none of the three clicks may open it.
        for (const char* label : { "GESTION ALIMENTAIRE", "CENTRE DE LOISIRS", "SEJOUR" }) {
            select(d, label);
            child<QPushButton>(d, "btnSupprimer")->click();
        }
        fermer(d);
    });
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    runList();
    EXPECT_EQ(script.texts(), (QStringList { msg("ACT_004"), msg("ACT_003"), msg("ACT_005") }));
    EXPECT_EQ(count(QStringLiteral("ACTIVITE")), 3);
}

TEST_F(ActivitiesTest, ClosingTheCurrentActivityTakesTheRunBackToTheFoodActivity)
{
    // The run and the establishment are both put in activity 2, because closing it has to change
    // the two separately: the working state in memory and ETABLISSEMENT in the database.
    state.FActivite = 2;
    state.FLibelleActivite = QStringLiteral("CENTRE DE LOISIRS");
    // Activity 2 gets a theoretical row, a daily row with a real count of 0, which does not
    // prevent the closing, and a working-day row. The JOURSREELS row of activity 1 is there to be
    // kept.
    exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 2"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 2, 2)"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, EFF_NBRMIDI) "
                       "VALUES ('J', 2, 2, '2026-02-02', 0)"),
        QStringLiteral("INSERT INTO JOURSREELS VALUES (2, 1, 1, 12)"),
        QStringLiteral("INSERT INTO JOURSREELS VALUES (1, 1, 1, 18)") });
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        select(d, "CENTRE DE LOISIRS");
        child<QPushButton>(d, "btnSupprimer")->click();
        EXPECT_EQ(child<forms::DBGrid>(d, "RxdbgrdActivites")->dataSet()->recordCount(), 1);
        fermer(d);
    });
    script.dialog(QStringLiteral("fmClotureactivite"), [](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "dbtxtActivite")->text(), QStringLiteral("CENTRE DE LOISIRS"));
        child<QPushButton>(d, "btnOK")->click();
    });
    runList();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(count(QStringLiteral("ACTIVITE WHERE ACT_ID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE ACT_ID = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 2")), 0);
    // Rows of the food activity must survive: its one working-day row and its 11 headcounts.
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE ACT_ID = 1")), 11);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);
    EXPECT_EQ(state.FActivite, 1);
    EXPECT_EQ(state.FLibelleActivite, QStringLiteral("GESTION ALIMENTAIRE"));
    // The main window is refreshed once, by the callback handed to the list.
    EXPECT_EQ(refreshed, 1);
}

// Here the run stays in activity 1, so closing activity 2 must neither move ETABLISSEMENT or the
// working state nor call the refresh.
TEST_F(ActivitiesTest, ClosingAnotherActivityLeavesTheCurrentOneAlone)
{
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        select(d, "CENTRE DE LOISIRS");
        child<QPushButton>(d, "btnSupprimer")->click();
        fermer(d);
    });
    script.dialog([](QDialog& d) { child<QPushButton>(d, "btnOK")->click(); });
    runList();
    EXPECT_EQ(count(QStringLiteral("ACTIVITE")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);
    EXPECT_EQ(state.FActivite, 1);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(ActivitiesTest, AClosingThatFailsLeavesTheActivityAndItsRowsInPlace)
{
    state.FActivite = 2;
    exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ACT_ID = 2"),
        QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID) VALUES ('T', 2, 2)"),
        QStringLiteral("INSERT INTO JOURSREELS VALUES (2, 1, 1, 12)") });
    // Only the deletion of the activity itself is refused; its headcount and working-day rows
    // could be deleted, and must still be there afterwards because all goes in one save.
    refuse(QStringLiteral("ACTIVITE"), QStringLiteral("DELETE"));
    forms::ModalScript script;
    script.dialog([](QDialog& d) {
        select(d, "CENTRE DE LOISIRS");
        child<QPushButton>(d, "btnSupprimer")->click();
        fermer(d);
    });
    script.dialog([](QDialog& d) {
        child<QPushButton>(d, "btnOK")->click();
        // A failed closing leaves its dialog open, unlike a failed opening, so the step has to
        // leave by btnAnnuler.
        EXPECT_TRUE(d.isVisible());
        child<QPushButton>(d, "btnAnnuler")->click();
    });
    script.answer(QMessageBox::Ok);
    runList();
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(count(QStringLiteral("ACTIVITE WHERE ACT_ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE ACT_ID = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 2")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 2);
    // The working state must not move ahead of the database: it still names activity 2, as
    // ETABLISSEMENT does.
    EXPECT_EQ(state.FActivite, 2);
}

} // namespace
