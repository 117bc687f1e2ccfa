#pragma once

namespace stock
{

// Registers the menu items of the orders (mitGACommandes, mitGALivraisons and their tool-bar
// buttons), of the purchase orders and of the remaining to deliver.
void registerOrdersMenuHandlers();

} // namespace stock
