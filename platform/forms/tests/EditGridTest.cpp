/*
 * Drives an EditGrid with keys, clicks and direct calls, and checks which cell is current, what it
 * holds and whether its editor is still open. The fixture shows a window with the focus in the
 * grid on cell (2, 1). Most edits open with typeInCell(), then end by a key, by endEdit() or by a
 * loss of focus. The result is read back with cell(), and some tests also record the grid's
 * signals. Cells are written (column, row) and counted from one, unlike the Qt model behind them.
 * A ModalScript has to exist before the key that opens a message box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/forms/tests/Typing.h"

namespace
{

using forms::EditGrid;

// A grid of headcounts: a read-only label column and two editable count columns.
class EditGridTest : public ::testing::Test
{
protected:
    // Sizes the grid before it fills columns and cells, then shows the window and takes the focus.
    // Column 3 gets a description but no text, so its cells start empty.
    void SetUp() override
    {
        window.resize(500, 300);
        auto* layout = new QVBoxLayout(&window);
        grid = new EditGrid(&window);
        grid->setObjectName(QStringLiteral("tsGrdeffectifs"));
        other = new QLineEdit(&window);
        other->setObjectName(QStringLiteral("edtAutre"));
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->setColumnCount(3);
        grid->setRowCount(3);
        grid->setHeadings({ QStringLiteral("CATEGORIE"), QStringLiteral("REEL MIDI"),
            QStringLiteral("REEL SOIR") });
        forms::GridColumn label;
        label.readOnly = true;
        grid->setColumn(1, label);
        forms::GridColumn count;
        // Digits, five at most: "12345" just fits, and "123456789" is refused when the edit ends.
        // Both count columns share this description.
        count.keyRule = forms::digitKeys();
        count.maxLength = 5;
        grid->setColumn(2, count);
        grid->setColumn(3, count);
        const char* labels[] = { "DEMI-PENSION", "INTERNE", "COMMENSAUX" };
        for (int r = 1; r <= 3; ++r) {
            // Rows start at one and the C array at zero, hence r - 1: row 2 gets labels[1],
            // INTERNE.
            grid->setCell(1, r, QString::fromLatin1(labels[r - 1]));
            grid->setCell(2, r, QStringLiteral("0"));
        }
        window.show();
        // Qt gives the keyboard focus to a widget of the active window, so the window is activated
        // before setFocus() is called.
        QApplication::setActiveWindow(&window);
        grid->setFocus();
        grid->setCurrentCell(2, 1);
    }

    // The keys replace the old value: typing 100 in a cell that holds 95 gives 100, not 95100. A
    // failed ASSERT leaves this helper but not the test that called it.
    void typeInCell(const QString& text)
    {
        ASSERT_TRUE(grid->editCurrentCell());
        QTest::keyClicks(grid->cellEditor(), text);
    }

    QWidget window;
    // Both widgets are children of window, which deletes them.
    EditGrid* grid = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(EditGridTest, CellsAreNumberedFromOneAndReadOnlyCellsOpenNoEditor)
{
    EXPECT_EQ(grid->currentCol(), 2);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->cell(1, 2), QStringLiteral("INTERNE"));
    EXPECT_TRUE(grid->cellReadOnly(1, 2));
    grid->setCurrentCell(1, 2);
    // Refused in two ways: by the call, and below by a key sent to the grid itself, which would
    // otherwise start an edit.
    EXPECT_FALSE(grid->editCurrentCell());
    QTest::keyClicks(grid, QStringLiteral("x"));
    EXPECT_FALSE(grid->isEditing());
    // Three sources can make a cell read-only: its column's description, this setting for one
    // cell, and the rule function below. Cell (2, 2), matched by none of them, stays editable.
    grid->setCellReadOnly(3, 3, true);
    EXPECT_TRUE(grid->cellReadOnly(3, 3));
    grid->cellReadOnlyRule = [](int col, int row) { return col == 2 && row == 3; };
    EXPECT_TRUE(grid->cellReadOnly(2, 3));
    EXPECT_FALSE(grid->cellReadOnly(2, 2));
}

TEST_F(EditGridTest, TypingGoesThroughTheColumnsKeyRuleAndEnterEndsTheEdit)
{
    // Collects each cellChanged signal, to show that one accepted edit gives one signal and that a
    // cancelled or refused edit gives none.
    std::vector<std::pair<int, int>> changed;
    QObject::connect(
        grid, &EditGrid::cellChanged, [&](int c, int r) { changed.emplace_back(c, r); });
    // The letter and the comma are dropped as they are typed, which leaves exactly the five digits
    // allowed.
    typeInCell(QStringLiteral("1a2,345"));
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("12345")); // digits only
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("12345"));
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>> { { 2, 1 } }));

    typeInCell(QStringLiteral("9"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape); // the old text stays
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("12345"));
    EXPECT_EQ(changed.size(), 1u);

    // Longer than the five digits the cell takes: kept whole, refused whole, never cut.
    forms::ModalScript script;
    // Queued before Return is pressed, since the box opens while that key is being handled.
    script.answer(QMessageBox::Ok);
    typeInCell(QStringLiteral("123456789"));
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("123456789"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(script.texts(), QStringList { forms::notAValueText(QStringLiteral("123456789")) });
    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("12345"));
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(EditGridTest, APasteGoesThroughTheColumnsKeyRuleAndAWrongTextDoesNotEndTheEdit)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    ASSERT_TRUE(grid->editCurrentCell());
    // Typed, the comma would be dropped and the cell would silently become 42. Pasted, the text
    // stays whole and is judged when the edit ends.
    pasteText(grid->cellEditor(), QStringLiteral("4,2"));
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("4,2")); // kept, to be corrected
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(
        script.texts(), QStringList { QStringLiteral("« 4,2 » n'est pas une valeur correcte.") });
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("0"));
    pasteText(grid->cellEditor(), QStringLiteral("42"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("42"));
    // Still the one message of the first Return: the corrected text was accepted without another
    // box.
    EXPECT_EQ(script.texts().size(), 1);
}

TEST_F(EditGridTest, AClickInTheOpenEditorSelectsItsTextSoTypingReplacesTheValue)
{
    // Pairs a way of clicking with the name that SCOPED_TRACE prints when that round fails.
    struct Case {
        const char* name;
        std::function<void(QWidget*, QPoint)> click;
    };
    const Case cases[] = {
        { "a click", [](QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); } },
        { "a double click",
            [](QWidget* w, QPoint at) { QTest::mouseDClick(w, Qt::LeftButton, {}, at); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second round finds 95 left by the first, so 100 is typed again to start from the
        // same text.
        typeInCell(QStringLiteral("100"));
        QLineEdit* editor = grid->cellEditor();
        // Just after the "1": a caret there would put "95" between the "1" and the zeros.
        const QPoint between(
            editor->fontMetrics().horizontalAdvance(QLatin1Char('1')) + 3, editor->height() / 2);
        c.click(editor, between);
        // With a bare caret the cell would end up as 19500, which has five digits and would pass
        // the column's rule. The selection is therefore checked before the typing.
        EXPECT_EQ(editor->selectedText(), QStringLiteral("100"));
        QTest::keyClicks(editor, QStringLiteral("95"));
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(grid->cell(2, 1), QStringLiteral("95"));
    }
}

TEST_F(EditGridTest, TheProgramMayRefuseToEndAnEditOrChangeItsText)
{
    // Called when an edit is about to end. Returning false keeps the editor open, and text is a
    // reference, so what the function writes there is what the cell receives.
    grid->onEndCellEdit = [](int, int, QString& text) {
        if (text.toInt() > 999)
            return false;
        text = QString::number(text.toInt()); // "007" is kept as "7"
        return true;
    };
    // Four digits pass the column's own limit of five, so the refusal can come from the function
    // alone.
    typeInCell(QStringLiteral("1000"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    EXPECT_TRUE(grid->isEditing());
    QTest::keyClick(grid->cellEditor(), Qt::Key_Down); // nor may the user leave the cell
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->currentRow(), 1);
    // The program is held to the same refusal as the user: the move fails and returns false.
    EXPECT_FALSE(grid->setCurrentCell(3, 2));
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("0"));

    grid->cellEditor()->setText(QStringLiteral("007"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("7"));
    EXPECT_EQ(grid->currentCol(), 3); // Tab went on to the next cell
}

// A headcount typed too long, refused with the box on the screen as a user sees it: one box
// (the editor losing the focus to it does not refuse the text again), and the editor keeps the
// focus with its text selected, for the next key to replace it.
TEST_F(EditGridTest, ACellRefusedShowsOneBoxAndKeepsItsTextSelected)
{
    // Eleven digits for a cell that takes five. The text is typed once: the editor stays open
    // through both rounds, so Tab meets the same refused text as Return.
    typeInCell(QStringLiteral("99999999999"));
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Return");
        // A new script for each key, so texts() holds the boxes of that key alone and a second box
        // would show up.
        forms::ModalScript script;
        // Closes the box from inside its own event loop. The box really appears and takes the
        // focus from the editor, which is the situation under test.
        script.onScreen([] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        QTest::keyClick(grid->cellEditor(), key);
        EXPECT_EQ(
            script.texts(), QStringList { forms::notAValueText(QStringLiteral("99999999999")) });
        ASSERT_TRUE(grid->isEditing());
        // The window active again, as the box gives it back.
        QApplication::processEvents();
        QApplication::setActiveWindow(&window);
        EXPECT_EQ(QApplication::focusWidget(), grid->cellEditor());
        EXPECT_EQ(grid->cellEditor()->selectedText(), QStringLiteral("99999999999"));
        EXPECT_EQ(grid->currentCol(), 2);
    }
    // The editor still holds the refused text and no script is left to answer a box, so the edit
    // is dropped rather than ended.
    grid->cancelEdit();
}

TEST_F(EditGridTest, TheProgramMayRefuseARowChange)
{
    std::vector<std::pair<int, int>> rows;
    QObject::connect(
        grid, &EditGrid::rowChanged, [&](int from, int to) { rows.emplace_back(from, to); });
    bool allow = false;
    // Refuses the move from row 1 to row 2 until allow is set. The variable is captured by
    // reference, so changing it later takes effect without installing a new function.
    grid->onRowChanging = [&](int from, int to) { return allow || !(from == 1 && to == 2); };
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    // The model counts from zero: index (1, 2) is row 2, column 3 of the grid. The click goes to
    // the viewport, the widget that receives the mouse in a Qt item view.
    const QRect cellOfRow2 = grid->visualRect(grid->model()->index(1, 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellOfRow2.center());
    EXPECT_EQ(grid->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Right); // the same row: nothing to refuse
    EXPECT_EQ(grid->currentCol(), 3);
    // The two refused moves and the move within row 1 sent no signal.
    EXPECT_TRUE(rows.empty());
    allow = true;
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>> { { 1, 2 } }));
}

TEST_F(EditGridTest, ADropDownCellOffersItsValues)
{
    forms::GridColumn flag;
    flag.pickList = { QStringLiteral("O"), QStringLiteral("N") };
    grid->setColumn(3, flag);
    grid->setCurrentCell(3, 2);
    ASSERT_TRUE(grid->editCurrentCell());
    // cellEditor() gives the line edit of a cell, so it is null when the cell is edited through a
    // list. The combo box is found by its object name instead.
    EXPECT_EQ(grid->cellEditor(), nullptr);
    auto* list = grid->findChild<QComboBox*>(QStringLiteral("cellEditor"));
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(1);
    EXPECT_TRUE(grid->endEdit());
    EXPECT_EQ(grid->cell(3, 2), QStringLiteral("N"));
}

TEST_F(EditGridTest, InTheEditAndInsertModeGoingDownFromTheLastRowAddsARow)
{
    grid->setCurrentCell(2, 3);
    QTest::keyClick(grid, Qt::Key_Down);
    // Without automatic adding, Down on the last row changes nothing.
    EXPECT_EQ(grid->rowCount(), 3);
    grid->setAutoAppend(true);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->currentRow(), 4);
    // The new row is blank: the "0" that the fixture writes in column 2 is not repeated for it.
    EXPECT_EQ(grid->cell(2, 4), QString());
}

TEST_F(EditGridTest, LeavingTheGridIsTold)
{
    int exits = 0;
    QObject::connect(grid, &EditGrid::exited, [&] { ++exits; });
    typeInCell(QStringLiteral("5"));
    other->setFocus();
    // Exactly one signal, although the loss of focus also ended the edit and stored its text.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral("5"));
}

} // namespace

namespace
{

TEST(EditGridColumns, AGridOfCellsTakesItsColumnsFromOneDescription)
{
    forms::ModalScript script;
    EditGrid grid;
    // Six columns to begin with, so the count of 3 checked below shows that setColumns() also
    // resizes the grid.
    grid.setColumnCount(6);
    forms::GridColumn label(QString(), QStringLiteral("Dépenses"), 170);
    label.readOnly = true;
    forms::GridColumn amount(QString(), QStringLiteral("Montant"), 100);
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    forms::GridColumn base(QString(), QStringLiteral("Montant Base"));
    base.visible = false;
    grid.setColumns({ label, amount, base });
    grid.setRowCount(1);
    grid.setCell(2, 1, QStringLiteral("12,50"));

    ASSERT_EQ(grid.colCount(), 3);
    const QStringList headings { "Dépenses", "Montant", "Montant Base" };
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(grid.model()->headerData(c - 1, Qt::Horizontal).toString(), headings[c - 1]);
    // Qt's own calls count columns from zero and the kit's from one: columnWidth(0) and column(1)
    // concern the same column.
    EXPECT_EQ(grid.columnWidth(0), 170);
    EXPECT_EQ(grid.columnWidth(1), 100);
    EXPECT_FALSE(grid.isColumnHidden(1));
    // The hidden column still counts: colCount() gave 3 and its heading can be read.
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_TRUE(grid.column(1).readOnly);
    EXPECT_TRUE(grid.cellReadOnly(1, 1));
    EXPECT_FALSE(grid.cellReadOnly(2, 1));
    EXPECT_EQ(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).value<int>(),
        int(Qt::AlignRight | Qt::AlignVCenter));
}

} // namespace
