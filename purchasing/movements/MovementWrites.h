#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "purchasing/engine/MovementEngine.h"
#include "purchasing/movements/MovementChecks.h"
#include "stockcore/ui/FormRoutines.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

// What the entry dialogs read about the rows they show, and what the save of an entry, of
// its removal and of its correction adds to the movement engine's operation: the stock
// checks on the article rows the engine locked, and the writes of the opener (the
// deliveries window's order line and order). Nothing here commits: the dialog's one save
// (stock::runStockSave) does.
namespace purchasing
{

// The planned purchase of an article in a supply contract.
struct PlannedPurchase {
    qint64 contractId = 0;
    QString code; // MAR_CODE
    QString label; // MAR_LIBELLE
    QString type; // MAR_TYPE
    double unitPrice = 0; // PAA_PU, the indicative price
    qint64 supplierId = 0; // FOU_ID
    qint64 replacementId = 0; // PAA_IDFOU2, 0 for none
    QDate replacementFrom; // PAA_DATEFOU2
    // The supplier of an entry dated `day`: the replacement supplier from its date on.
    qint64 supplierOn(const QDate& day) const;
    QString caption() const { return code + QStringLiteral(" - ") + label; }
};

// The planned purchase of `articleId` in the contract `contractId`.
std::optional<PlannedPurchase> plannedPurchaseIn(
    db::Transaction& t, qint64 contractId, qint64 articleId);
// The planned purchase of `articleId` whose contract covers `day` (the first found).
std::optional<PlannedPurchase> plannedPurchaseOn(
    db::Transaction& t, qint64 articleId, const QDate& day);

// The last checks of the save of an entry or of its correction: a date before the last daily
// consumption sheet (MVT_006, when `readSheets`), then no supplier (FOU_001). The code of
// the refusal; nothing when the movement passes.
std::optional<QString> sheetAndSupplierRefusal(
    db::Database& stock, const QDate& day, qint64 supplierId, bool readSheets);

// The movement `id` as stored; nothing when another workstation removed it.
std::optional<Movement> readMovement(db::Transaction& t, qint64 id);

// Writes an opener adds to the save of an entry, after the engine's operation: the entry's
// MVT_ID is given.
using EntryExtraWrites = std::function<void(db::Save&, MovementEngine&, qint64 entryId)>;

// The save of an entry dialog.
struct EntrySave {
    Movement entry; // id 0: a new entry; otherwise the entry modified
    std::optional<QString> supplierReference; // a new entry's reference for its article
    std::optional<OrderLineKey> orderLine; // the order line a modified entry redelivers
    EntryExtraWrites extraWrites;
};

// Records or modifies the entry, then checks that its supplier was not removed meanwhile,
// and the stock of the articles it moved as the save holds them: a modified entry may not leave its
// article, or the article it left, below 0 (MVT_009); no entry may bring its article's stock to
// 1000000 (MVT_003). A refusal throws forms::SaveRefused with the message. Then the opener's
// writes. Returns the entry's MVT_ID.
qint64 saveEntry(db::Save& save, const EngineState& state, const EntrySave& entry);

// Removes the entry or the correction of an entry `id`, with `orderLine` for an entry
// delivered against an order, then checks that no article it took from is left below 0
// (MVT_002). Returns the removed row.
Movement removeEntryChecked(db::Save& save, const EngineState& state, qint64 id,
    const std::optional<OrderLineKey>& orderLine = std::nullopt);

// The weighted average prices the user confirmed after a correction: the corrected
// article's (only when it is not the chosen one) and the chosen article's.
struct ConfirmedPrices {
    std::optional<double> correctedArticle;
    double chosenArticle = 0;
};

// The price check of the correction of the entry `correctedId` as its save would find it:
// the correction posted in `save` and the stock of both articles checked (the corrected
// article not below 0: MVT_009; the chosen one under 1000000: MVT_003). The caller rolls
// `save` back (stock::runStockTrialSave) and asks about the prices with no lock held.
PriceCheck entryCorrectionPriceCheck(
    db::Save& save, const EngineState& state, qint64 correctedId, const Movement& correction);

// The prices of a price check moved by another workstation between the check and the save.
inline const QString kPricesChangedText
    = QStringLiteral("Les prix moyens pondérés ont été modifiés sur un autre poste entre-temps : "
                     "veuillez les vérifier à nouveau.");
struct PricesChanged : forms::SaveRefused {
    PricesChanged()
        : forms::SaveRefused(kPricesChangedText)
    {
    }
};

// Posts the correction as entryCorrectionPriceCheck did, then writes the prices confirmed
// for the check `asked`, rounded to the value precision (none when `prices` is empty: the
// recomputed ones stay). A check that no longer matches `asked` refuses the save with
// PricesChanged: the user is asked again. Returns the rows inserted.
CorrectionRows postEntryCorrectionChecked(db::Save& save, const EngineState& state,
    qint64 correctedId, const Movement& correction, const PriceCheck& asked,
    const std::optional<ConfirmedPrices>& prices);

} // namespace purchasing
