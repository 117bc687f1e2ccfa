#include "platform/forms/Buttons.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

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

QVBoxLayout* buttonColumn(QWidget* parent, std::initializer_list<ColumnButton> buttons)
{
    auto* column = new QVBoxLayout;
    for (const ColumnButton& b : buttons) {
        *b.button = namedButton(parent, b.name, b.text);
        column->addWidget(*b.button);
    }
    column->addStretch();
    return column;
}

ButtonRow okCancelHelpRow(
    QWidget* parent, const ButtonRowNames& names, std::initializer_list<ExtraButton> extras)
{
    ButtonRow row;
    row.layout = new QHBoxLayout;
    row.layout->addStretch();
    const std::pair<Before, QPushButton * ButtonRow::*> places[] = {
        { Before::Ok, &ButtonRow::ok },
        { Before::Cancel, &ButtonRow::cancel },
        { Before::Help, &ButtonRow::help },
    };
    const std::pair<const char*, QString> standard[] = {
        { names.ok, names.okText },
        { names.cancel, QStringLiteral("Annuler") },
        { names.help, names.helpText },
    };
    for (std::size_t i = 0; i < std::size(places); ++i) {
        for (const ExtraButton& extra : extras)
            if (extra.before == places[i].first) {
                row.extras.push_back(namedButton(parent, extra.name, extra.text));
                row.layout->addWidget(row.extras.back());
            }
        if (const auto& [name, text] = standard[i]; name) {
            row.*places[i].second = namedButton(parent, name, text);
            row.layout->addWidget(row.*places[i].second);
        }
    }
    return row;
}

ButtonRow okCancelHelpRow(
    Form* form, const ButtonRowNames& names, std::initializer_list<ExtraButton> extras)
{
    ButtonRow row = okCancelHelpRow(static_cast<QWidget*>(form), names, extras);
    if (row.ok) {
        row.ok->setDefault(true);
        form->setDefaultButton(row.ok);
    }
    if (row.cancel)
        form->setCancelButton(row.cancel);
    return row;
}

} // namespace forms
