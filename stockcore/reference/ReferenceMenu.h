#pragma once
// Registers the menu items of the units, locations, taxes, exit natures and justifications.

namespace stock
{

void registerReferenceMenuHandlers();

} // namespace stock
