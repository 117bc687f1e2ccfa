/*
 * Ties a control to one field in both directions: events of the data source end in refresh_, and
 * write carries the control's value to the dataset. writing_ keeps the events a write causes from
 * refreshing the control in the middle of it. The source is not owned: the link registers with it
 * as a client and leaves it on a change of source or on its own destruction.
 */
#include "platform/forms/FieldLink.h"

#include "platform/db/Error.h"
#include "platform/forms/FieldText.h"
#include "platform/forms/Messages.h"

namespace forms
{

// refresh must hold a callable, since it is called without a test for an empty function.
FieldLink::FieldLink(std::function<void()> refresh)
    : refresh_(std::move(refresh))
{
}

FieldLink::~FieldLink()
{
    if (source_)
        source_->removeClient(this);
}

void FieldLink::setDataSource(DataSource* source)
{
    if (source_ == source)
        return;
    if (source_)
        source_->removeClient(this);
    source_ = source;
    if (source_)
        source_->addClient(this);
    refresh_();
}

void FieldLink::setDataField(const QString& field)
{
    field_ = field.toUpper();
    refresh_();
}

bool FieldLink::active() const
{
    db::DataSet* ds = dataSet();
    // An inserting dataset counts as standing on a row even when recNo() is negative.
    return ds && ds->active() && ds->hasField(field_)
        && (ds->recNo() >= 0 || ds->state() == db::DataSetState::Insert);
}

const db::FieldInfo* FieldLink::field() const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->active() || !ds->hasField(field_))
        return nullptr;
    return &ds->fieldInfo(field_);
}

db::Value FieldLink::value() const
{
    return active() ? dataSet()->value(field_) : db::Value();
}

bool FieldLink::readOnly() const
{
    const db::FieldInfo* f = field();
    return !active() || !f || f->readOnly || f->calculated || f->lookup;
}

bool FieldLink::write(const db::Value& value)
{
    if (readOnly()) {
        // Puts the field's own value back in place of what the control was showing.
        refresh_();
        return false;
    }
    db::DataSet* ds = dataSet();
    writing_ = true;
    try {
        if (ds->state() == db::DataSetState::Browse)
            ds->edit();
        ds->setValue(field_, value);
    } catch (const db::Error& e) {
        // Cleared before the box and the refresh, so that events arriving from here on are no
        // longer ignored.
        writing_ = false;
        error(e.text());
        refresh_();
        return false;
    }
    writing_ = false;
    return true;
}

void FieldLink::dataEvent(db::DataSetEvent event, const QString& field)
{
    // What the control writes (the dataset going into edit, then the value) is on screen.
    if (writing_)
        return;
    if (event == db::DataSetEvent::FieldChanged
        && field.compare(field_, Qt::CaseInsensitive) != 0) {
        // Another field: only calculated and lookup fields follow it.
        const db::FieldInfo* f = this->field();
        if (!f || !(f->calculated || f->lookup))
            return;
    }
    refresh_();
}

void FieldLink::dataSetReplaced()
{
    refresh_();
}

void FieldLink::dataSourceDestroyed()
{
    // Forgotten without removeClient, so the destructor will not touch a source that is gone.
    source_ = nullptr;
    refresh_();
}

int textCapacity(const db::FieldInfo& field)
{
    if (fieldKind(field) != FieldKind::Text || field.column.length == 0)
        return 0;
    // A UTF-8 character takes up to 4 bytes, so 80 bytes are sure to hold 20 characters.
    return int(field.column.length / 4);
}

} // namespace forms
