#pragma once
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/db/Value.h"

namespace db
{
class DataSet;
}

namespace report
{

// The rows a report walks. A pipeline stands on one row at a time (the one that the
// events of the report see) and reads any row by number, so that the engine can look
// at the next row's group keys without moving.
class Pipeline
{
public:
    virtual ~Pipeline() = default;

    virtual QString name() const = 0;
    virtual int recordCount() const = 0;
    virtual int recNo() const = 0; // -1 when empty
    virtual void moveTo(int row) = 0;
    // The index of a field, -1 when the pipeline has none of that name (case ignored).
    virtual int fieldIndex(const QString& field) const = 0;
    virtual db::Value valueAt(int row, int field) const = 0;

    db::Value value(int field) const { return valueAt(recNo(), field); }
    // The current row's value of a field; throws std::logic_error for an unknown field.
    db::Value value(const QString& field) const;
    int requireField(const QString& field) const;
};

// A pipeline over a dataset of the data layer: the report moves the dataset's cursor,
// so the handlers read the row being printed from the dataset itself.
class DataSetPipeline : public Pipeline
{
public:
    explicit DataSetPipeline(db::DataSet& dataSet, const QString& name = {});

    db::DataSet& dataSet() const { return *dataSet_; }
    QString name() const override { return name_; }
    int recordCount() const override;
    int recNo() const override;
    void moveTo(int row) override;
    int fieldIndex(const QString& field) const override;
    db::Value valueAt(int row, int field) const override;

private:
    db::DataSet* dataSet_;
    QString name_;
    mutable QStringList fields_; // names handed out, by index
    // Their places in the dataset as last opened (openings_ tells which opening).
    mutable std::vector<int> places_;
    mutable int openings_ = -1;
};

// Rows held in memory: values computed by a report holder, and tests.
class MemoryPipeline : public Pipeline
{
public:
    MemoryPipeline(const QString& name, const QStringList& fields);

    void addRow(std::vector<db::Value> values);
    void clear();
    QStringList fields() const { return fields_; }

    QString name() const override { return name_; }
    int recordCount() const override { return int(rows_.size()); }
    int recNo() const override { return current_; }
    void moveTo(int row) override;
    int fieldIndex(const QString& field) const override;
    db::Value valueAt(int row, int field) const override;

private:
    QString name_;
    QStringList fields_;
    std::vector<std::vector<db::Value>> rows_;
    int current_ = -1;
};

} // namespace report
