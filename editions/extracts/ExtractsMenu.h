#pragma once

namespace stock
{

// Registers the menu item of the extracts for the nutrition program (MenuDispatch.h).
void registerExtractsMenuHandlers();

} // namespace stock
