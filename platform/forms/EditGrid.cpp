/*
 * A cell grid that runs either on its own CellModel or, once setDataSource() is called, on a
 * DataSetModel. Callers count columns and rows from 1, the models from 0. Keys, clicks and
 * setCurrentCell() go through tryMove(), which ends the open edit, asks onRowChanging and only
 * then sets the current cell; currentChanged() then moves the dataset and emits rowChanged. In the
 * other direction followDataSet() puts the current cell on the dataset's row, with following_ set
 * to stop the two from driving each other.
 */
#include "platform/forms/EditGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "platform/db/Error.h"
#include "platform/forms/EditGridDelegate.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"

namespace forms
{
namespace
{

// Gives column() something to refer to when the number is out of range; the static lives on after
// the call.
const GridColumn& noColumn()
{
    static const GridColumn none;
    return none;
}

} // namespace

EditGrid::EditGrid(QWidget* parent)
    : QTableView(parent)
    , cells_(new CellModel(this))
{
    setModel(cells_);
    setItemDelegate(new EditGridDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        const auto inside = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        // Moving between the grid and its cell editor is not an exit, and neither is a null
        // target, where no widget takes the focus.
        if (inside(from) && to && !inside(to))
            Q_EMIT exited();
    });
}

EditGrid::~EditGrid() = default;

void EditGrid::setColumnCount(int count)
{
    cells_->setColumnCount(count);
    // A negative count must become 0 before the cast, or size_t would turn it into a huge size.
    columns_.resize(size_t(std::max(0, count)));
}

int EditGrid::colCount() const
{
    return model()->columnCount();
}

void EditGrid::setRowCount(int count)
{
    endEdit();
    cells_->setRowCount(count);
}

int EditGrid::rowCount() const
{
    return model()->rowCount();
}

void EditGrid::setHeadings(const QStringList& headings)
{
    cells_->setHeadings(headings);
}

void EditGrid::setRowLabels(const QStringList& labels)
{
    cells_->setRowLabels(labels);
    verticalHeader()->setVisible(!labels.isEmpty());
}

QString EditGrid::cell(int col, int row) const
{
    // Both the base and the order change here: cell(2, 1) reads text(0, 1).
    return cells_->text(row - 1, col - 1);
}

void EditGrid::setCell(int col, int row, const QString& text)
{
    cells_->setText(row - 1, col - 1, text);
}

void EditGrid::setCellReadOnly(int col, int row, bool readOnly)
{
    cells_->setCellReadOnly(row - 1, col - 1, readOnly);
}

bool EditGrid::cellReadOnly(int col, int row) const
{
    return readOnlyAt(model()->index(row - 1, col - 1));
}

void EditGrid::setDataSource(DataSource* source, const std::vector<GridColumn>& columns)
{
    // The data model is made once and reused by later calls, so its signals are connected only
    // once.
    if (!dataModel_) {
        dataModel_ = new DataSetModel(this);
        dataModel_->setEditable(true);
        dataModel_->onScrolled = [this] { followDataSet(); };
        setModel(dataModel_);
        // After the view's own handling of the reset, which forgets the current cell.
        connect(dataModel_, &QAbstractItemModel::modelReset, this, [this] { followDataSet(); });
    }
    columns_ = columns;
    dataModel_->setColumns(columns);
    dataModel_->setDataSource(source);
    // The view's column widths and hidden state can only be set once the model has its columns.
    for (int c = 0; c < int(columns.size()); ++c)
        setColumn(c + 1, columns[size_t(c)]);
}

void EditGrid::setColumn(int col, const GridColumn& settings)
{
    if (col < 1)
        return;
    if (int(columns_.size()) < col)
        columns_.resize(size_t(col));
    columns_[size_t(col - 1)] = settings;
    // A data-bound grid gets headings and alignment from DataSetModel, so only the CellModel is
    // filled here.
    if (!dataModel_) {
        cells_->setColumnReadOnly(col - 1, settings.readOnly);
        if (settings.alignment)
            cells_->setAlignment(col - 1, *settings.alignment);
        // The column's title is its heading.
        if (!settings.title.isEmpty())
            cells_->setHeading(col - 1, settings.title);
    }
    setColumnHidden(col - 1, !settings.visible);
    if (settings.width > 0)
        setColumnWidth(col - 1, settings.width);
}

void EditGrid::setColumns(const std::vector<GridColumn>& columns)
{
    setColumnCount(int(columns.size()));
    for (int c = 1; c <= int(columns.size()); ++c)
        setColumn(c, columns[size_t(c - 1)]);
}

