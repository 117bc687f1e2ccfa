#pragma once
#include <QTableView>

#include <vector>

#include "platform/forms/DataSetModel.h"

namespace forms
{

// A read-only grid over a dataset: one line per row, the dataset's current row selected, and
// the other way round (a line chosen by the user becomes the current row). A title click is
// told by titleClicked() (the dialog sorts where it asks). The selected column names the
// selected field (the first visible column until the user chooses another).
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return model_->dataSource(); }
    db::DataSet* dataSet() const { return model_->dataSet(); }
    DataSetModel* dataModel() const { return model_; }

    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return model_->columns(); }
    int columnCount() const { return int(model_->columns().size()); }

    // The selected column (-1 without visible column) and its field.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    QString selectedField() const;

    // Shares the visible width between the visible columns in proportion to their contents
    // (titles included), each at least as wide as its title.
    void fitColumns();

Q_SIGNALS:
    void titleClicked(int column);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataSet();
    void applyColumnSettings();

    DataSetModel* model_;
    int selectedColumn_ = -1;
    bool following_ = false;
    std::vector<int> widths_;
};

} // namespace forms
