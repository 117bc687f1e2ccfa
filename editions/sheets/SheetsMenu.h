#pragma once

namespace stock
{

// Registers the menu items of the stock sheets (MenuDispatch.h).
void registerSheetsMenuHandlers();

} // namespace stock
