// The rights tree's order and the rules of its ticks.
#include <gtest/gtest.h>

#include "rights/rightsdesk/MenuTree.h"

using namespace rightsdesk;

namespace
{

// "caption level.menuRank.itemRank" of each row of the tree.
QStringList shape(const std::vector<MenuTreeRow>& tree)
{
    // One string per row lets a whole tree be compared with a single EXPECT_EQ, which also catches
    // a missing, extra or misplaced row. A menu row has itemRank 0, so menu X in first place reads
    // "X 1.1.0" and its second item b reads "b 2.1.2".
    QStringList out;
    for (const MenuTreeRow& r : tree)
        out << QStringLiteral("%1 %2.%3.%4")
                   .arg(r.caption)
                   .arg(r.level)
                   .arg(r.menuRank)
                   .arg(r.itemRank);
    return out;
}

// An entry without a parent becomes a menu, a level 1 row. An empty rang stands for a row whose
// rank was never filled in.
MenuEntry top(int id, const char* caption, std::optional<int> rang)
{
    return { id, QString::fromLatin1(caption), std::nullopt, rang };
}

// The parent is the id of another entry and nothing here checks that it exists, which lets a case
// pass 99 to get an item without a menu.
MenuEntry sub(int id, const char* caption, int parent, std::optional<int> rang)
{
    return { id, QString::fromLatin1(caption), parent, rang };
}

} // namespace

TEST(MenuTree, MenusInRankOrderEachFollowedByItsItems)
{
    struct Case {
        const char* what;
        std::vector<MenuEntry> entries;
        QStringList tree;
    };
    // The ranks expected are positions counted again from 1, not the rang delivered: "avec" has
    // rang 5 but comes out as 1.1.0 because it is the first menu. Ids settle equal rangs, so A (id
    // 3) precedes B (id 7) although B is given first.
    const Case cases[] = {
        { "ranks as delivered, rows in any order",
            { sub(3, "b", 1, 2), top(4, "Y", 2), sub(2, "a", 1, 1), top(1, "X", 1),
                sub(5, "c", 4, 1) },
            { "X 1.1.0", "a 2.1.1", "b 2.1.2", "Y 1.2.0", "c 2.2.1" } },
        { "ten menus and more compare as numbers",
            { top(10, "M10", 10), top(9, "M9", 9), top(2, "M2", 2), top(11, "M11", 11),
                top(1, "M1", 1) },
            { "M1 1.1.0", "M2 1.2.0", "M9 1.3.0", "M10 1.4.0", "M11 1.5.0" } },
        { "equal ranks keep the order of the keys",
            { top(7, "B", 1), top(3, "A", 1), sub(8, "b2", 3, 1), sub(6, "b1", 3, 1) },
            { "A 1.1.0", "b1 2.1.1", "b2 2.1.2", "B 1.2.0" } },
        { "empty ranks come last", { top(1, "sans", std::nullopt), top(2, "avec", 5) },
            { "avec 1.1.0", "sans 1.2.0" } },
        { "an item under an item is left out",
            { top(1, "X", 1), sub(2, "a", 1, 1), sub(3, "deep", 2, 1), sub(4, "lost", 99, 1) },
            { "X 1.1.0", "a 2.1.1" } },
        { "no row", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shape(buildMenuTree(c.entries)), c.tree);
    }
}

TEST(MenuTree, AHundredAndFiftyItemsStayUnderTheirMenu)
{
    std::vector<MenuEntry> entries { top(1, "Gros", 1), top(2, "Suivant", 2) };
    for (int i = 1; i <= 150; ++i)
        entries.push_back(sub(100 + i, "item", 1, i));
    const auto tree = buildMenuTree(entries);
    // Two menus and 150 items make 152 rows: "Gros" at index 0, its items at 1 to 150, "Suivant"
    // at 151. The assertion stops the test before the indexes below could run past a shorter tree.
    ASSERT_EQ(tree.size(), 152u);
    EXPECT_EQ(tree[150].itemRank, 150);
    EXPECT_EQ(tree[151].caption, QStringLiteral("Suivant"));
    EXPECT_EQ(tree[151].menuRank, 2);
}

TEST(MenuTree, TicksFollowTheMenuOfAnItemAndTheItemsOfAMenu)
{
    // Two menus of two items: rows 0 (menu A), 1, 2, 3 (menu B), 4.
    const std::vector<MenuEntry> entries { top(1, "A", 1), sub(2, "a1", 1, 1), sub(3, "a2", 1, 2),
        top(4, "B", 2), sub(5, "b1", 4, 1) };
    struct Case {
        const char* what;
        std::vector<int> before;
        int clicked;
        std::vector<int> after;
        bool changed;
    };
    // In right, 1 is ticked, 0 unticked and -1 grey. The tick spreads both ways but the untick
    // only downwards: clicking row 2 also ticks menu row 0, while unticking row 1 leaves row 0 at
    // 1. Menu B's rows 3 and 4 keep their values in each case.
    const Case cases[] = {
        { "an item ticks its menu", { 0, 0, 0, 0, 0 }, 2, { 1, 0, 1, 0, 0 }, true },
        { "a menu ticks its items", { 0, 0, 0, 0, 0 }, 0, { 1, 1, 1, 0, 0 }, true },
        { "a menu unticks its items", { 1, 1, 0, 1, 1 }, 0, { 0, 0, 0, 1, 1 }, true },
        { "an item unticked leaves its menu", { 1, 1, 1, 0, 0 }, 1, { 1, 0, 1, 0, 0 }, true },
        { "a grey row does not change", { 0, -1, 0, 0, 0 }, 1, { 0, -1, 0, 0, 0 }, false },
        { "a menu's grey item stays grey", { 0, -1, 0, 0, 0 }, 0, { 1, -1, 1, 0, 0 }, true },
        { "outside the tree", { 0, 0, 0, 0, 0 }, 9, { 0, 0, 0, 0, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // toggleRight changes the tree in place, so each case builds a new one and then lays its
        // own ticks over it.
        auto tree = buildMenuTree(entries);
        for (size_t i = 0; i < tree.size(); ++i)
            tree[i].right = c.before[i];
        EXPECT_EQ(toggleRight(tree, c.clicked), c.changed);
        std::vector<int> after;
        for (const auto& r : tree)
            after.push_back(r.right);
        EXPECT_EQ(after, c.after);
    }
}

TEST(MenuTree, AllOrNothingLeavesGreyRowsAndSaysWhetherAnythingChanged)
{
    auto tree = buildMenuTree({ top(1, "A", 1), sub(2, "a1", 1, 1), sub(3, "a2", 1, 2) });
    // Row 2 is item a2; greying it by hand gives setAllRights a row it has to pass over.
    tree[2].right = -1;
    EXPECT_TRUE(setAllRights(tree, 1));
    EXPECT_EQ(tree[0].right, 1);
    EXPECT_EQ(tree[1].right, 1);
    EXPECT_EQ(tree[2].right, -1);
    // Rows 0 and 1 are already 1, and the grey row left at -1 does not count as a change, so the
    // second call reports false.
    EXPECT_FALSE(setAllRights(tree, 1));
    EXPECT_TRUE(setAllRights(tree, 0));
    EXPECT_EQ(tree[2].right, -1);
}
