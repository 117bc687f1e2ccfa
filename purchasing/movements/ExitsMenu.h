#pragma once
// Registers the menu items of the exits (and their tool button) and of the adjustments.

namespace stock
{

void registerExitsMenuHandlers();

} // namespace stock
