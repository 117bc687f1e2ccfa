#pragma once
#include <QLabel>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A label showing a field of the current row.
class DBText : public QLabel
{
public:
    explicit DBText(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }

private:
    FieldLink link_;
};

} // namespace forms
