/*
 * Builds the buttons, foot rows and pop-up menus of dialogs, giving each control an object name by
 * which it can be found. Buttons are made by namedButton; the column and the OK row write the
 * pointers into the caller's members, while buttonRow returns them. One okCancelHelpRow overload
 * lays the row out, and the Form overload and okCancelRow call it, then attach the default and
 * cancel behaviour. Layouts are returned without being installed, so the caller must place them.
 */
#include "platform/forms/Buttons.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Layouts.h"

namespace forms
{

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    keepTextClear(b);
    return b;
}

QMenu* gridPopupMenu(QWidget* parent, QAbstractScrollArea* grid, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::fromLatin1(name));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends with it. A scroll area reports
    // the position in its viewport's coordinates, hence the mapping through viewport() rather than
    // the grid.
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

NamedButtons buttonRow(QWidget* parent, const std::vector<std::pair<const char*, QString>>& buttons)
{
    NamedButtons row;
    row.layout = new QHBoxLayout;
    for (const auto& [name, text] : buttons) {
        QPushButton* b = namedButton(parent, name, text);
        // In a QDialog push buttons are autoDefault unless told otherwise, and the focused one
        // would take Enter.
        b->setAutoDefault(false);
        row.layout->addWidget(b);
        row.buttons.push_back(b);
    }
    return row;
}

QVBoxLayout* buttonColumn(QWidget* parent, const std::vector<ColumnButton>& buttons)
{
    auto* column = new QVBoxLayout;
    for (const ColumnButton& b : buttons) {
        *b.button = namedButton(parent, b.name, b.text);
        column->addWidget(*b.button);
    }
    column->addStretch();
    return column;
}

QHBoxLayout* okCancelHelpRow(
    QWidget* parent, const RowButtons& buttons, std::initializer_list<ExtraButton> extras)
{
    struct Standard {
        Before place;
        const RowButton& button;
        const char* name;
        QString text;
    };
    const Standard standard[] = {
        { Before::Ok, buttons.ok, "btnOK", QStringLiteral("OK") },
        { Before::Cancel, buttons.cancel, "btnAnnuler", QStringLiteral("Annuler") },
        { Before::Help, buttons.help, "btnAide", QStringLiteral("Aide") },
    };
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const Standard& s : standard) {
        // Extras are placed before the test for the standard button, so they appear even when that
        // one is left out: with Help absent and one extra before Help, the row ends with the
        // extra.
        for (const ExtraButton& extra : extras)
            if (extra.before == s.place) {
                *extra.button = namedButton(parent, extra.name, extra.text);
                row->addWidget(*extra.button);
            }
        if (const RowButton& b = s.button; b.button) {
            *b.button
                = namedButton(parent, b.name ? b.name : s.name, b.text.isEmpty() ? s.text : b.text);
            row->addWidget(*b.button);
        }
    }
    return row;
}

QHBoxLayout* okCancelHelpRow(
    Form* form, const RowButtons& buttons, std::initializer_list<ExtraButton> extras)
{
    // The cast selects the QWidget overload; without it the call would come back to this function.
    // The caller's members are filled by this call, so they may be dereferenced only after it.
    QHBoxLayout* row = okCancelHelpRow(static_cast<QWidget*>(form), buttons, extras);
    if (buttons.ok.button) {
        QPushButton* ok = *buttons.ok.button;
        ok->setDefault(true);
        form->setDefaultButton(ok);
    }
    if (buttons.cancel.button)
        form->setCancelButton(*buttons.cancel.button);
    return row;
}

QHBoxLayout* okCancelRow(QDialog* dialog, const RowButtons& buttons)
{
    QHBoxLayout* row = okCancelHelpRow(static_cast<QWidget*>(dialog), buttons);
    if (buttons.ok.button) {
        QPushButton* ok = *buttons.ok.button;
        ok->setDefault(true);
        connectHandler(dialog, ok, &QPushButton::clicked, [dialog] { dialog->accept(); });
    }
    if (buttons.cancel.button)
        connectHandler(
            dialog, *buttons.cancel.button, &QPushButton::clicked, [dialog] { dialog->reject(); });
    return row;
}

} // namespace forms
