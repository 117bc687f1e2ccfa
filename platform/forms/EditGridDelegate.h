#pragma once
#include <QStyledItemDelegate>

namespace forms
{

class EditGrid;

// The cell editors of an EditGrid: a line edit (with the column's length and key rules) or, for
// a drop-down column, a list. Enter, Tab, Escape, the arrows and the loss of focus go to the
// grid, which may refuse to end the edit. A click in a line editor selects its whole text.
class EditGridDelegate : public QStyledItemDelegate
{
public:
    explicit EditGridDelegate(EditGrid& grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditGrid& grid_;
};

} // namespace forms
