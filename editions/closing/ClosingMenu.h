#pragma once

namespace stock
{

// Registers the menu items of the archived movements and of the year-end (MenuDispatch.h).
void registerClosingMenuHandlers();

} // namespace stock
