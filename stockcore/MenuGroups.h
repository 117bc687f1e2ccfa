#pragma once
// The registration functions of the groups of menu features; each lives beside its
// group's dialogs and registers their items with registerMenuHandler().

namespace stock {

void registerStartupMenuHandlers();          // the about box (stockcore/StartupMenu.cpp)
void registerReferenceMenuHandlers();        // reference data (stockcore/ReferenceMenu.cpp)
void registerReferenceEditionMenuHandlers(); // milk-subsidy and meals-served editions
                                             // (stockcore/ReferenceEditionMenu.cpp)

} // namespace stock
