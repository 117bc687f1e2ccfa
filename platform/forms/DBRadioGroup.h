#pragma once
#include <QGroupBox>
#include <QStringList>

#include <vector>

#include "platform/forms/FieldLink.h"

class QButtonGroup;
class QRadioButton;

namespace forms
{

// A group of radio buttons bound to a field: item i is selected when the field holds
// values()[i] (the item's caption when no values are given). Choosing an item writes its
// value; itemIndexChanged() tells every change of the selection, by the user, by code or by
// the data (-1: none selected).
class DBRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit DBRadioGroup(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const QString& field) { link_.setDataField(field); }
    FieldLink& link() { return link_; }

    // The captions; each button is named after the group with its index ("rgpType0").
    void setItems(const QStringList& captions);
    void setValues(const QStringList& values)
    {
        values_ = values;
        refresh();
    }
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;
    int count() const { return int(buttons_.size()); }

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    void refresh();
    void select(int index);
    QString valueOf(int index) const;

    FieldLink link_;
    QStringList values_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    int index_ = -1;
    bool refreshing_ = false;
};

} // namespace forms
