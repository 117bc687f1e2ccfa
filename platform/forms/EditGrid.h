#pragma once
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <vector>

#include "platform/forms/CellModel.h"
#include "platform/forms/DataSetModel.h"
#include "platform/forms/GridColumn.h"
#include "platform/forms/KeyFilter.h"

class QLineEdit;

namespace forms
{

// The editable grid of the dialogs, built once: cells by column and row (or the rows of a
// dataset), per-column and per-cell read-only state, drop-down cells, key rules that see the
// caret and the selection, an end of cell edit the program may refuse (the editor stays open
// on the cell), a row change it may refuse (the current row stays).
//
// Columns and rows are numbered from 1, as the program's dialogs number them; 0 means none.
// Typing in a cell opens its editor; Enter or Tab ends the edit, Escape gives the old text
// back. In the edit-and-insert mode, going down from the last row adds an empty row.
class EditGrid : public QTableView
{
    Q_OBJECT
public:
    explicit EditGrid(QWidget* parent = nullptr);
    ~EditGrid() override;

    // Cells (the grid is not bound to a dataset).
    void setColumnCount(int count);
    int colCount() const;
    void setRowCount(int count);
    int rowCount() const;
    void setHeadings(const QStringList& headings);
    // Row labels, shown in the row header.
    void setRowLabels(const QStringList& labels);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    void setCellReadOnly(int col, int row, bool readOnly);
    bool cellReadOnly(int col, int row) const;
    void setAutoAppend(bool on) { autoAppend_ = on; }

    // Rows of a dataset, one column per GridColumn (a field each).
    void setDataSource(DataSource* source, const std::vector<GridColumn>& columns);
    DataSetModel* dataModel() const { return dataModel_; }

    // Column settings (read-only, drop-down list, key rule, length, width, look); in a grid of
    // cells, a title is the column's heading.
    void setColumn(int col, const GridColumn& settings);
    // A grid of cells described by its columns, left to right: as many columns, each set as
    // setColumn() sets it.
    void setColumns(const std::vector<GridColumn>& columns);
    const GridColumn& column(int col) const;
    // A cell that may not be edited, decided by the program (added to the read-only cells).
    std::function<bool(int col, int row)> cellReadOnlyRule;

    int currentCol() const;
    int currentRow() const;
    // Moves to a cell through the refusals below; false when one of them refused.
    bool setCurrentCell(int col, int row);

    // Editing.
    bool isEditing() const { return editor_ != nullptr; }
    // Opens the editor of the current cell (its text selected).
    bool editCurrentCell();
    // The line editor of the cell being edited (caret, selection), or nullptr.
    QLineEdit* cellEditor() const;
    // Ends the edit in progress through onEndCellEdit; false when refused (the editor stays).
    bool endEdit();
    // Leaves the edit in progress, the cell keeping its text.
    void cancelEdit();
    // Its window goes: the edit in progress is left and the program's say below dropped, so
    // that no rule runs on parts of the window already destroyed.
    void endWithWindow();

    // The program's say. onEndCellEdit may change the text; returning false keeps the editor
    // open. onRowChanging returning false keeps the current row. keyRule judges each key
    // typed in a cell after the column's rule.
    std::function<bool(int col, int row, QString& text)> onEndCellEdit;
    std::function<bool(int oldRow, int newRow)> onRowChanging;
    KeyRule keyRule;

Q_SIGNALS:
    // An edit changed the text of a cell.
    void cellChanged(int col, int row);
    // The current row changed (0: none).
    void rowChanged(int oldRow, int newRow);
    // The focus went from the grid (or its editor) to another control.
    void exited();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class EditGridDelegate;
    bool tryMove(const QModelIndex& target);
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    bool readOnlyAt(const QModelIndex& index) const;
    void followDataSet();
    QString editorText() const;
    void setEditorText(const QString& text);

    CellModel* cells_;
    DataSetModel* dataModel_ = nullptr;
    std::vector<GridColumn> columns_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex editIndex_;
    bool autoAppend_ = false;
    bool ending_ = false;
    bool refusing_ = false; // a refusal of the cell's text is shown
    bool following_ = false;
    int lastColumn_ = 0;
};

} // namespace forms
