// The minimum stocks: typed for all articles or one location, kept across the views, saved
// together by OK.
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

#include "platform/forms/Messages.h"
#include "purchasing/movements/InventoryMenu.h"
#include "purchasing/movements/TfmStocksMinimums.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;
using stock::TfmStocksMinimums;

namespace
{

// Each test starts from two articles in different locations with different stored minimums: B01 in
// location 1 at 2, A01 in location 2 at 0. A value left in the database after a refused or
// cancelled edit can so be told from a typed one.
class MinimumStocksTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // The unit and the locations go in before the articles that carry their ids.
        exec({
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (1, 'Réserve')"),
            QStringLiteral(
                "INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (2, 'Chambre froide')"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
                "ART_STOCKQTE, ART_STOCKMINI) VALUES (1, 'B01', 'Pommes', 1, 1, 1, 4, 2)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
                "ART_STOCKQTE, ART_STOCKMINI) VALUES (2, 'A01', 'Lait', 1, 1, 2, 12, 0)"),
        });
    }
    // The row of the article `code` in the grid.
    static int rowOf(TfmStocksMinimums& f, const char* code)
    {
        // Looked up by the text of column 0, because an article's row number changes with the view
        // and the sort.
        for (int r = 0; r < f.tsDBgrdInventaire->rowCount(); ++r)
            if (f.tsDBgrdInventaire->item(r, 0)->text() == QLatin1String(code))
                return r;
        // The item lookup in typeMinimum finds no cell for -1, so callers name only articles that
        // the current view shows.
        return -1;
    }
    static void typeMinimum(TfmStocksMinimums& f, const char* code, const char* value)
    {
        // Setting the text of column 3 raises the grid's change signal at once, so the form's
        // conversion or refusal has already run when this returns.
        f.tsDBgrdInventaire->item(rowOf(f, code), 3)->setText(QString::fromLatin1(value));
    }
    double minimum(int artId)
    {
        // Reads the table and not the grid, which lets a test tell a saved minimum from one only
        // typed.
        return scalar(
            QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE WHERE ART_ID = %1").arg(artId))
            .toDouble();
    }
};

TEST_F(MinimumStocksTest, ValuesTypedInEveryViewAreSavedTogetherByOK)
{
    TfmStocksMinimums f(state, *dm);
    // The result is mrOk before any button is used: the form opened properly. ASSERT stops here
    // otherwise, since the next lines read grid cells.
    ASSERT_EQ(f.modalResult(), forms::mrOk);
    EXPECT_EQ(f.tsDBgrdInventaire->item(0, 0)->text(), QStringLiteral("A01"));
    EXPECT_EQ(f.tsDBgrdInventaire->item(1, 3)->text(), QStringLiteral("2,00"));
    typeMinimum(f, "B01", "999999,99");
    // A location, then all articles again: the value typed stays.
    f.rdbLocalisation->click();
    // Rows of this list are not location ids: Chambre froide has id 2 but stands first.
    f.dbgrdLocalisation->setCurrentRow(0); // Chambre froide
    f.dbgrdLocalisationClick();
    EXPECT_EQ(f.tsDBgrdInventaire->rowCount(), 1);
    typeMinimum(f, "A01", "");
    EXPECT_EQ(f.tsDBgrdInventaire->item(0, 3)->text(), QStringLiteral("0,00"));
    f.rdbGlobale->click();
    // The row is searched again because the return to all articles brings back a second row.
    EXPECT_EQ(f.tsDBgrdInventaire->item(rowOf(f, "B01"), 3)->text(), QStringLiteral("999999,99"));
    // Nothing is written before OK.
    EXPECT_EQ(minimum(1), 2);
    f.btnOKClick();
    EXPECT_EQ(minimum(1), 999999.99);
    EXPECT_EQ(minimum(2), 0);
}

TEST_F(MinimumStocksTest, AValueTooLargeIsRefusedAndAnnulerKeepsEverything)
{
    TfmStocksMinimums f(state, *dm);
    // The script must exist before the value is typed: the message opens inside typeMinimum, not
    // at OK.
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    typeMinimum(f, "B01", "1000000");
    EXPECT_EQ(script.texts(), QStringList { msg("G_010") });
    // 7,5 is an acceptable value, so the 0 read below shows that Annuler drops valid entries too.
    typeMinimum(f, "A01", "7,5");
    f.btnAnnulerClick();
    EXPECT_EQ(minimum(1), 2);
    EXPECT_EQ(minimum(2), 0);
}

TEST_F(MinimumStocksTest, TheTitlesSortByCodeOrLabel)
{
    TfmStocksMinimums f(state, *dm);
    f.tsDBgrdInventaireHeadingClick(1);
    // FTri is the clicked column plus one: column 1 gives 2, column 0 gives 1.
    EXPECT_EQ(f.FTri, 2);
    EXPECT_EQ(f.tsDBgrdInventaire->item(0, 1)->text(), QStringLiteral("Lait"));
    f.tsDBgrdInventaireHeadingClick(0);
    EXPECT_EQ(f.FTri, 1);
    EXPECT_EQ(f.tsDBgrdInventaire->item(0, 0)->text(), QStringLiteral("A01"));
}

TEST_F(MinimumStocksTest, AFailedSaveKeepsEveryValue)
{
    // Makes the updates of ARTICLE fail, so the save begun by btnOKClick cannot succeed.
    refuse(QStringLiteral("ARTICLE"), QStringLiteral("UPDATE"));
    TfmStocksMinimums f(state, *dm);
    typeMinimum(f, "A01", "3");
    typeMinimum(f, "B01", "4");
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    f.btnOKClick();
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(minimum(1), 2);
    EXPECT_EQ(minimum(2), 0);
}

TEST_F(MinimumStocksTest, TheMenuItemSetsTheModeAndOpensTheForm)
{
    stock::registerInventoryMenuHandlers();
    forms::ModalScript script;
    // The callback is queued now and runs while the menu item holds its modal dialog open; its
    // click on btnAnnuler lets runMenuItem return.
    script.dialog(QStringLiteral("fmStocksMinimums"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Saisie des stocks minimums des articles"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    runMenuItem(QStringLiteral("mitGSStocksMinimums"));
    // Without this check, a dialog that never opened would skip the title check in the callback
    // unnoticed.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(state.FModeInventaire, QChar(u'N'));
}

} // namespace
