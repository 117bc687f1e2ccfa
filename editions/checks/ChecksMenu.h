#pragma once

namespace stock
{

// Registers the menu item of the stock-value consistency check (MenuDispatch.h).
void registerChecksMenuHandlers();

} // namespace stock
