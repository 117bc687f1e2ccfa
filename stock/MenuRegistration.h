#pragma once
// The one place that fills the menu registry: each feature folder registers its own items.

namespace stock
{

void registerStartupMenuHandlers(); // the about box (stock/StartupMenu.cpp)

// Registers every feature's handlers once.
void registerMenuHandlers();

} // namespace stock
