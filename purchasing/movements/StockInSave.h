#pragma once
#include <QString>

namespace db
{
class Database;
class Save;
} // namespace db

// The stock checks of a movement's save, made again after the engine's operation on the
// article rows it locked: what another workstation saved between the dialog's check and OK
// is seen here, and the save is refused instead of leaving a stock below 0.
namespace purchasing
{

// What a movement says of an article that another workstation removed meanwhile.
QString articleGoneText();

// ART_STOCKQTE of the article as the save sees it (its row is held by the save's lock).
// An article that no longer exists refuses the save (forms::SaveRefused).
double stockInSave(db::Save& save, db::Database& stock, qint64 articleId);

// Refuses the save with the catalogue text of `code` when the article's stock, at the three
// decimals of the quantities, is below 0.
void refuseStockBelowZero(
    db::Save& save, db::Database& stock, qint64 articleId, const QString& code);

} // namespace purchasing
