/*
 * Passes the events of one dataset on to the clients that show it. Clients are held as plain
 * pointers and are not owned: each takes itself off the list, or is told when the source goes.
 * RowFollower is a small client that reduces the events to a single callback.
 */
#include "platform/forms/DataSource.h"

#include <algorithm>

namespace forms
{

DataSource::DataSource(db::DataSet* dataSet, const QString& name)
    : name_(name)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    if (dataSet_)
        dataSet_->removeListener(this);
    // The list is copied and emptied first, so a client that calls removeClient() in reply cannot
    // disturb the loop.
    const auto clients = clients_;
    clients_.clear();
    for (DataSourceClient* c : clients)
        c->dataSourceDestroyed();
}

void DataSource::setDataSet(db::DataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    if (dataSet_)
        dataSet_->removeListener(this);
    dataSet_ = dataSet;
    if (dataSet_)
        dataSet_->addListener(this);
    const auto clients = clients_;
    // A client's reply may remove another one, so each is looked up in the live list before it is
    // called.
    for (DataSourceClient* c : clients)
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end())
            c->dataSetReplaced();
}

void DataSource::addClient(DataSourceClient* client)
{
    // A client added twice is still listed once and gets each event once.
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void DataSource::removeClient(DataSourceClient* client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void DataSource::dataSetEvent(db::DataSet&, db::DataSetEvent event, const QString& field)
{
    if (event == db::DataSetEvent::Destroyed) {
        // The controls see an empty source from now on.
        dataSet_ = nullptr;
        event = db::DataSetEvent::Closed;
    }
    // A client may leave (or another arrive) while the event goes round.
    const auto clients = clients_;
    for (DataSourceClient* c : clients)
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end())
            c->dataEvent(event, field);
}

RowFollower::RowFollower(DataSource& source, std::function<void()> follow)
    : source_(&source)
    , follow_(std::move(follow))
{
    source.addClient(this);
}

RowFollower::~RowFollower()
{
    if (source_)
        source_->removeClient(this);
}

void RowFollower::dataEvent(db::DataSetEvent event, const QString&)
{
    // Changes to values or to the state alone do not run follow_.
    if (event == db::DataSetEvent::Scrolled || event == db::DataSetEvent::Opened
        || event == db::DataSetEvent::Closed)
        follow_();
}

} // namespace forms
