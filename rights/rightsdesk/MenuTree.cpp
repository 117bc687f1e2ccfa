/*
 * Turns a domain's flat menu rows into an ordered two-level list and keeps its ticks consistent.
 * The items of a menu sit in one block right after it, and toggleRight relies on this to find an
 * item's menu above it and a menu's items below it.
 */
#include "rights/rightsdesk/MenuTree.h"

#include <algorithm>

namespace rightsdesk
{
namespace
{

bool before(const MenuEntry& a, const MenuEntry& b)
{
    if (a.rang.has_value() != b.rang.has_value())
        return a.rang.has_value(); // empty ranks last
    if (a.rang && *a.rang != *b.rang)
        return *a.rang < *b.rang;
    // The id settles equal ranks: (rank 2, id 9), (rank 2, id 4) and (no rank, id 1) come out as
    // 4, 9, 1.
    return a.menuId < b.menuId;
}

bool setRight(MenuTreeRow& row, int value)
{
    if (row.right == -1 || row.right == value)
        return false;
    row.right = value;
    return true;
}

} // namespace

std::vector<MenuTreeRow> buildMenuTree(const std::vector<MenuEntry>& entries)
{
    std::vector<MenuEntry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), before);
    std::vector<MenuTreeRow> tree;
    int menuRank = 0;
    for (const MenuEntry& menu : sorted) {
        if (menu.parentId)
            continue;
        // Positions are counted, not copied from RANG: menus ranked 5, 5 and empty get 1, 2 and 3.
        ++menuRank;
        tree.push_back({ menu.menuId, menu.caption, 1, menuRank, 0, 0 });
        int itemRank = 0;
        for (const MenuEntry& item : sorted) {
            if (item.parentId == menu.menuId)
                tree.push_back({ item.menuId, item.caption, 2, menuRank, ++itemRank, 0 });
        }
    }
    return tree;
}

bool toggleRight(std::vector<MenuTreeRow>& rows, int index)
{
    if (index < 0 || index >= int(rows.size()) || rows[size_t(index)].right == -1)
        return false;
    MenuTreeRow& row = rows[size_t(index)];
    const int value = row.right == 1 ? 0 : 1;
    row.right = value;
    if (row.level == 2) {
        if (value == 1) {
            for (int i = index - 1; i >= 0; --i) {
                if (rows[size_t(i)].level == 1) {
                    setRight(rows[size_t(i)], 1);
                    break;
                }
            }
        }
        return true;
    }
    for (size_t i = size_t(index) + 1; i < rows.size() && rows[i].level == 2; ++i)
        setRight(rows[i], value);
    return true;
}

bool setAllRights(std::vector<MenuTreeRow>& rows, int value)
{
    bool changed = false;
    // setRight must stay on the left of the "||": the other way round, the first change would
    // short-circuit the calls for the remaining rows.
    for (MenuTreeRow& row : rows)
        changed = setRight(row, value) || changed;
    return changed;
}

} // namespace rightsdesk
