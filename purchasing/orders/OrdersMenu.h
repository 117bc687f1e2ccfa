#pragma once

namespace stock
{

// Registers the menu items of the orders (mitGACommandes and its tool-bar button).
void registerOrdersMenuHandlers();

} // namespace stock
