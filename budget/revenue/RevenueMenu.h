#pragma once
// Registers the menu items of the revenue forecast and the realised revenue.

namespace stock
{
struct MenuContext;
void registerRevenueMenuHandlers();
} // namespace stock

namespace budget
{
// The revenue forecast of a stock other than food (TFmBudgetNonAlim).
void openNonFoodForecast(stock::MenuContext& c);
} // namespace budget
