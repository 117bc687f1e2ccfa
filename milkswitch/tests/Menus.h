#pragma once
// Reaching milkswitch's actions as a user does: through the menus shown on the main window's
// menu bar and the pop-up menu of a list.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace milkswitchtest
{

// The menu of the bar with this title, when the bar shows it.
inline QMenu* barMenu(QMainWindow& window, const QString& title)
{
    for (QAction* a : window.menuBar()->actions())
        if (a->menu() && a->isVisible() && a->text() == title)
            return a->menu();
    return nullptr;
}

// The titles of the menus the bar shows.
inline QStringList barTitles(QMainWindow& window)
{
    QStringList titles;
    for (QAction* a : window.menuBar()->actions())
        if (a->menu() && a->isVisible())
            titles << a->text();
    return titles;
}

// The captions of the items a user can choose in a menu (shown and enabled).
inline QStringList reachable(const QMenu* menu)
{
    QStringList captions;
    if (menu)
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled())
                captions << a->text();
    return captions;
}

// The item of a menu with this caption that a user can choose; nullptr when there is none.
inline QAction* item(const QMenu* menu, const QString& caption)
{
    if (menu)
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && a->text() == caption)
                return a;
    return nullptr;
}

} // namespace milkswitchtest
