// The menu registry against the menu tree: every feature's handler answers an item the
// main menu has, so that no registration is lost to a misspelt or renamed item.
#include <gtest/gtest.h>

#include <QSet>

#include "stockcore/app/MainMenu.h"
#include "stockcore/app/MenuRegistration.h"
#include "stockcore/ui/MenuDispatch.h"

namespace
{

TEST(MenuRegistration, EveryRegisteredNameIsAnItemOfTheMainMenu)
{
    stock::registerMenuHandlers();
    QSet<QString> items;
    for (const stock::MenuEntry& e : stock::mainMenuEntries())
        if (!e.name.isEmpty())
            items.insert(e.name);

    const QStringList registered = stock::registeredMenuItems();
    ASSERT_FALSE(registered.isEmpty());
    for (const QString& name : registered)
        EXPECT_TRUE(items.contains(name)) << name.toStdString() << " is not in the main menu";
}

} // namespace
