#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "platform/db/DataSet.h"

namespace forms
{

// Something shown through a data source: a control, a grid, a lookup list.
class DataSourceClient
{
public:
    virtual void dataEvent(db::DataSetEvent event, const QString& field) = 0;
    // The source shows another dataset (or none), or is being destroyed.
    virtual void dataSetReplaced() = 0;
    virtual void dataSourceDestroyed() = 0;

protected:
    ~DataSourceClient() = default;
};

// The link between a dataset and the controls that show it (dsArticles, dsMvt2): the one
// listener of the dataset for all of them. Declare it after its dataset, so that it goes
// first; the controls may outlive it (they are told) but it must not outlive its dataset.
class DataSource : public db::DataSetListener
{
public:
    explicit DataSource(db::DataSet* dataSet = nullptr, const QString& name = {});
    explicit DataSource(db::DataSet& dataSet, const QString& name = {})
        : DataSource(&dataSet, name)
    {
    }
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    QString name() const { return name_; }
    db::DataSet* dataSet() const { return dataSet_; }
    void setDataSet(db::DataSet* dataSet);

    void addClient(DataSourceClient* client);
    void removeClient(DataSourceClient* client);

    void dataSetEvent(db::DataSet& ds, db::DataSetEvent event, const QString& field) override;

private:
    db::DataSet* dataSet_ = nullptr;
    QString name_;
    std::vector<DataSourceClient*> clients_;
};

// Runs `follow` whenever the current row of the source's dataset moves, or the dataset opens
// or closes: a form that follows the current row of its list (its detail, its buttons).
class RowFollower : public DataSourceClient
{
public:
    RowFollower(DataSource& source, std::function<void()> follow);
    ~RowFollower();
    RowFollower(const RowFollower&) = delete;
    RowFollower& operator=(const RowFollower&) = delete;

    void dataEvent(db::DataSetEvent event, const QString& field) override;
    void dataSetReplaced() override { }
    void dataSourceDestroyed() override { source_ = nullptr; }

private:
    DataSource* source_;
    std::function<void()> follow_;
};

} // namespace forms
