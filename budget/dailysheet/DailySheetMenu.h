#pragma once
// Registers the menu items of the daily consumption sheet (and its tool button) and of the
// correction of its real headcounts.

namespace budget
{

void registerDailySheetMenuHandlers();

} // namespace budget
