#pragma once
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

#include "purchasing/engine/Movement.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace stock
{
struct WorkingState;
} // namespace stock

// The stock-movement engine: every effect of recording, modifying, correcting and removing
// an entry, an exit or an adjustment, written inside the caller's save and never committed
// here (the caller commits, or adds its own writes first: the prices confirmed after a
// correction, the daily sheet of the last food exit of a day).
//
// Each operation
//  1. reads every running figure it changes with SELECT ... WITH LOCK, rows locked in the
//     save's one lock order (stock::LockOrder, shared with the RunningFigureLocks of the
//     same save): the establishment, the movement rows the operation changes, the
//     activities by ACT_ID, the articles by ART_ID, the suppliers by FOU_ID, the contracts
//     and their lines, the milk-subsidy rows by LAI_ID, the parameters, the order line and
//     its order. A row the save holds already (locked by the dialog's totals or an earlier
//     operation of the save) is read again in place; a row out of that order is a
//     std::logic_error. A row another workstation holds makes the lock wait (with the save's
//     lock timeout); a conflict, deadlock or timeout is a db::Error (isLockConflict) and the
//     caller rolls the save back. A movement row changed or removed by another workstation
//     meanwhile is a db::Error of code ModifiedElsewhere. Once the establishment is held it
//     reads PARAMETRE's exercise year: a row dated in another year is refused
//     (forms::SaveRefused, kClosedYearText), as after a year-end closing made elsewhere.
//  2. computes the new figures from the locked values, following the table of
//     StockEffects.h, and writes them back with one UPDATE per row;
//  3. writes its MOUVEMENT rows and replays the running stock (MVT_STOCKINI) of the
//     article's later movements where the table asks for it: one block run on the server
//     walks the rows in movement order and writes the values from the first that changed on
//     through its cursor, with the signs of StockEffects.h. The weighted average price is not
//     replayed.
//
// MVT_ID: drawn by the table's BEFORE INSERT trigger from GEN_MOUVEMENT_ID and read back
// with RETURNING. Every operation holds the establishment's row lock before it inserts, so
// movement numbers grow in the order the saves commit; a correction inserts its reversal
// row, then its correction row, so the reversal always has the smaller number. The first
// movement since the generator's reset (a new database, or the year-end closing, which
// deletes every movement) is the one saved while MOUVEMENT holds no row: a number drawn
// by a save that rolled back is lost for good (generators ignore rollbacks), so "number 1"
// would miss the first movement after a failed save.
namespace purchasing
{

// The refusal of a movement dated outside the exercise year that PARAMETRE holds when the
// operation runs: the year was closed by another workstation since this run started.
inline const QString kClosedYearText = QStringLiteral(
    "L'exercice a été clôturé sur un autre poste : veuillez relancer le programme.");

// The working state an operation needs (the engine's own, built from the program's by
// engineStateOf).
struct EngineState {
    int nbDecimales = 2; // decimals of amounts: 0, 2 or 3
    QString domain; // the domain code; "GAL" is the food stock
    int academyCode = 0; // files July milk entries by stock::milkPeriod
    int activity = 1; // the current activity
    bool foodDomain() const { return domain == QLatin1String("GAL"); }
};

// The engine's working state in the stock program: the decimals and current activity of
// the program's working state, with the run's domain and academy (globale::gCodeDomaine,
// globale::gAcaCode). Whatever posts movements builds its engine's state with it.
EngineState engineStateOf(const stock::WorkingState& state);

// An order line: its order, article and delivery date.
struct OrderLineKey {
    qint64 orderId = 0;
    qint64 articleId = 0;
    QDateTime date;
    bool operator==(const OrderLineKey& o) const
    {
        return orderId == o.orderId && articleId == o.articleId && date == o.date;
    }
};

// The two rows a correction inserts.
struct CorrectionRows {
    qint64 reversalId = 0;
    qint64 correctionId = 0;
};

// The weighted-average-price check that follows a correction of an entry: needed when the
// corrected article is also the chosen one and its price moved when the corrected entry
// left, or when the chosen article's price moved. Prices at the value precision.
struct PriceCheck {
    bool needed = false;
    bool sameArticle = false; // the corrected article's price is shown, not edited
    qint64 correctedArticleId = 0;
    double correctedArticlePrice = 0; // after the corrected entry left
    qint64 chosenArticleId = 0;
    double chosenArticlePrice = 0; // after the correction was applied
};

struct EntryCorrection {
    CorrectionRows rows;
    PriceCheck priceCheck;
};

class MovementEngine
{
public:
    // On the save's first database, or on `stock` among the databases of the save.
    MovementEngine(db::Save& save, const EngineState& state);
    MovementEngine(db::Save& save, db::Database& stock, const EngineState& state);
    ~MovementEngine();
    MovementEngine(const MovementEngine&) = delete;
    MovementEngine& operator=(const MovementEngine&) = delete;

