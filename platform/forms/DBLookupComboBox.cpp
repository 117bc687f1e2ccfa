/*
 * Fills the combo with one item per list row and holds the matching keys in keys_, item i with
 * keys_[i]. A pick goes through picked() into the data field, or into unboundKey_ when no dataset
 * is linked; refresh() then selects the item for the key and moves the list dataset to its row.
 * Changes of the list source come in through ListLink and fill everything again.
 */
#include "platform/forms/DBLookupComboBox.h"

#include "platform/forms/FieldText.h"

namespace forms
{

// The list source's events: the list is filled again when its rows change.
class DBLookupComboBox::ListLink : public DataSourceClient
{
public:
    explicit ListLink(DBLookupComboBox& box)
        : box_(box)
    {
    }
    void dataEvent(db::DataSetEvent event, const QString&) override
    {
        if (event == db::DataSetEvent::Opened || event == db::DataSetEvent::Closed
            || event == db::DataSetEvent::RowChanged)
            box_.fillList();
    }
    void dataSetReplaced() override { box_.fillList(); }
    void dataSourceDestroyed() override
    {
        // Cleared first, so that neither fillList() nor the destructor uses the source being
        // destroyed.
        box_.listSource_ = nullptr;
        box_.fillList();
    }

private:
    DBLookupComboBox& box_;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent)
    , link_([this] { refresh(); })
    , listLink_(std::make_unique<ListLink>(*this))
{
    connect(this, &QComboBox::activated, this, [this](int index) { picked(index); });
}

DBLookupComboBox::~DBLookupComboBox()
{
    // The source must not keep a pointer to listLink_, which goes with this object.
    if (listSource_)
        listSource_->removeClient(listLink_.get());
}

void DBLookupComboBox::setListSource(DataSource* source)
{
    if (listSource_)
        listSource_->removeClient(listLink_.get());
    listSource_ = source;
    if (listSource_)
        listSource_->addClient(listLink_.get());
    fillList();
}

void DBLookupComboBox::setKeyField(const QString& field)
{
    keyField_ = field.toUpper();
    fillList();
}

void DBLookupComboBox::setListField(const QString& field)
{
    listField_ = field.toUpper();
    fillList();
}

void DBLookupComboBox::setAllowEmpty(bool allow)
{
    allowEmpty_ = allow;
    fillList();
}

void DBLookupComboBox::fillList()
{
    // Holds refresh() back while items and keys_ are only partly filled; the call at the end then
    // finds the key's new index.
    refreshing_ = true;
    clear();
    keys_.clear();
    if (allowEmpty_) {
        addItem(QString());
        keys_.emplace_back();
    }
    db::DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (list && list->active() && list->hasField(keyField_) && list->hasField(listField_)) {
        const db::FieldInfo& shown = list->fieldInfo(listField_);
        for (int r = 0; r < list->recordCount(); ++r) {
            addItem(displayText(list->valueAt(r, listField_), shown));
            keys_.push_back(list->valueAt(r, keyField_));
        }
    }
    refreshing_ = false;
    refresh();
}

// NULL matches only the blank item, which is index 0 when allowed; without it nothing is selected.
// If two rows share a key, the first one wins.
int DBLookupComboBox::indexOfKey(const db::Value& key) const
{
    if (key.isNull())
        return allowEmpty_ ? 0 : -1;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!keys_[i].isNull() && keys_[i] == key)
            return int(i);
    return -1;
}

db::Value DBLookupComboBox::keyValue() const
{
    return link_.dataSet() ? link_.value() : unboundKey_;
}

void DBLookupComboBox::locateList(const db::Value& key)
{
    db::DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    // The list is moved only while browsing, so a row being edited there is not left.
    if (!key.isNull() && list && list->active() && list->state() == db::DataSetState::Browse
        && list->hasField(keyField_))
        list->locate(keyField_, key);
}

void DBLookupComboBox::refresh()
{
    if (refreshing_)
        return;
    const db::Value key = keyValue();
    refreshing_ = true;
    setCurrentIndex(indexOfKey(key));
    refreshing_ = false;
    locateList(key);
}

void DBLookupComboBox::setKeyValue(const db::Value& key)
{
    if (link_.dataSet()) {
        if (!link_.write(key))
            return;
    } else {
        unboundKey_ = key;
    }
    refresh();
}

void DBLookupComboBox::picked(int index)
{
    if (refreshing_ || index < 0 || index >= int(keys_.size()))
        return;
    const db::Value key = keys_[size_t(index)];
    const db::Value before = keyValue();
    // isNull() is compared too, so a change between NULL and a value that compares equal to it
    // still counts.
    if (before == key && before.isNull() == key.isNull()) {
        refresh();
        return; // the same row again: nothing changes
    }
    if (link_.dataSet()) {
        if (!link_.write(key)) {
            refresh();
            return;
        }
    } else {
        unboundKey_ = key;
    }
    // Refreshing first lets receivers of userChanged() find the item selected and a browsing list
    // on its row.
    refresh();
    Q_EMIT userChanged();
}

void DBLookupComboBox::showPopup()
{
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

} // namespace forms