const GridColumn& EditGrid::column(int col) const
{
    return col >= 1 && col <= int(columns_.size()) ? columns_[size_t(col - 1)] : noColumn();
}

bool EditGrid::readOnlyAt(const QModelIndex& index) const
{
    // An index outside the grid counts as read-only. The program's rule is asked last, only for
    // cells that the model and the column both allow.
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsEditable))
        return true;
    if (column(index.column() + 1).readOnly)
        return true;
    return cellReadOnlyRule && cellReadOnlyRule(index.column() + 1, index.row() + 1);
}

int EditGrid::currentCol() const
{
    return currentIndex().isValid() ? currentIndex().column() + 1 : 0;
}

int EditGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 0;
}

bool EditGrid::setCurrentCell(int col, int row)
{
    // Column or row 0 becomes -1, which gives an invalid index that tryMove() refuses.
    return tryMove(model()->index(row - 1, col - 1));
}

bool EditGrid::editCurrentCell()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || readOnlyAt(index))
        return false;
    if (!QTableView::edit(index, QAbstractItemView::AllEditTriggers, nullptr))
        return false;
    if (QLineEdit* line = cellEditor())
        line->selectAll();
    return true;
}

QLineEdit* EditGrid::cellEditor() const
{
    return qobject_cast<QLineEdit*>(editor_.data());
}

QString EditGrid::editorText() const
{
    if (auto* list = qobject_cast<QComboBox*>(editor_.data()))
        return list->currentText();
    if (QLineEdit* line = cellEditor())
        return line->text();
    return {};
}

void EditGrid::setEditorText(const QString& text)
{
    // findText() gives -1 for a text not in the list, which leaves the list with nothing chosen.
    if (auto* list = qobject_cast<QComboBox*>(editor_.data()))
        list->setCurrentIndex(list->findText(text));
    else if (QLineEdit* line = cellEditor())
        line->setText(text);
}

bool EditGrid::endEdit()
{
    // True tells the caller it may go on. While ending_ is set, closing the editor can lead back
    // here, and the nested call must not commit a second time.
    if (!editor_ || ending_)
        return true;
    const QModelIndex index = editIndex_;
    // A text the cell's key rule would not have let through (pasted, dropped, too long) is
    // refused, once: the editor losing the focus to the message does not refuse it again.
    if (refusing_)
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(editor_.data())) {
        const QPointer<EditGrid> self(this); // the window may go while the message is up
        refusing_ = true;
        const bool refused = refuseLeaving(line);
        if (!self)
            return false;
        refusing_ = false;
        if (refused)
            return false;
    }
    QString text = editorText();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // On refusal the editor stays open with the text in it. The callback may itself have closed
    // the editor, hence the test before setFocus().
    if (onEndCellEdit && !onEndCellEdit(col, row, text)) {
        if (editor_)
            editor_->setFocus();
        return false;
    }
    if (!editor_)
        return true; // the program ended the edit itself
    // commitData() is given the editor, not this text, so the text has to be put back into it
    // first.
    setEditorText(text);
    const QString before = index.data(Qt::EditRole).toString();
    ending_ = true;
    // A local pointer, so that both calls get the same editor even if editor_ is cleared between
    // them.
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    ending_ = false;
    // The model's text before and after is compared, so typing "12" over "12" emits nothing.
    if (index.isValid() && index.data(Qt::EditRole).toString() != before)
        Q_EMIT cellChanged(col, row);
    return true;
}

void EditGrid::cancelEdit()
{
    if (!editor_)
        return;
    ending_ = true;
    // RevertModelCache closes the editor without committing, so the cell keeps its old text.
    closeEditor(editor_, QAbstractItemDelegate::RevertModelCache);
    ending_ = false;
}

void EditGrid::endWithWindow()
{
    // The callbacks go first, so that closing the editor cannot call into a window that is ending.
    onEndCellEdit = nullptr;
    onRowChanging = nullptr;
    cellReadOnlyRule = nullptr;
    keyRule = nullptr;
    cancelEdit();
}

bool EditGrid::tryMove(const QModelIndex& target)
{
    if (!target.isValid())
        return false;
    if (!endEdit())
        return false;
    const QModelIndex current = currentIndex();
    // onRowChanging is asked only when the row differs; a move within the row needs just a
    // finished edit.
    if (current.isValid() && target.row() != current.row() && onRowChanging
        && !onRowChanging(current.row() + 1, target.row() + 1))
        return false;
    setCurrentIndex(target);
    // currentChanged() may have put the cell back after a failed dataset move, so the result is
    // read from the view.
    return currentIndex() == target;
}

