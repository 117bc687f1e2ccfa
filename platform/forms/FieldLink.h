#pragma once
#include <QString>

#include <functional>

#include "platform/forms/DataSource.h"

namespace forms
{

// The binding of one control to one field of the dataset of a data source. It calls
// `refresh` whenever what the control shows may have changed (another row, another state,
// a new value of its field, the dataset opened or closed), except for the value the control
// itself is writing.
class FieldLink : public DataSourceClient
{
public:
    explicit FieldLink(std::function<void()> refresh);
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return source_; }
    void setDataField(const QString& field);
    QString dataField() const { return field_; }
    db::DataSet* dataSet() const { return source_ ? source_->dataSet() : nullptr; }

    // The dataset is open, holds the field and stands on a row.
    bool active() const;
    // The field's description while the dataset is open with it; nullptr otherwise.
    const db::FieldInfo* field() const;
    db::Value value() const;
    // The field takes no value (closed, no row, read-only, calculated or lookup field).
    bool readOnly() const;

    // Writes a value into the current row, putting a browsing dataset into edit first.
    // A refusal of the data layer is shown in an error box; returns false then.
    bool write(const db::Value& value);
    bool writing() const { return writing_; }

    void dataEvent(db::DataSetEvent event, const QString& field) override;
    void dataSetReplaced() override;
    void dataSourceDestroyed() override;

private:
    std::function<void()> refresh_;
    DataSource* source_ = nullptr;
    QString field_;
    bool writing_ = false;
};

// The number of characters a text column holds (its length in bytes over the UTF8
// connection), 0 when it is not a text column.
int textCapacity(const db::FieldInfo& field);

} // namespace forms
