#pragma once
// What each feature item of the main menu opens. The main form looks an item's handler
// up here when the item is chosen; an item without a handler says that the function is
// not available in this version. Each group of features registers its handlers in its
// own folder (see stock/MenuRegistration.cpp).
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/forms/Form.h"

class QWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// What a handler works with: the main window (owner of modeless child windows), the
// working state and the main data module.
struct MenuContext {
    QWidget* mainWindow = nullptr;
    WorkingState& state;
    TdmMain& dm;
    // Opens a modeless child window in the main window's MDI area.
    std::function<void(QWidget*)> addChildWindow;
    // Applies the menu visibility that depends on the working state (the Dotations items
    // after a forecast or a year-end closing).
    std::function<void()> refreshMenus;
};

using MenuHandler = std::function<void(MenuContext&)>;

void registerMenuHandler(const QString& itemName, MenuHandler handler);
// The handler of an item, or nullptr when the feature is not built.
const MenuHandler* menuHandler(const QString& itemName);
// The items that have a handler, in name order.
QStringList registeredMenuItems();

// What the main window shows of the working state (its caption, the menus that follow the
// activity), applied again after a dialog changed it.
std::function<void()> refreshMenusOf(MenuContext& c);

// The text shown for an item whose feature is not available.
QString fonctionNonDisponible(const QString& caption);

// The two ways a handler shows a dialog of the form convention: "if ready" shows it only
// when its preparation left the modal result at OK; "always" shows it in any case.
// Both return the result the dialog closed with.
template <typename Dialog, typename... Args> int openIfReady(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    return forms::showIfReady(dialog);
}
template <typename Dialog, typename... Args> int openAlways(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    return dialog.showModal();
}

} // namespace stock
