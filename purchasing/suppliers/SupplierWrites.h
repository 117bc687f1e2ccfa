#pragma once
// The writes and reads of a supplier's deletion, all in the save of the user action.
#include <QStringList>

namespace db
{
class Database;
class Save;
} // namespace db

namespace stock
{

// The catalogue codes of what still refers to supplier `fouId`, in the order the user is
// told them: a movement ("FOU_004"), a turnover that is not 0 ("FOU_002"), a planned purchase
// naming it as supplier or as replacement supplier ("FOU_003"), an order ("FOU_007"). The
// supplier's row is locked first, so that nothing can take it up before the save ends.
QStringList supplierReferences(db::Save& save, db::Database& stock, qint64 fouId);

// Deletes supplier `fouId`, the articles that had it as their usual supplier left without
// one. Throws db::Error (ModifiedElsewhere) when another workstation deleted it meanwhile.
void deleteSupplier(db::Save& save, db::Database& stock, qint64 fouId);

} // namespace stock
