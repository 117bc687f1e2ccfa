#pragma once
// Registers the menu items of the milk-subsidy amounts and of the milk-subsidy and
// meals-served editions.

namespace stock
{

void registerOnilaitMenuHandlers();

} // namespace stock
