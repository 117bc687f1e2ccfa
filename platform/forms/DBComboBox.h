#pragma once
#include <QComboBox>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A combo box of fixed items bound to a text field: the field holds the chosen item's text.
class DBComboBox : public QComboBox
{
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }
    void setItems(const QStringList& items);

private:
    void refresh();

    FieldLink link_;
    bool refreshing_ = false;
};

} // namespace forms
