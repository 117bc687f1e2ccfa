#pragma once
// Registers the menu items of the revenue forecast and the realised revenue.

namespace stock
{
struct MenuContext;
void registerRevenueMenuHandlers();
} // namespace stock

namespace budget
{
// The forecast of a stock other than food: not available in this version.
void openNonFoodForecast(stock::MenuContext& c);
} // namespace budget
