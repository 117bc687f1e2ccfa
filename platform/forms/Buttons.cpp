#include "platform/forms/Buttons.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

#include "platform/forms/Form.h"

namespace forms
{

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QMenu* gridPopupMenu(QWidget* parent, QAbstractScrollArea* grid, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, menu,
        [menu, grid](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    return menu;
}

QAction* namedAction(QMenu* menu, const char* name, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

NamedButtons buttonRow(
    QWidget* parent, std::initializer_list<std::pair<const char*, QString>> buttons)
{
    NamedButtons row;
    row.layout = new QHBoxLayout;
    for (const auto& [name, text] : buttons) {
        QPushButton* b = namedButton(parent, name, text);
        b->setAutoDefault(false);
        row.layout->addWidget(b);
        row.buttons.push_back(b);
    }
    return row;
}

ButtonRow okCancelHelpRow(Form* form, const ButtonRowNames& names)
{
    ButtonRow row;
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    if (names.ok) {
        row.ok = namedButton(form, names.ok, names.okText);
        row.ok->setDefault(true);
        row.layout->addWidget(row.ok);
        form->setDefaultButton(row.ok);
    }
    if (names.cancel) {
        row.cancel = namedButton(form, names.cancel, QStringLiteral("Annuler"));
        row.layout->addWidget(row.cancel);
        form->setCancelButton(row.cancel);
    }
    if (names.help) {
        row.help = namedButton(form, names.help, QStringLiteral("Aide"));
        row.layout->addWidget(row.help);
    }
    return row;
}

} // namespace forms
