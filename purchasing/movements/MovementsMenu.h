#pragma once
// Registers the menu items of the stock movements (and their tool buttons).

namespace stock
{

void registerMovementsMenuHandlers();

} // namespace stock
