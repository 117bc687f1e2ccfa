#pragma once

namespace db
{
class Database;
}

namespace milkswitch
{

// Turns a stock database made from sql/stock.sql back into the form it had before the
// milk-subsidy switch-over: no VERSIONS_BASE, ONILAIT with one-letter codes and four-decimal
// amounts (no LAI_REGL, no unique code) holding the old categories, keys 1 to 7:
// A, B, C, D, E, I, V. Articles and movements are left as they are; the caller puts
// articles in those categories. The database must not yet have articles in a category.
void makeOlderOnilaitForm(db::Database& d);

// For the demo installation: a stock database in the current form whose articles have no
// milk-subsidy category goes back to the older form (makeOlderOnilaitForm) and gains a milk
// article LAI01 in the old category A, so that the switch-over has something to map. False,
// changing nothing, when the database is not in the current form or an article already has
// a category.
bool makeOlderDemoDatabase(db::Database& d);

} // namespace milkswitch
