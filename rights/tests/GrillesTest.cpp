/*
 * Exercises the grid helpers of the rights toolbox on a real EditGrid holding five users, and the
 * placing of a form inside an MDI area. The fixture builds a window with a search field above the
 * grid, and each test calls a helper and reads the result back from the cells, the selection or
 * the column widths. Check marks kept across a sort pass through the global list gIdCoches, which
 * the restore empties.
 */
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "platform/forms/EditGrid.h"
#include "platform/forms/testing/ModalScript.h"
#include "rights/toolbox/Grilles.h"

namespace
{

using forms::EditGrid;

// Users: identifier, login, check mark.
class Grilles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(&window);
        grid = new EditGrid(&window);
        layout->addWidget(edit);
        layout->addWidget(grid);
        grid->setColumnCount(3);
        const QStringList logins = { "DUPONT", "durand", "MARTIN", "martinez", "Émile" };
        grid->setRowCount(int(logins.size()));
        // Cells are addressed from 1 while the list starts at 0: row 2 holds 20, durand and 0.
        for (int r = 1; r <= logins.size(); ++r) {
            grid->setCell(1, r, QString::number(10 * r));
            grid->setCell(2, r, logins.at(r - 1));
            grid->setCell(3, r, QStringLiteral("0"));
        }
        window.show();
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 1; r <= grid->rowCount(); ++r)
            out << grid->cell(c, r);
        return out;
    }
    QList<int> selectedRows()
    {
        QList<int> rows;
        // The selection model counts rows from 0, the grid's own calls from 1, hence the added 1.
        for (const QModelIndex& i : grid->selectionModel()->selectedRows())
            rows << i.row() + 1;
        return rows;
    }

    // Parent of the field and the grid, which Qt deletes with it; the two pointers below own
    // nothing.
    QWidget window;
    QLineEdit* edit = nullptr;
    EditGrid* grid = nullptr;
};

