#pragma once
// The registration functions of the groups of menu features; each lives beside its
// group's dialogs and registers their items with registerMenuHandler().

namespace stock
{

void registerStartupMenuHandlers(); // the about box (stockcore/StartupMenu.cpp)
void registerParametersMenuHandlers(); // working date, periods, establishment, options,
                                       // activities, categories, headcounts
                                       // (stockcore/ParametersMenu.cpp)
void registerReferenceMenuHandlers(); // articles, suppliers, units, locations, taxes,
                                      // natures, justifications (stockcore/ReferenceMenu.cpp)
void registerReferenceEditionMenuHandlers(); // milk-subsidy and meals-served editions
                                             // (stockcore/ReferenceEditionMenu.cpp)

} // namespace stock
