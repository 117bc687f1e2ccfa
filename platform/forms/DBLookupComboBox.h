#pragma once
#include <QComboBox>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A combo box choosing a row of a list dataset for a key field of the edited row: it lists
// `listField` of every row of the list source and writes that row's `keyField` into its data
// field. Two lookups on one data field (one showing codes, one labels) stay in step through
// the field. Whenever the key changes, the list dataset is moved to its row (when browsing),
// so that the other columns of the chosen row can be read there.
//
// userChanged() is emitted only when the user picks a value: a value that the dialog sets
// (setKeyValue(), or the field written by code) runs nothing, and neither does the other
// lookup of the pair. dropDown() is emitted just before the list opens (a dialog may reorder
// the list dataset then).
class DBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);
    ~DBLookupComboBox() override;

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }

    void setListSource(DataSource* source);
    void setKeyField(const QString& field);
    void setListField(const QString& field);
    // A first blank item stands for NULL.
    void setAllowEmpty(bool allow);

    db::Value keyValue() const;
    // Chooses a row by code: writes the data field (or, unbound, only shows the row).
    void setKeyValue(const db::Value& key);

    void showPopup() override;

Q_SIGNALS:
    void userChanged();
    void dropDown();

private:
    class ListLink;
    void fillList();
    void refresh();
    void picked(int index);
    int indexOfKey(const db::Value& key) const;
    void locateList(const db::Value& key);

    FieldLink link_;
    DataSource* listSource_ = nullptr;
    std::unique_ptr<ListLink> listLink_;
    QString keyField_;
    QString listField_;
    std::vector<db::Value> keys_;
    db::Value unboundKey_;
    bool allowEmpty_ = false;
    bool refreshing_ = false;
};

} // namespace forms