// True means the key was a navigation key, even when the move was refused; false leaves the key to
// the caller.
bool EditGrid::navigate(int key, Qt::KeyboardModifiers modifiers)
{
    CursorAction action;
    switch (key) {
    case Qt::Key_Up:
        action = MoveUp;
        break;
    case Qt::Key_Down:
        action = MoveDown;
        break;
    case Qt::Key_Left:
        action = MoveLeft;
        break;
    case Qt::Key_Right:
        action = MoveRight;
        break;
    case Qt::Key_PageUp:
        action = MovePageUp;
        break;
    case Qt::Key_PageDown:
        action = MovePageDown;
        break;
    case Qt::Key_Home:
        action = MoveHome;
        break;
    case Qt::Key_End:
        action = MoveEnd;
        break;
    case Qt::Key_Tab:
        action = MoveNext;
        break;
    case Qt::Key_Backtab:
        action = MovePrevious;
        break;
    default:
        return false;
    }
    const QModelIndex current = currentIndex();
    // Down on the last row adds a row, but only in a grid without a dataset. With 3 rows,
    // current.row() is 2, onRowChanging is asked about 3 to 4, and the new row has index 3.
    if (key == Qt::Key_Down && autoAppend_ && !dataModel_ && current.isValid()
        && current.row() == rowCount() - 1) {
        if (!endEdit())
            return true;
        if (onRowChanging && !onRowChanging(current.row() + 1, current.row() + 2))
            return true;
        cells_->setRowCount(rowCount() + 1);
        // Set directly, since tryMove() would ask onRowChanging a second time.
        setCurrentIndex(model()->index(current.row() + 1, current.column()));
        return true;
    }
    const QModelIndex target = moveCursor(action, modifiers);
    if (target.isValid() && target != current)
        tryMove(target);
    return true;
}

bool EditGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only real edit triggers are stopped on a read-only cell; calls with NoEditTriggers still
    // reach the base class.
    if (trigger != NoEditTriggers && readOnlyAt(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void EditGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Remembered only for a valid cell, so the column survives a model reset and followDataSet()
    // can return to it.
    if (current.isValid())
        lastColumn_ = current.column();
    // The dataset has made this move itself: it must not be moved again, and rowChanged is not
    // emitted.
    if (following_)
        return;
    const int oldRow = previous.isValid() ? previous.row() + 1 : 0;
    const int newRow = current.isValid() ? current.row() + 1 : 0;
    if (dataModel_ && current.isValid()) {
        db::DataSet* ds = dataModel_->dataSet();
        // The dataset moves before rowChanged is emitted, so a handler already finds it on the new
        // row. If the move fails, the cell goes back to the dataset's row and no signal follows.
        if (ds && ds->active() && ds->recNo() != current.row()) {
            try {
                ds->moveTo(current.row());
            } catch (const db::Error& e) {
                error(e.text());
                followDataSet();
                return;
            }
        }
    }
    if (oldRow != newRow)
        Q_EMIT rowChanged(oldRow, newRow);
}

void EditGrid::followDataSet()
{
    db::DataSet* ds = dataModel_ ? dataModel_->dataSet() : nullptr;
    const int row = ds && ds->active() ? ds->recNo() : -1;
    // Without an active dataset or a row in range, the current cell stays as it is.
    if (row < 0 || row >= dataModel_->rowCount())
        return;
    const int col = currentIndex().isValid() ? currentIndex().column() : lastColumn_;
    following_ = true;
    setCurrentIndex(dataModel_->index(row, col));
    following_ = false;
}

void EditGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!currentIndex().isValid())
            break;
        navigate(event->key(), event->modifiers());
        event->accept();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const QModelIndex target
            = moveCursor(event->key() == Qt::Key_Tab ? MoveNext : MovePrevious, event->modifiers());
        // Without another cell to go to, Tab falls through to the base class.
        if (target.isValid() && target != currentIndex()) {
            tryMove(target);
            event->accept();
            return;
        }
        break;
    }
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void EditGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // The move is made before the base class sees the press. When it is refused the press is
    // swallowed, since the base class would otherwise make the clicked cell current.
    if (index.isValid() && index != currentIndex() && !tryMove(index)) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace forms
