/*
 * Opens the editor of one grid cell, carries text between it and the model, and turns its keys and
 * focus changes into calls on the grid. createEditor records the open editor and its index in the
 * grid, destroyEditor clears them, and eventFilter acts only on the widget recorded there. Enter,
 * Tab, the vertical keys and a loss of focus go through the grid's endEdit; when that returns
 * false the editor stays and the current cell does not move.
 */
#include "platform/forms/EditGridDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "platform/forms/EditGrid.h"

namespace forms
{

EditGridDelegate::EditGridDelegate(EditGrid& grid)
    : QStyledItemDelegate(&grid)
    , grid_(grid)
{
}

QWidget* EditGridDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Model columns count from 0 and the grid's from 1: index column 2 is grid column 3.
    const GridColumn& c = grid_.column(index.column() + 1);
    QWidget* editor;
    if (!c.pickList.isEmpty()) {
        auto* list = new QComboBox(parent);
        list->addItems(c.pickList);
        editor = list;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (c.maxLength > 0)
            line->setMaxLength(c.maxLength);
        if (c.keyRule)
            installKeyRule(line, c.keyRule);
        if (grid_.keyRule)
            installKeyRule(line, grid_.keyRule);
        if (KeyFilter* filter = KeyFilter::of(line))
            filter->leaveCheckToOwner(); // the grid checks the cell when its edit ends
        editor = line;
    }
    editor->setObjectName(QStringLiteral("cellEditor"));
    grid_.editor_ = editor;
    grid_.editIndex_ = index;
    return editor;
}

void EditGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    // A text absent from the list gives index -1, which shows the list with nothing chosen.
    if (auto* list = qobject_cast<QComboBox*>(editor))
        list->setCurrentIndex(list->findText(text));
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(text);
}

void EditGridDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QString text;
    if (auto* list = qobject_cast<QComboBox*>(editor))
        text = list->currentText();
    else if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    // Writing only a different text keeps an edit that changed nothing from reaching setData.
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void EditGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The record is cleared only if it still names this editor, so the destruction of an older one
    // cannot wipe out its successor's.
    if (grid_.editor_ == editor) {
        grid_.editor_ = nullptr;
        grid_.editIndex_ = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

// The base class filter is never called, so its own commit and close on Enter, Tab, Escape or
// focus loss do not run beside the grid's.
bool EditGridDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (!editor || editor != grid_.editor_)
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The key is consumed even when the grid refuses, so it cannot go on to the dialog's
            // default button.
            grid_.endEdit();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (grid_.endEdit())
                grid_.navigate(key->key(), key->modifiers());
            return true;
        case Qt::Key_Escape:
            grid_.cancelEdit();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // In a drop-down cell these keys change the choice, so the list gets them.
            if (qobject_cast<QComboBox*>(editor))
                return false;
            if (grid_.endEdit())
                grid_.navigate(key->key(), key->modifiers());
            return true;
        default:
            return false;
        }
    }
    // A click in the open editor selects its whole text, as the click that opened it did:
    // what the user types next replaces the value. The line edit has placed its caret by the
    // time the button comes up.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            line->selectAll();
        return false;
    }
    // While ending_ is set, a loss of focus must not start a second endEdit.
    if (event->type() == QEvent::FocusOut && !grid_.ending_) {
        // The list of a drop-down cell takes the focus while open: the edit goes on.
        if (auto* list = qobject_cast<QComboBox*>(editor); list && list->view()->isVisible())
            return false;
        if (!grid_.endEdit()) {
            QPointer<QWidget> keep(editor);
            // The focus is still changing while this event is handled, so taking it back waits for
            // the event loop; the editor may be gone by then, hence the guarded pointer.
            QTimer::singleShot(0, editor, [keep] {
                if (keep)
                    keep->setFocus();
            });
            return true;
        }
        return false;
    }
    return false;
}

} // namespace forms
