#pragma once

namespace stock
{

// Registers the menu items of the minimum stocks (mitGSStocksMinimums) and the inventory
// (mitVSInventaire).
void registerInventoryMenuHandlers();

} // namespace stock
