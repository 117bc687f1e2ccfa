/*
 * Gives a report its rows by number, from a dataset or from rows held in memory. A caller turns a
 * field name into an index, then reads by row and index. The dataset kind numbers the fields in
 * the order their names are first asked for and keeps a second list that maps those numbers to the
 * dataset's own places.
 */
#include "platform/report/Pipeline.h"

#include <stdexcept>

#include "platform/db/DataSet.h"

namespace report
{

namespace
{

int indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

db::Value Pipeline::value(const QString& field) const
{
    return value(requireField(field));
}

int Pipeline::requireField(const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw std::logic_error(
            QStringLiteral("pipeline %1 has no field %2").arg(name(), field).toStdString());
    return i;
}

DataSetPipeline::DataSetPipeline(db::DataSet& dataSet, const QString& name)
    : dataSet_(&dataSet)
    , name_(name.isEmpty() ? dataSet.componentName() : name)
{
}

int DataSetPipeline::recordCount() const
{
    return dataSet_->active() ? dataSet_->recordCount() : 0;
}

int DataSetPipeline::recNo() const
{
    return dataSet_->recNo();
}

void DataSetPipeline::moveTo(int row)
{
    if (dataSet_->recNo() != row)
        dataSet_->moveTo(row);
}

int DataSetPipeline::fieldIndex(const QString& field) const
{
    // A name already handed out keeps its index, even if the dataset has since been opened without
    // that field.
    const int known = indexIgnoringCase(fields_, field);
    if (known >= 0)
        return known;
    if (!dataSet_->hasField(field))
        return -1;
    // Only the name is added here; valueAt sees that places_ is shorter and fills it.
    fields_.append(field);
    return int(fields_.size()) - 1;
}

db::Value DataSetPipeline::valueAt(int row, int field) const
{
    if (row < 0 || field < 0 || field >= fields_.size())
        return {};
    // The places are looked up again after a new opening or when a name was added since: with one
    // place held, asking for index 1 rebuilds the list.
    if (openings_ != dataSet_->openings() || size_t(field) >= places_.size()) {
        places_.clear();
        for (const QString& name : std::as_const(fields_))
            places_.push_back(dataSet_->fieldIndex(name));
        openings_ = dataSet_->openings();
    }
    // A field the dataset lost on a new open is asked by name, which says so.
    if (places_[size_t(field)] < 0)
        return dataSet_->valueAt(row, fields_[field]);
    return dataSet_->valueAt(row, places_[size_t(field)]);
}

MemoryPipeline::MemoryPipeline(const QString& name, const QStringList& fields)
    : name_(name)
    , fields_(fields)
{
}

void MemoryPipeline::addRow(std::vector<db::Value> values)
{
    // Short rows are padded with empty values and long ones cut, so valueAt need check the index
    // against fields_ alone.
    values.resize(fields_.size());
    rows_.push_back(std::move(values));
    if (current_ < 0)
        current_ = 0;
}

void MemoryPipeline::clear()
{
    rows_.clear();
    current_ = -1;
}

void MemoryPipeline::moveTo(int row)
{
    if (rows_.empty()) {
        current_ = -1;
        return;
    }
    // With three rows, 7 goes to row 2 and -4 to row 0.
    current_ = std::clamp(row, 0, int(rows_.size()) - 1);
}

int MemoryPipeline::fieldIndex(const QString& field) const
{
    return indexIgnoringCase(fields_, field);
}

db::Value MemoryPipeline::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= fields_.size())
        return {};
    return rows_[row][field];
}

} // namespace report
