#pragma once
// Registers the menu items of the working date, periods, establishment, display options
// and PDF manuals.

namespace stock
{

void registerParametersMenuHandlers();

} // namespace stock
