/*
 * Watches a grid's key presses through an event filter and runs a modal search window placed
 * against that grid. The hot key and direct callers both end in Execute(), which checks the
 * dataset, settles the field, then sizes and places the window before execModal runs it. The grid
 * is held by a guarded pointer, which turns null if the grid is destroyed first.
 */
#include "platform/forms/TDBGridSearch.h"

#include <QKeyEvent>
#include <QScreen>

#include "platform/forms/Modal.h"
#include "platform/forms/TfdbgridSearchdlg.h"

namespace forms
{

TDBGridSearch::TDBGridSearch(QObject* parent)
    : QObject(parent)
{
}

TDBGridSearch::~TDBGridSearch()
{
    if (grid_)
        grid_->removeEventFilter(this);
}

void TDBGridSearch::setDBGrid(forms::DBGrid* grid)
{
    // Detached before grid_ changes, else the old grid would go on sending its events here; a null
    // grid just detaches.
    if (grid_)
        grid_->removeEventFilter(this);
    grid_ = grid;
    if (grid_)
        grid_->installEventFilter(this);
}

bool TDBGridSearch::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the grid's own destruction sends it events (its hiding) when it
    // is no longer a grid, and reading the guarded pointer would cast it back to one.
    if (event->type() == QEvent::KeyPress && watched == grid_
        && static_cast<QKeyEvent*>(event)->key() == hotKey_)
        Execute();
    return false; // the grid always receives the key
}

QPoint TDBGridSearch::popupPosition(QPoint p, QPoint q, int popupHeight, int screenHeight)
{
    const int left = p.x() > 0 ? p.x() : 0;
    int top;
    // With a screen of 1080, a pop-up of 40 and the grid's bottom at 1060, 1040 > 1060 fails: a
    // grid top of 700 gives 660, a grid top of 30 gives 1040.
    if (screenHeight - popupHeight > p.y())
        top = p.y();
    else if (popupHeight < q.y())
        top = q.y() - popupHeight;
    else
        top = screenHeight - popupHeight;
    return { left, top };
}

int TDBGridSearch::popupWidth(const forms::DBGrid& grid, const QString& field)
{
    int width = 50;
    const auto& cols = grid.columns();
    for (int c = 0; c < int(cols.size()); ++c) {
        // Case is ignored because Execute() passes DataField in upper case; a hidden column leaves
        // the width at 50.
        if (cols[size_t(c)].visible
            && cols[size_t(c)].field.compare(field, Qt::CaseInsensitive) == 0) {
            width = grid.columnWidth(c)
                + 2 * (TfdbgridSearchdlg::kPanelBorderWidth + TfdbgridSearchdlg::kEditLeft);
            break;
        }
    }
    return std::max(width, 50);
}

bool TDBGridSearch::Execute()
{
    if (!grid_ || !grid_->dataSource())
        return false;
    db::DataSet* ds = grid_->dataSet();
    if (!ds || !ds->active())
        return false;
    const bool dataFieldValid = !dataField_.isEmpty() && ds->hasField(dataField_);
    const QString selected = grid_->selectedField();
    if (selected.isEmpty() && !dataFieldValid)
        return false;
    const QString field = dataFieldValid ? dataField_.toUpper() : selected;

    TfdbgridSearchdlg popup(*ds, field, caseInsensitive_);
    popup.setPopupWidth(popupWidth(*grid_, field));
    const QPoint p = grid_->mapToGlobal(QPoint(0, grid_->height()));
    const QPoint q = grid_->mapToGlobal(QPoint(0, 0));
    const QScreen* screen = grid_->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    popup.move(popupPosition(p, q, popup.height(), screenHeight));
    execModal(popup);
    // True even when the user escaped: the result of execModal is not read.
    return true;
}

} // namespace forms
