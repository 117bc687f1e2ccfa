#pragma once
// The rights tree of a domain: its top-level menus in rank order, each followed by its
// items in rank order, and the rules of the "Droit d'accès" ticks.
#include <QString>

#include <optional>
#include <vector>

namespace rightsdesk
{

// A MENU row of the domain.
struct MenuEntry {
    int menuId = 0;
    QString caption; // LL_MENU
    std::optional<int> parentId; // MENU_PERE_ID; none for a top-level menu
    std::optional<int> rang; // RANG
};

// A row of the tree. The key orders the tree: (menu's rank, item's rank under it; 0 for
// the menu itself). Ranks are strictly increasing positions from 1, whatever RANG holds
// (equal ranks, gaps, empty ranks last, any number of menus and items).
struct MenuTreeRow {
    int menuId = 0;
    QString caption;
    int level = 1; // 1 a top-level menu, 2 an item under it
    int menuRank = 0;
    int itemRank = 0;
    int right = 0; // 1 ticked, 0 not, -1 grey (unchangeable)
};

// The tree of the rows: top-level menus by (RANG, MENU_ID), empty ranks last; under each,
// its items in the same order. Rows whose parent is not a top-level menu of the domain
// are left out (the rights tree has two levels).
std::vector<MenuTreeRow> buildMenuTree(const std::vector<MenuEntry>& entries);

// A click on the tick of row `index`: an unticked row becomes ticked, and with it the
// menu of an item, or the items of a menu; a ticked row becomes unticked, and with a menu
// its items (an item's menu stays ticked); a grey row does not change. True when a tick
// changed.
bool toggleRight(std::vector<MenuTreeRow>& rows, int index);

// Every row ticked (1) or unticked (0); grey rows do not change. True when a tick changed.
bool setAllRights(std::vector<MenuTreeRow>& rows, int value);

} // namespace rightsdesk
