#pragma once
// Registers the menu items of the activities, categories and headcounts.

namespace stock
{

void registerActivitiesMenuHandlers();

} // namespace stock
