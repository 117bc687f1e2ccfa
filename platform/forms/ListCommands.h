#pragma once
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <vector>

#include "platform/forms/Buttons.h"

class QAbstractScrollArea;
class QAction;
class QBoxLayout;
class QMenu;
class QPushButton;

namespace forms
{

// The commands of a list window (Ajouter, Modifier, Supprimer, Fermer, Aide...) described once:
// each has a button in the window's column (or row) of buttons and / or an item in a grid's
// pop-up menu, both running the same handler and enabled by the same rule.

// An item of a grid's pop-up menu: the window's member that keeps it, its object name, its
// caption and the menu it goes in (an index in the window's menus). A null member: no item.
struct MenuItem {
    QAction** action = nullptr;
    const char* name = nullptr;
    QString text;
    int menu = 0;
};

// A grid's pop-up menu: the window's member that keeps it (may be null), its object name and
// its grid. Its items stand in the order of the commands, unless `order` names them (object
// names) top down.
struct GridMenu {
    QMenu** menu = nullptr;
    const char* name = nullptr;
    QAbstractScrollArea* grid = nullptr;
    std::vector<const char*> order = {};
};

// What a command runs: a method of the window's class, called on the window that build() is
// given.
class ListHandler
{
public:
    template <typename T>
    requires std::derived_from<T, QWidget> ListHandler(void (T::*method)())
        : run_([method](QWidget* window) { (static_cast<T*>(window)->*method)(); })
    {
    }
    void operator()(QWidget* window) const { run_(window); }

private:
    std::function<void(QWidget*)> run_;
};

// One command. A null button member: no button. No rule: the command is never disabled by
// updateEnabled().
struct ListCommand {
    ColumnButton button;
    MenuItem item;
    ListHandler handler;
    std::function<bool()> enabled = nullptr;
};

enum class ButtonsAt {
    Column, // top down above a stretch, at the side of the grid (buttonColumn)
    Row, // left to right, none taking Enter for itself (buttonRow)
};

class ListCommands
{
public:
    // Builds the buttons in the order of `commands`, the menus and their items, and connects
    // each to its handler, run on `window` inside the handler boundary. Returns the layout of
    // the buttons, which the caller places; the window names its default and cancel buttons
    // itself.
    QBoxLayout* build(QWidget* window, const std::vector<GridMenu>& menus,
        const std::vector<ListCommand>& commands, ButtonsAt at = ButtonsAt::Column);

    // Enables the button and the menu item of each command that has a rule by that rule.
    void updateEnabled() const;

private:
    struct Rule {
        QPushButton* button;
        QAction* action;
        std::function<bool()> enabled;
    };
    std::vector<Rule> rules_;
};

} // namespace forms
