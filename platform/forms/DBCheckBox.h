#pragma once
#include <QCheckBox>

#include "platform/forms/FieldLink.h"

namespace forms
{

// A check box bound to a field: ticked when the field holds the checked value ("O" unless
// set otherwise). Ticking or unticking it, by the user or by code, writes the checked or
// unchecked value ("N"). As for every check box of the suite, the click rule of a dialog is
// connected to toggled(): it runs whenever the state changes, by the user, by code or by the
// data, and not when the box is set to the state it already has.
class DBCheckBox : public QCheckBox
{
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }
    void setValueChecked(const db::Value& v) { checked_ = v; }
    void setValueUnchecked(const db::Value& v) { unchecked_ = v; }

private:
    void refresh();

    FieldLink link_;
    db::Value checked_ = QStringLiteral("O");
    db::Value unchecked_ = QStringLiteral("N");
    bool refreshing_ = false;
};

} // namespace forms
