// The menu registry against the menu tree: every feature's handler answers an item the
// main menu has, so that no registration is lost to a misspelt or renamed item.
#include <gtest/gtest.h>

#include <QSet>

#include "editions/closing/YearEndChecks.h"
#include "stock/MainMenu.h"
#include "stock/MenuRegistration.h"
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

// The year-end closing does not link the budget reports: the program's registration gives it
// the food credit's print, without which the closing would print nothing.
TEST(MenuRegistration, TheClosingPrintsTheFoodCreditThroughTheBudgetReports)
{
    stock::registerMenuHandlers();
    EXPECT_TRUE(static_cast<bool>(stock::foodCreditPrinter()));
}

} // namespace
