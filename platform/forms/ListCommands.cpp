/*
 * Turns a table of command descriptions into buttons, pop-up menu items and connections. build()
 * makes the buttons first, then the menus, writing the new pointers through the members that each
 * command names; its last pass reads those members back, so it must stay last. It also keeps each
 * rule with its button and action, which updateEnabled() applies whenever the window calls it.
 * build() does not apply the rules itself.
 */
#include "platform/forms/ListCommands.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <cstring>

#include "platform/forms/Handler.h"

namespace forms
{

namespace
{

// The place of an item in its menu: its rank in the menu's order, else after the ordered ones
// in the order of the commands.
std::size_t rankIn(const GridMenu& menu, const MenuItem& item, std::size_t command)
{
    // Names are compared by content, so no item may have a null name once the menu has an order.
    // With three ordered names, the second ranks 1, while an unlisted item of command 4 ranks 3 +
    // 4 = 7, after all the ordered ones.
    const auto named = std::find_if(menu.order.begin(), menu.order.end(),
        [&](const char* name) { return std::strcmp(name, item.name) == 0; });
    return named != menu.order.end() ? std::size_t(named - menu.order.begin())
                                     : menu.order.size() + command;
}

} // namespace

QBoxLayout* ListCommands::build(QWidget* window, const std::vector<GridMenu>& menus,
    const std::vector<ListCommand>& commands, ButtonsAt at)
{
    QBoxLayout* layout = nullptr;
    std::vector<ColumnButton> buttons;
    for (const ListCommand& c : commands)
        if (c.button.button)
            buttons.push_back(c.button);
    if (at == ButtonsAt::Column) {
        layout = buttonColumn(window, buttons);
    } else {
        std::vector<std::pair<const char*, QString>> row;
        for (const ColumnButton& b : buttons)
            row.emplace_back(b.name, b.text);
        const NamedButtons made = buttonRow(window, row);
        // The row was given only names and texts, so its buttons are stored in the members here,
        // matched by index.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            *buttons[i].button = made.buttons[i];
        layout = made.layout;
    }

    for (std::size_t m = 0; m < menus.size(); ++m) {
        const GridMenu& menu = menus[m];
        QMenu* popup = gridPopupMenu(window, menu.grid, menu.name);
        if (menu.menu)
            *menu.menu = popup;
        std::vector<std::pair<std::size_t, const ListCommand*>> items;
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].item.action && commands[i].item.menu == int(m))
                items.emplace_back(rankIn(menu, commands[i].item, i), &commands[i]);
        std::stable_sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [rank, c] : items)
            *c->item.action = namedAction(popup, c->item.name, c->item.text);
    }

    for (const ListCommand& c : commands) {
        // The handler is copied, so the caller's commands may go once build() returns.
        const auto run = [window, handler = c.handler] { handler(window); };
        QPushButton* button = c.button.button ? *c.button.button : nullptr;
        QAction* action = c.item.action ? *c.item.action : nullptr;
        if (button)
            connectHandler(window, button, &QPushButton::clicked, run);
        if (action)
            connectHandler(window, action, &QAction::triggered, run);
        // Rules are appended with plain pointers: the buttons and actions must outlive the calls
        // to updateEnabled().
        if (c.enabled)
            rules_.push_back({ button, action, c.enabled });
    }
    return layout;
}

void ListCommands::updateEnabled() const
{
    for (const Rule& r : rules_) {
        // Asked once per command, so that the button and the menu item agree.
        const bool on = r.enabled();
        if (r.button)
            r.button->setEnabled(on);
        if (r.action)
            r.action->setEnabled(on);
    }
}

} // namespace forms
