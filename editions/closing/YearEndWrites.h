#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db
{
class Database;
class Save;
} // namespace db

// The roll-over of the stock database into a new year, as one save: the stock totals valued
// again, every movement of the year archived into HISTORIQUE and then deleted, the
// parameters, activities, articles, establishment, suppliers and milk-subsidy quantities
// carried over, the yearly tables emptied, the orders kept or deleted. The save holds the
// establishment's row from its start: a movement save of another workstation waits for it,
// then finds the new year and refuses its movement of the old one. The generators are set
// once the save committed (setYearEndGenerators); a run that ended in between leaves them to
// the next start (repairYearStartGenerators). A failure leaves the year as it was.
namespace stock
{

struct YearEnd {
    int oldYear = 0;
    bool food = true; // the food domain "GAL"
    bool keepOrders = false; // keep the old year's validated orders
    // Refuse the roll-over when another connection is attached to the database, checked
    // again inside the save once the establishment is held.
    bool alone = false;
    int newYear() const { return oldYear + 1; }
    QDate newYearStart() const { return QDate(newYear(), 1, 1); }
};

// One statement of the roll-over: run in the food domain only, or in every domain.
struct YearEndRule {
    const char* step; // what the progress window shows
    bool foodOnly;
    const char* sql; // parameters among :NEW_YEAR, :D, :D_MINUS_1, :DEC31, :MAR31, :APR1,
                     // :AUG31, :SEP1, :PREC
};
// The carry-over of the tables that follows the archive, in order.
const std::vector<YearEndRule>& yearEndRules();
// The rules that apply to a domain.
std::vector<YearEndRule> yearEndRulesFor(bool food);

// Whether the old year holds validated orders that the user may keep.
bool hasValidatedOrders(db::Database& database, int oldYear);

struct YearEndCounts {
    qint64 archived = 0;
};

// The whole roll-over in `save`. `step` is told each step as it starts. Throws
// forms::SaveRefused when a movement has no article or unit to archive it with, and with `y.alone`
// when another connection is attached (kOthersAttachedText).
YearEndCounts rollOverYear(
    db::Save& save, const YearEnd& y, const std::function<void(const QString&)>& step = {});

extern const QString kOthersAttachedText;

// After the commit: GEN_MOUVEMENT_ID to 0, in the food domain GEN_FCJ_ID to 0, and
// GEN_COMMANDE_ID to the new year × 100000. Safe to run again.
void setYearEndGenerators(db::Database& database, const YearEnd& y);

// At start-up: a year started (PAR_DEBUTANNEE "O") with no movement yet has its movement
// generator at 0, and with no daily sheet yet its sheet generator at 0 (a closing that ended
// between its commit and setYearEndGenerators left them running on). Done in a save that
// holds the establishment, which every save drawing a movement or sheet number holds too;
// returns whether a generator was set. Throws db::Error.
bool repairYearStartGenerators(db::Database& database);

// Deletes the purchase-order PDF files of `folder` made for establishment `uaj` and domain
// `codeDomaine`, except those of the orders `keptOrders`. Returns the files deleted.
QStringList deleteOrderFiles(const QString& folder, const QString& uaj, const QString& codeDomaine,
    const QList<qint64>& keptOrders);

} // namespace stock
