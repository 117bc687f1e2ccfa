#pragma once

namespace stock
{

// Registers the menu items of the stock lists (MenuDispatch.h).
void registerListsMenuHandlers();

} // namespace stock