    // Prepares every statement now (they are otherwise prepared on first use).
    void prepare();

    // Records an entry and returns its MVT_ID. The row's type, activity (1), print flags
    // ("N"), stock before and the price it was not typed in (MVT_PU when typed with taxes,
    // MVT_PUTTC otherwise) are set here. The article's usual supplier becomes the entry's;
    // its supplier reference becomes `supplierReference` when given.
    qint64 addEntry(Movement entry, const std::optional<QString>& supplierReference = std::nullopt);
    // Modifies the entry entry.id: its old values leave, the new ones apply, the running
    // stock is replayed from it (on both articles when it moved). An entry from an order
    // redelivers its order line: `orderLine` when given, else the first that qualifies.
    void modifyEntry(Movement entry, const std::optional<OrderLineKey>& orderLine = std::nullopt);
    // Removes an entry, or a correction of an entry together with its reversal row (the
    // corrected entry becomes an ordinary entry again). Returns the removed row.
    Movement removeEntry(qint64 id, const std::optional<OrderLineKey>& orderLine = std::nullopt);
    // Corrects the entry `correctedId`: its effects leave, the correction's apply, the
    // reversal and correction rows are inserted and the corrected entry is linked to its
    // reversal. The caller shows the price check and calls setWeightedAveragePrice for the
    // prices confirmed, in the same save, before committing.
    EntryCorrection postEntryCorrection(qint64 correctedId, Movement correction);
    // ART_PMP := price (a price confirmed after a correction).
    void setWeightedAveragePrice(qint64 articleId, double price);

    // Records an exit (activity: the current one) and returns its MVT_ID.
    qint64 addExit(Movement exit);
    // Modifies the exit exit.id; supplier, contract, order, free flag, comment and milk kind
    // stay as stored.
    void modifyExit(Movement exit);
    CorrectionRows postExitCorrection(qint64 correctedId, Movement correction);
    // Removes an exit, or a correction of an exit together with its reversal row.
    Movement removeExit(qint64 id);

    // Records an adjustment of adjustment.quantity (negative: a minus adjustment, stored
    // positive) and returns its MVT_ID.
    qint64 addAdjustment(Movement adjustment);
    Movement removeAdjustment(qint64 id);

    // The lines of an order for an article whose delivered quantity is at least `delivered`
    // and stays at 0 or more after `change`, by delivery date: those a modified (delivered =
    // old quantity, change = new − old) or removed (q, −q) entry may move.
    std::vector<OrderLineKey> qualifyingOrderLines(
        qint64 orderId, qint64 articleId, double delivered, double change);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The same order lines read in the caller's transaction `read`, outside any save: what a
// dialog offers to choose before its save, which checks the chosen line again under its
// locks.
std::vector<OrderLineKey> readQualifyingOrderLines(
    db::Transaction& read, qint64 orderId, qint64 articleId, double delivered, double change);

} // namespace purchasing
