#pragma once
// Registers the menu item of the articles (and its tool button).

namespace stock
{

void registerArticlesMenuHandlers();

} // namespace stock
