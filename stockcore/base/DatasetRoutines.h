#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"

// The routines that every feature of the stock program uses on datasets: open with a
// uniform message naming the component that failed, execute a statement placed in a
// dataset, roll back every transaction of a data module, put back the main data module's
// statements, find the period of a date, read an article's reference at its supplier. (The
// rounding of unit prices, Arrondi, is core::Arrondi of platform/core/Rounding.h.)
namespace stock
{

class TdmMain;

// Rolls back, in component order, every transaction that is active. When a rollback fails
// it stops there: the information box "Problècme lors de la fermeture de la Transaction "
// followed by that transaction's component name, and false; the transactions after it
// are left as they are. True otherwise (nothing active: true, nothing shown).
bool AnnuleTransactions(const std::vector<db::Transaction*>& transactions);
bool AnnuleTransactions(TdmMain& module);

// Ends the reading of a dialog or a report: rolls back each of `transactions` that is active
// (its datasets close and forget what was not saved), then closes `dataSets`. When one fails
// it stops there, shows G_004 "Problème lors du Rollback de la base de données" and returns
// false.
bool endFamilies(std::initializer_list<db::Transaction*> transactions,
    std::initializer_list<db::DataSet*> dataSets = {});

// Opens the dataset (its statements are prepared at the opening; `prepare` is kept for
// the callers' sake). On failure: the information box "Problème lors de l'ouverture de la
// table " followed by the dataset's component name, false, and the dataset stays closed.
bool OuvreTable(db::DataSet& dataSet, bool prepare = false);

// The same for a query: "Problème lors de l'ouverture de la query " + its name.
bool OuvreQuery(db::Query& query, bool prepare = false);

// Executes the statement that a feature put in the dataset's select statement (an update
// or a delete, with the dataset's parameters) in the save of the user action, without
// opening a result. On failure: the save rolled back (a box never waits while a save holds its
// locks), then the information box "Problème lors de la mise à jour de la table " followed by
// the component name, and false.
bool ValideTable(db::Save& save, db::DataSet& dataSet, bool prepare = false);

// The supplier's code for the article on its latest order line from that supplier (the
// highest order number); nothing when the article was never ordered from it.
std::optional<QString> lastOrderedReference(
    db::Transaction& transaction, const db::Value& artId, const db::Value& fouId);

// Puts back the design select statement of the main data module's shared datasets, after a
// feature replaced one of them for a filtered or sorted view. Opens nothing.
void ReinitSQLDmMain(TdmMain& module);

// The period of a date and the six period bounds as texts ("dd/mm/yyyy", followed by the
// time when it is not midnight).
struct Periode {
    int numero = 0; // 1, 2 or 3; 0: the date is in no period
    std::array<QString, 6> bornes; // start and end of periods 1, 2 and 3
};

// Reads PARAMETRE again through the main data module's ibdsparam (its statement set to
// "select * from parametre ", opened by OuvreTable), then rolls back ibtParam and closes
// ibdsparam. Bounds are inclusive. Without a PARAMETRE row every bound is "30/12/1899";
// a bound left empty is an empty text and its period holds no date. When ibdsparam cannot
// be opened (its message shown), ibtParam is rolled back and forms::Abort is thrown.
Periode NumeroPeriode(TdmMain& module, const QDate& date);

} // namespace stock
