#pragma once
// The tree of the main menu `mmuALIM`: component names (the rights pass and the
// profiles database's MENU rows refer to them), captions with their access keys, and
// the hint each item shows in the status bar.
#include <QString>

#include <vector>

namespace stock
{

struct MenuEntry {
    QString name; // component name; empty for a separator
    QString caption; // "&" marks the access key
    QString parent; // component name of the parent; empty for a top-level menu
    QString hint; // shown in the status bar
    bool checkable = false;
};

// Every entry, parents before their children, in menu order.
const std::vector<MenuEntry>& mainMenuEntries();

// The tool-bar buttons: component name, hint, and the menu item whose handler they share.
struct ToolButtonEntry {
    QString name;
    QString hint;
    QString menuItem;
};
const std::vector<ToolButtonEntry>& toolButtonEntries();

} // namespace stock