TEST_F(Grilles, RechercheGrilleSelectsTheFirstRowBeginningWithTheText)
{
    struct Case {
        const char* typed;
        int row; // 0: not found
    };
    // The first matching row wins: "mar" stops at MARTIN in row 3, while "MARTINE" is longer than
    // that login and goes on to martinez in row 4. An empty text matches row 1.
    const Case cases[]
        = { { "mar", 3 }, { "MARTINE", 4 }, { "du", 1 }, { "DUR", 2 }, { "", 1 }, { "ém", 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        forms::ModalScript script;
        edit->setText(QString::fromUtf8(c.typed));
        rights::RechercheGrille(2, *edit, *grid);
        EXPECT_EQ(grid->currentRow(), c.row);
        EXPECT_EQ(selectedRows(), QList<int> { c.row });
        EXPECT_EQ(script.beeps(), 0);
    }
}

TEST_F(Grilles, RechercheGrilleBeepsAndSelectsTheLastCharacterWhenNothingMatches)
{
    // Puts the grid on row 3, the position the failed searches below must keep.
    edit->setText(QStringLiteral("mar"));
    rights::RechercheGrille(2, *edit, *grid);
    for (const char* typed : { "MARX", "martinezz" }) {
        forms::ModalScript script;
        edit->setText(QString::fromUtf8(typed));
        rights::RechercheGrille(2, *edit, *grid);
        EXPECT_EQ(script.beeps(), 1);
        // For MARX the selection starts at 3 and covers the X, so the next key typed replaces it.
        EXPECT_EQ(edit->selectionStart(), edit->text().size() - 1);
        EXPECT_EQ(edit->selectedText().size(), 1);
        EXPECT_EQ(grid->currentRow(), 3); // unchanged
    }
}

TEST_F(Grilles, TriGrilleSortsWholeRowsWithoutRegardToCase)
{
    rights::TriGrille(*grid, 2);
    // Émile is sorted as an E, between durand and MARTIN; by plain character codes it would come
    // last.
    EXPECT_EQ(column(2), (QStringList { "DUPONT", "durand", "Émile", "MARTIN", "martinez" }));
    EXPECT_EQ(column(1), (QStringList { "10", "20", "50", "30", "40" }));
}

TEST_F(Grilles, CheckMarksAreCountedAndSurviveAReorderByTheirIdentifiers)
{
    rights::CocheColonne(3, 1, *grid);
    EXPECT_EQ(rights::CompteCoches(*grid, 3), 5);
    rights::CocheColonne(3, 0, *grid);
    EXPECT_EQ(rights::CompteCoches(*grid, 3), 0);
    grid->setCell(3, 2, QStringLiteral("1")); // durand, 20
    grid->setCell(3, 5, QStringLiteral("1")); // Émile, 50
    // Column 3 holds the marks and column 1 the identifiers. Identifiers are kept rather than row
    // numbers because the sort moves the rows.
    rights::MemoriseCoches(*grid, 3, 1);
    EXPECT_EQ(rights::gIdCoches, (QList<int> { 20, 50 }));
    rights::TriGrille(*grid, 2);
    // Clears the marks that travelled with their rows, so that those found below come from the
    // restore alone.
    rights::CocheColonne(3, 0, *grid);
    rights::RestaureCoches(*grid, 3, 1);
    // The sorted identifiers are 10, 20, 50, 30, 40, so the marks of 20 and 50 land in rows 2 and
    // 3.
    EXPECT_EQ(column(3), (QStringList { "0", "1", "1", "0", "0" }));
    EXPECT_TRUE(rights::gIdCoches.isEmpty());
}

TEST_F(Grilles, AjusteColonnesFillsTheWidthInProportion)
{
    // Column widths go through Qt's own calls, which count from 0: column 0 is the one hidden.
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 120);
    grid->setColumnWidth(2, 40);
    grid->setColumnHidden(0, true);
    grid->resize(400, 200);
    rights::AjusteColonnes(*grid);
    // The width set aside for the scroll bar, both frames and 2 pixels. The rest is shared 120 to
    // 40: with a base of 20, 380 pixels would give 285 and 95.
    const int base = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid)
        + 2 * grid->frameWidth() + 2;
    EXPECT_EQ(base + grid->columnWidth(1) + grid->columnWidth(2), 400);
    EXPECT_GT(grid->columnWidth(1), 2 * grid->columnWidth(2));
    grid->setColumnHidden(0, false);
    EXPECT_EQ(grid->columnWidth(0), 40); // hidden: untouched

    // A grid narrower than a scroll bar and two borders is left alone.
    grid->setColumnWidth(1, 120);
    grid->resize(base - 1, 200);
    rights::AjusteColonnes(*grid);
    EXPECT_EQ(grid->columnWidth(1), 120);
}

TEST(PositionneFenetre, CentresTheWindowBetweenTheToolPanelAndTheStatusBar)
{
    QWidget main;
    main.resize(800, 600);
    auto* tools = new QWidget(&main);
    tools->setGeometry(0, 0, 800, 40);
    auto* status = new QWidget(&main);
    status->setGeometry(0, 580, 800, 20);
    auto* area = new QMdiArea(&main);
    area->setGeometry(0, 40, 800, 540);
    main.show();
    auto* form = new QWidget;
    form->resize(300, 200);
    QMdiSubWindow* sub = area->addSubWindow(form);
    sub->show();
    form->resize(300, 200);
    rights::PositionneFenetre(*form, main, *tools, *status);
    // Across, (800 - 300) / 2 = 250. Down, the bars leave 580 - 40 = 540, and (540 - 200) / 2 =
    // 170.
    EXPECT_EQ(sub->pos(), QPoint(250, 170));
    EXPECT_EQ(form->size(), QSize(300, 200));

    // No room between the bars: at 2.
    form->resize(300, 560);
    // The formula would give (540 - 560) / 2 = -10 and hide the title bar.
    rights::PositionneFenetre(*form, main, *tools, *status);
    EXPECT_EQ(sub->pos().y(), 2);
}

} // namespace
