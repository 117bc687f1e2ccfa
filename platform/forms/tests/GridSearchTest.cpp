/*
 * Checks a data grid and the incremental search pop-up that works on it. The fixture links a data
 * set of articles to a grid through a data source, then points the search at the grid and at the
 * label column. The grid and the data set share one current row, so a test can move either side,
 * or type in the pop-up, and read the outcome from the data set. Execute blocks while the pop-up
 * is open, which is why the typing is queued in a ModalScript beforehand. The last tests cover the
 * hot key and the position and width of the pop-up.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/forms/DBGrid.h"
#include "platform/forms/TDBGridSearch.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/forms/tests/StockFixture.h"

namespace
{

using db::Value;

class GridSearchTest : public StockFixture
{
protected:
    // The base set-up comes first because the transaction is built on its `stock`. Each later
    // object takes the one before it: transaction, data set, data source, grid. The rows are
    // ordered by ART_CODE, and the row numbers and "first row" expectations of the tests rest on
    // that order.
    void SetUp() override
    {
        StockFixture::SetUp();
        ibtArticles = std::make_unique<db::Transaction>(
            *stock, db::TransactionOptions {}, QStringLiteral("ibtArticles"));
        ibdsArticles = std::make_unique<db::DataSet>(*ibtArticles, QStringLiteral("ibdsArticles"));
        ibdsArticles->setSelectSql(QStringLiteral(
            "SELECT ART_ID, ART_CODE, ART_LIBELLE, ART_TYPE FROM ARTICLE ORDER BY ART_CODE"));
        dsArticles
            = std::make_unique<forms::DataSource>(ibdsArticles.get(), QStringLiteral("dsArticles"));
        grid = std::make_unique<forms::DBGrid>();
        grid->setObjectName(QStringLiteral("dbgrdArticles"));
        forms::GridColumn code { QStringLiteral("ART_CODE"), QStringLiteral("CODE ARTICLE"), 68 };
        forms::GridColumn label { QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"),
            250 };
        grid->setColumns({ code, label });
        grid->setDataSource(dsArticles.get());
        grid->resize(400, 200);
        grid->move(100, 100);
        grid->show();
        ibdsArticles->open();
        search.setDBGrid(grid.get());
        search.setCaseInsensitive(true);
        search.setDataField(QStringLiteral("ART_LIBELLE"));
    }
    void TearDown() override
    {
        // The grid goes while its data source, its data set and the search are still alive. The
        // search accepts that: it drops a grid that is destroyed before it.
        grid.reset();
        StockFixture::TearDown();
    }

    QString currentLabel() const
    {
        return ibdsArticles->value(QStringLiteral("ART_LIBELLE")).toString();
    }
    // Finds the input by its object name, so every typing test depends on the pop-up keeping a
    // line edit called "Edit".
    static QLineEdit* edit(QDialog& popup)
    {
        return popup.findChild<QLineEdit*>(QStringLiteral("Edit"));
    }

    std::unique_ptr<db::Transaction> ibtArticles;
    std::unique_ptr<db::DataSet> ibdsArticles;
    std::unique_ptr<forms::DataSource> dsArticles;
    std::unique_ptr<forms::DBGrid> grid;
    forms::TDBGridSearch search;
};

TEST_F(GridSearchTest, TheGridAndItsDataSetShareTheCurrentRow)
{
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // The link is checked both ways: moving the data set must move the grid, and then choosing a
    // cell must move the data set and select that cell's field.
    ibdsArticles->moveTo(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    grid->setCurrentIndex(grid->model()->index(1, 1)); // as a click does
    EXPECT_EQ(currentLabel(), QStringLiteral("CAFE MOULU"));
    EXPECT_EQ(grid->selectedField(), QStringLiteral("ART_LIBELLE"));
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("CODE ARTICLE"));
    EXPECT_EQ(grid->columnWidth(1), 250);
    // Starts at -1 because 0 is the expected column; a signal that never came would otherwise look
    // like a click on the first title.
    int titles = -1;
    QObject::connect(grid.get(), &forms::DBGrid::titleClicked, [&](int c) { titles = c; });
    Q_EMIT grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(titles, 0);
}

TEST_F(GridSearchTest, FittedColumnsShareTheWidthByTheirContents)
{
    grid->resize(700, 200);
    grid->fitColumns();
    const int code = grid->columnWidth(0);
    const int label = grid->columnWidth(1);
    // The two widths must add up to the viewport exactly, so no pixel may be lost to rounding when
    // the space is shared out.
    EXPECT_EQ(code + label, grid->viewport()->width());
    EXPECT_GT(label, code); // the labels are longer than the codes
    ibdsArticles->refresh(); // reading the rows again keeps the widths
    EXPECT_EQ(grid->columnWidth(0), code);
}

TEST_F(GridSearchTest, ACheckMarkColumnTicksTheRowsHoldingItsValue)
{
    forms::GridColumn mark { QStringLiteral("ART_TYPE"), QStringLiteral("X") };
    mark.checkMark = true;
    // setColumns replaces the whole list, so the first column is passed again to keep it. The mark
    // becomes column 1, the one read by `state` below.
    grid->setColumns({ grid->columns()[0], mark });
    ibdsArticles->moveTo(2);
    ibdsArticles->edit();
    ibdsArticles->setValue(QStringLiteral("ART_TYPE"), QStringLiteral("O"));
    ibdsArticles->post();
    // toInt() gives 0, the value of Qt::Unchecked, for a cell without any check state too. The
    // ticked row is therefore the one that proves the column shows marks.
    const auto state
        = [&](int row) { return grid->model()->index(row, 1).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(2), Qt::Checked);
    EXPECT_EQ(state(1), Qt::Unchecked);
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(GridSearchTest, TypingMovesToTheFirstRowBeginningWithTheTextAndEnterKeepsIt)
{
    // Starting on the last row makes each match a visible move.
    ibdsArticles->last();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fdbgridSearchdlg"), [&](QDialog& popup) {
        QTest::keyClicks(edit(popup), QStringLiteral("ca"));
        // The input turns what is typed into capitals, so "ca" is searched as "CA" and the next
        // key makes it "CAR".
        EXPECT_EQ(edit(popup)->text(), QStringLiteral("CA"));
        EXPECT_EQ(currentLabel(), QStringLiteral("CAFE MOULU"));
        QTest::keyClicks(edit(popup), QStringLiteral("r"));
        EXPECT_EQ(currentLabel(), QStringLiteral("Carottes")); // any case
        // Three presses remove the three letters of "CAR" and leave the input empty.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(edit(popup), Qt::Key_Backspace);
        EXPECT_EQ(currentLabel(), QStringLiteral("BEURRE DOUX")); // empty: the first row
        QTest::keyClicks(edit(popup), QStringLiteral("lai"));
        // The text is now "LAIX". A key without a match must not send the grid back to the first
        // or the starting row.
        QTest::keyClicks(edit(popup), QStringLiteral("x")); // no row: the row stays
        EXPECT_EQ(currentLabel(), QStringLiteral("LAIT ENTIER"));
        QTest::keyClick(edit(popup), Qt::Key_Return);
    });
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(currentLabel(), QStringLiteral("LAIT ENTIER"));
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

TEST_F(GridSearchTest, EscapeGoesBackToTheRowOfTheStart)
{
    ibdsArticles->last();
    forms::ModalScript script;
    script.dialog([&](QDialog& popup) {
        QTest::keyClicks(edit(popup), QStringLiteral("be"));
        EXPECT_EQ(currentLabel(), QStringLiteral("BEURRE DOUX"));
        QTest::keyClick(edit(popup), Qt::Key_Escape);
    });
    // Execute returns true after Escape as well: the value says that the pop-up was opened, not
    // that a new row was kept. It is false only in the test where nothing can open.
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(currentLabel(), QStringLiteral("OEUFS FRAIS"));
}

TEST_F(GridSearchTest, ACaseSensitiveSearchMissesOtherCases)
{
    // The typed text is still put in capitals, so a label with small letters such as "Carottes"
    // can no longer match beyond its first letter.
    search.setCaseInsensitive(false);
    forms::ModalScript script;
    script.dialog([&](QDialog& popup) {
        QTest::keyClicks(edit(popup), QStringLiteral("car"));
        EXPECT_EQ(
            currentLabel(), QStringLiteral("CAFE MOULU")); // "CA" found it, "CAR" finds nothing
        QTest::keyClick(edit(popup), Qt::Key_Return);
    });
    EXPECT_TRUE(search.Execute());
}

TEST_F(GridSearchTest, ANumericFieldRefusesLettersWithABeep)
{
    search.setDataField(QStringLiteral("ART_ID"));
    forms::ModalScript script;
    script.dialog([&](QDialog& popup) {
        // The letter is dropped with one beep and the digit goes through, which leaves "4" and
        // moves to the article whose ART_ID is 4.
        QTest::keyClicks(edit(popup), QStringLiteral("a4"));
        EXPECT_EQ(edit(popup)->text(), QStringLiteral("4"));
        QTest::keyClick(edit(popup), Qt::Key_Return);
    });
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(script.beeps(), 1);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_ID")).toInt(), 4);
}

TEST_F(GridSearchTest, AnUnknownDataFieldSearchesTheSelectedColumn)
{
    search.setDataField(QStringLiteral("ART_INCONNU"));
    grid->setSelectedColumn(0);
    forms::ModalScript script;
    script.dialog([&](QDialog& popup) {
        // The fallback to column 0 also decides the width: its 68 pixels plus 12 give a pop-up of
        // 80.
        EXPECT_EQ(popup.width(), 68 + 12);
        QTest::keyClicks(edit(popup), QStringLiteral("lai"));
        QTest::keyClick(edit(popup), Qt::Key_Return);
    });
    EXPECT_TRUE(search.Execute());
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_CODE")), Value(QStringLiteral("LAI01")));
}

// Each refusal is set up separately: the data set is reopened before the source is taken away, so
// the second refusal can only come from the missing source.
TEST_F(GridSearchTest, NothingOpensOnAClosedDataSetOrAGridWithoutSource)
{
    forms::ModalScript script; // any pop-up would fail the test
    ibdsArticles->close();
    EXPECT_FALSE(search.Execute());
    ibdsArticles->open();
    grid->setDataSource(nullptr);
    EXPECT_FALSE(search.Execute());
    search.setDBGrid(nullptr);
    EXPECT_FALSE(search.Execute());
    search.setDBGrid(grid.get());
    grid.reset(); // a grid that goes away leaves the search without grid
    EXPECT_EQ(search.DBGrid(), nullptr);
    EXPECT_FALSE(search.Execute());
}

TEST_F(GridSearchTest, TheHotKeyOpensThePopUpAndTheGridStillGetsTheKey)
{
    // A watcher installed before the search sees the key after it.
    struct Watcher : QObject {
        int f3 = 0;
        // Returning false lets the event continue to the grid; the watcher only counts.
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3)
                ++f3;
            return false;
        }
    } watcher;
    // Qt calls the event filter installed last first. Detaching the search and attaching it again
    // after the watcher puts the search in front, so the watcher counts a key only if the search
    // lets it through.
    search.setDBGrid(nullptr);
    grid->installEventFilter(&watcher);
    search.setDBGrid(grid.get());

    forms::ModalScript script;
    script.dialog([&](QDialog& popup) { QTest::keyClick(edit(popup), Qt::Key_Escape); });
    // The pop-up opens and closes inside this call, so the step that sends Escape must already be
    // queued.
    QTest::keyClick(grid.get(), Qt::Key_F3);
    EXPECT_EQ(script.dialogs().size(), 1);
    EXPECT_EQ(watcher.f3, 1);

    search.setHotKey(1); // the value of the list forms: no key opens it
    QTest::keyClick(grid.get(), Qt::Key_F3);
    search.setHotKey(
        (Qt::SHIFT | Qt::Key_F3).toCombined()); // a short-cut with a modifier never matches
    QTest::keyClick(grid.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(script.dialogs().size(), 1);
    // One press opened the pop-up and two did not, yet all three reached the watcher. Shift+F3
    // counts as well because key() leaves the modifier out.
    EXPECT_EQ(watcher.f3, 3);
}

TEST(GridSearchPlacement, UnderTheGridAboveItOrAtTheBottomOfTheScreen)
{
    struct Case {
        QPoint bottomLeft, topLeft;
        QPoint expected;
    };
    // The pop-up is 34 high and the screen ends at 600. From 300 it ends at 334 and fits. From 580
    // it would end at 614, so it goes above the grid at 300 - 34 = 266. From 590 it does not fit
    // either, and 20 - 34 is negative, so it sits at 600 - 34 = 566.
    const Case cases[] = {
        { { 100, 300 }, { 100, 100 }, { 100, 300 } }, // room under the grid
        { { -20, 300 }, { -20, 100 }, { 0, 300 } }, // a grid off the left edge: at 0
        { { 100, 580 }, { 100, 300 }, { 100, 266 } }, // near the bottom: above the grid
        { { 100, 590 }, { 100, 20 },
            { 100, 566 } }, // no room above either: the bottom of the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            forms::TDBGridSearch::popupPosition(c.bottomLeft, c.topLeft, 34, 600), c.expected);
}

TEST_F(GridSearchTest, ThePopUpIsAsWideAsTheColumnAndAtLeastFiftyPixels)
{
    // The width is the column's plus 12: 250 + 12 = 262. A field without a column gets the minimum
    // of 50.
    EXPECT_EQ(forms::TDBGridSearch::popupWidth(*grid, QStringLiteral("ART_LIBELLE")), 262);
    EXPECT_EQ(forms::TDBGridSearch::popupWidth(*grid, QStringLiteral("ART_ID")), 50); // not shown
    // 20 + 12 = 32 is under the minimum, so the pop-up is widened to 50.
    grid->setColumnWidth(0, 20);
    EXPECT_EQ(forms::TDBGridSearch::popupWidth(*grid, QStringLiteral("ART_CODE")), 50);
}

} // namespace
