/*
 * Moves the keyboard focus from one grid to its neighbour when a navigation key would run off the
 * first or last row. installPassage hangs a Passage on the source grid as an event filter; the
 * filter tests the key, the current row and the optional condition, then pass() closes any open
 * cell edit before the target gets the focus. A key that fails one of these tests goes on to the
 * grid's own handling.
 */
#include "budget/revenue/GridPassage.h"

#include <QEvent>
#include <QKeyEvent>

#include "platform/forms/EditGrid.h"

namespace budget
{
namespace
{

class Passage : public QObject
{
public:
    Passage(forms::EditGrid* grid, forms::EditGrid* forward, forms::EditGrid* backward, int col,
        std::function<bool(bool)> allowed)
        : QObject(grid)
        , grid_(grid)
        , forward_(forward)
        , backward_(backward)
        , col_(col)
        , allowed_(std::move(allowed))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != grid_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const int k = key->key();
        const bool forwardKey
            = !shift && (k == Qt::Key_Tab || k == Qt::Key_PageDown || k == Qt::Key_Down);
        const bool backwardKey = k == Qt::Key_Backtab || (shift && k == Qt::Key_Tab)
            || k == Qt::Key_PageUp || k == Qt::Key_Up;
        if (forwardKey && forward_ && grid_->currentRow() == grid_->rowCount()
            && (!allowed_ || allowed_(true)))
            return pass(forward_, 1);
        if (backwardKey && backward_ && grid_->currentRow() == 1 && (!allowed_ || allowed_(false)))
            return pass(backward_, backward_->rowCount());
        return false;
    }

private:
    bool pass(forms::EditGrid* target, int row)
    {
        // When the edit is refused the focus stays here, and returning true swallows the key so
        // that the grid does not act on it either.
        if (grid_->isEditing() && !grid_->endEdit())
            return true;
        target->setFocus();
        // Going back to an empty grid asks for row 0: it gets the focus, but no current cell is
        // set.
        if (row >= 1)
            target->setCurrentCell(col_, row);
        return true;
    }

    forms::EditGrid* grid_;
    forms::EditGrid* forward_;
    forms::EditGrid* backward_;
    int col_;
    std::function<bool(bool)> allowed_;
};

} // namespace

void installPassage(forms::EditGrid* grid, forms::EditGrid* forward, forms::EditGrid* backward,
    int col, std::function<bool(bool forward)> allowed)
{
    // The grid is the filter's parent, so Qt deletes the filter together with the grid.
    grid->installEventFilter(new Passage(grid, forward, backward, col, std::move(allowed)));
}

} // namespace budget
