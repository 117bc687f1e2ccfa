#pragma once
// The minimum stocks of the articles, saved together.
#include <QString>

#include <map>
#include <optional>

namespace db
{
class Database;
class Save;
} // namespace db

namespace stock
{

// The refusal of a minimum stock typed (G_010 "VALEUR TROP GRANDE" from 1000000 on); an
// empty text is 0.
std::optional<QString> minimumStockRefusal(double value);

// Writes the minimum stock of each article of `values` (ART_ID → ART_STOCKMINI).
void saveMinimumStocks(db::Save& save, db::Database& stock, const std::map<qint64, double>& values);

} // namespace stock
