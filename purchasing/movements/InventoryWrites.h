#pragma once
// The inventory: the choice of its edition, the selection it prints, the stock value of every
// article computed again before it, and the date of the last confirmed inventory.
#include <QDate>
#include <QString>

namespace db
{
class Database;
class Save;
} // namespace db

namespace stock
{

struct InventoryChoice {
    QChar kind = u'A'; // 'A' by article, 'L' by location, 'C' stock control
    bool byLabel = false; // articles by label, else by code
    bool withZero = false; // articles whose stock is 0 listed too
    qint64 locId = 0; // one location (by location and stock control); 0: all
    QString locLibelle;
};

// The FROM, WHERE and ORDER BY of the articles the edition lists (aliased a), with their
// location (l) and unit (u) joined; the location's parameter is :loc.
QString inventorySelection(const InventoryChoice& choice);

// Stores in ART_TOTAL of every article the value of its stock at the valuation price
// (StockValue's stockValue, the rates of its taxes, a missing one 0); an article without stock
// gets none. A value of 0 is stored like any other.
void recomputeArticleTotals(db::Save& save, db::Database& stock, const QString& codeValorisation);

// PAR_DATEINV := `date` (a confirmed inventory by article).
void stampInventoryDate(db::Save& save, db::Database& stock, const QDate& date);

} // namespace stock
