#pragma once
#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "platform/forms/DataSource.h"
#include "platform/forms/GridColumn.h"

namespace forms
{

// The rows of a dataset as a table model, one column per GridColumn. It follows the dataset:
// rows read again, posted, inserted or deleted reset it; a value changed repaints its row.
// Editable, it writes a cell's text into the field of that row (moving the dataset there and
// putting it into edit), and refuses a text that is no value of the field with a message.
class DataSetModel : public QAbstractTableModel, public DataSourceClient
{
public:
    explicit DataSetModel(QObject* parent = nullptr);
    ~DataSetModel() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    db::DataSet* dataSet() const;

    void setColumns(const std::vector<GridColumn>& columns);
    const std::vector<GridColumn>& columns() const { return columns_; }
    void setEditable(bool editable) { editable_ = editable; }

    // Called when the dataset's current row changes (the view follows it).
    std::function<void()> onScrolled;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void dataEvent(db::DataSetEvent event, const QString& field) override;
    void dataSetReplaced() override;
    void dataSourceDestroyed() override;

private:
    const db::FieldInfo* fieldOf(int column) const;

    DataSource* source_ = nullptr;
    std::vector<GridColumn> columns_;
    bool editable_ = false;
};

} // namespace forms
