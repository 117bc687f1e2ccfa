/*
 * Keeps a set of radio buttons in step with one field. A click goes from idToggled to the link and
 * then to select(); a change in the data comes back through refresh(), which sets the buttons
 * under refreshing_ so that it is not written again.
 */
#include "platform/forms/DBRadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace forms
{

DBRadioGroup::DBRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , link_([this] { refresh(); })
    , group_(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (!on || refreshing_)
            return;
        // A refused write puts the buttons back to the field's value. Without a dataset nothing is
        // written and the choice stands.
        if (link_.dataSet() && !link_.write(db::Value(valueOf(id)))) {
            refresh();
            return;
        }
        select(id);
    });
}

void DBRadioGroup::setItems(const QStringList& captions)
{
    for (QRadioButton* b : buttons_)
        delete b;
    buttons_.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        group_->addButton(b, i);
        layout()->addWidget(b);
        buttons_.push_back(b);
    }
    index_ = -1;
    refresh();
}

QString DBRadioGroup::valueOf(int index) const
{
    if (index < 0 || index >= count())
        return {};
    // With the values {"A"} and two captions, index 1 has no value and falls back to its caption.
    return index < values_.size() ? values_.at(index) : buttons_[size_t(index)]->text();
}

int DBRadioGroup::itemIndex() const
{
    return index_;
}

void DBRadioGroup::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        refreshing_ = true;
        // An exclusive group does not let its checked button be cleared, so exclusivity is lifted
        // for the loop.
        group_->setExclusive(false);
        for (QRadioButton* b : buttons_)
            b->setChecked(false);
        group_->setExclusive(true);
        refreshing_ = false;
        select(-1);
        return;
    }
    buttons_[size_t(index)]->setChecked(true); // writes the value through idToggled
}

QRadioButton* DBRadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? buttons_[size_t(index)] : nullptr;
}

void DBRadioGroup::select(int index)
{
    if (index == index_)
        return;
    index_ = index;
    Q_EMIT itemIndexChanged(index);
}

void DBRadioGroup::refresh()
{
    if (!link_.dataSet())
        return; // unbound: the group keeps what the user or the code chose
    int found = -1;
    if (link_.active()) {
        const QString v = link_.value().toString();
        // The first match wins when two items share a value, and a null field selects none.
        for (int i = 0; i < count() && found < 0; ++i)
            if (valueOf(i) == v && !link_.value().isNull())
                found = i;
    }
    refreshing_ = true;
    group_->setExclusive(false);
    for (int i = 0; i < count(); ++i)
        buttons_[size_t(i)]->setChecked(i == found);
    group_->setExclusive(true);
    refreshing_ = false;
    select(found);
}

} // namespace forms
