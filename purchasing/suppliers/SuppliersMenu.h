#pragma once

namespace stock
{

// Registers the menu item of the supplier list (mitGAFournisseurs).
void registerSuppliersMenuHandlers();

} // namespace stock
