/*
 * Gives the detail dialogs their common base form and the small helpers that build their fields
 * and rows.
 */
#include "milkswitch/kit/ModeleDetail.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "platform/forms/Buttons.h"

namespace milkswitch
{

TfrmModeleDetail::TfrmModeleDetail(QWidget* parent)
    : forms::Form(parent)
{
    pmModeleDetail = new QMenu(this);
    pmModeleDetail->setObjectName(QStringLiteral("pmModeleDetail"));
}

QLineEdit* disabledEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEnabled(false);
    return e;
}

void addRow(QGridLayout* grid, const QString& caption, QWidget* field)
{
    // An empty QGridLayout already reports one row, so the first field lands in row 1 and the next
    // in row 2; no row is used twice.
    const int row = grid->rowCount();
    // The label shares the field's parent, so both are shown, hidden and destroyed together with
    // it.
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
}

QPushButton* BoutonOK(QWidget* parent, const char* name)
{
    return forms::namedButton(parent, name, QStringLiteral("OK"));
}

} // namespace milkswitch
