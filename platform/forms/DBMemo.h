#pragma once
#include <QPlainTextEdit>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A multi-line text bound to a text field; what the user types goes into the field at once.
class DBMemo : public QPlainTextEdit
{
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }
    // Characters at most (0: the column's length).
    void setMaxLength(int length) { maxLength_ = length; }

private:
    void refresh();
    void edited();

    FieldLink link_;
    int maxLength_ = 0;
    bool refreshing_ = false;
};

} // namespace forms
