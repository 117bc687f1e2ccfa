#pragma once

namespace stock
{

// Registers the menu item of the contract list (mitGAMarches).
void registerContractsMenuHandlers();

} // namespace stock
