/*
 * Writes the chosen or typed text to the field and shows the field's text, with refreshing_
 * keeping its own updates from being written back.
 */
#include "platform/forms/DBComboBox.h"

#include "platform/db/NullValues.h"
#include "platform/forms/FieldText.h"

namespace forms
{

DBComboBox::DBComboBox(QWidget* parent)
    : QComboBox(parent)
    , link_([this] { refresh(); })
{
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (refreshing_)
            return;
        if (!link_.write(db::textOrNull(text)))
            refresh();
    });
}

void DBComboBox::setItems(const QStringList& items)
{
    // Filling an empty box can select its first item, which would otherwise be written into the
    // field.
    refreshing_ = true;
    clear();
    addItems(items);
    refreshing_ = false;
    refresh();
}

void DBComboBox::refresh()
{
    refreshing_ = true;
    const db::FieldInfo* f = link_.field();
    const QString text = link_.active() && f ? displayText(link_.value(), *f) : QString();
    const int i = findText(text);
    if (isEditable())
        setEditText(text);
    setCurrentIndex(i);
    // Index -1 empties the edit, so a text outside the items is put back.
    if (isEditable() && i < 0)
        setEditText(text);
    refreshing_ = false;
}

} // namespace forms
