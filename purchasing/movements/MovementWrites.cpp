/*
 * Saves, removes and corrects entries through the MovementEngine, and looks up the planned
 * purchase of an article. The order is the same in the three writes: read what the engine is about
 * to change, let it write, then check the stocks that result. A check that fails throws, so the
 * caller gets no result and must not commit the save. Price questions take two steps:
 * entryCorrectionPriceCheck obtains what to ask, and postEntryCorrectionChecked posts with the
 * answer if the question still holds.
 */
#include "purchasing/movements/MovementWrites.h"

#include <set>

#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "purchasing/engine/MovementRecord.h"
#include "purchasing/movements/MovementFields.h"
#include "purchasing/movements/StockInSave.h"
#include "stockcore/base/LockOrder.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace purchasing
{
namespace
{

// readPlanned reads these columns by position, so a change of their order here must be made there
// too. The text ends with a space because a WHERE is appended to it.
const QString kPlannedPurchase
    = QStringLiteral("SELECT M.MAR_ID, M.MAR_CODE, M.MAR_LIBELLE, M.MAR_TYPE, P.PAA_PU, "
                     "P.FOU_ID, P.PAA_IDFOU2, P.PAA_DATEFOU2 FROM PAA P "
                     "JOIN MARCHE M ON (P.MAR_ID = M.MAR_ID) ");

std::optional<PlannedPurchase> readPlanned(db::Query& q)
{
    q.open();
    // Only the first row is used; when several can match, the ORDER BY of the query decides which
    // one.
    if (q.eof())
        return std::nullopt;
    PlannedPurchase p;
    p.contractId = q.field(0).toInt64();
    p.code = q.field(1).toString();
    p.label = q.field(2).toString();
    p.type = q.field(3).toString();
    p.unitPrice = q.field(4).toDouble();
    p.supplierId = q.field(5).toInt64();
    p.replacementId = q.field(6).toInt64();
    p.replacementFrom = q.field(7).toDate();
    q.close();
    return p;
}

// The stock of an article that the save holds locked, read again in the save.
double lockedStock(db::Save& save, qint64 articleId)
{
    // The lock keeps other workstations from changing the stock between this read and the commit.
    // The logic_error points to a wrong order of calls in the program, not to something the user
    // can put right.
    if (!stock::LockOrder::of(save).holds(stock::LockOrder::Stage::Article, { articleId }))
        throw std::logic_error("the stock of an article not locked by the save");
    return db::firstValue(save.transaction(),
        QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ART"),
        { { QStringLiteral("ART"), articleId } })
        .toDouble();
}

// The supplier of a movement saved: removed by another workstation meanwhile, the save is
// refused (the engine moves the turnover of suppliers that exist only).
void requireSupplier(db::Save& save, qint64 supplierId)
{
    // A movement without a supplier has key 0 and nothing to look up.
    if (supplierId == 0)
        return;
    db::Query q(
        save.transaction(), QStringLiteral("SELECT FOU_ID FROM FOURNISSEUR WHERE FOU_ID = :FOU"));
    q.setParam(QStringLiteral("FOU"), supplierId);
    q.open();
    const bool found = !q.eof();
    q.close();
    if (!found)
        throw forms::SaveRefused(
            QStringLiteral("Le fournisseur n° %1 a été supprimé sur un autre poste.")
                .arg(supplierId));
}

void refuseWith(const std::optional<QString>& code)
{
    // The refusal travels as an exception because the writes it judges are already made in the
    // save; a returned code could be overlooked and the save committed.
    if (code)
        throw forms::SaveRefused(stock::TexteMessage(*code));
}

} // namespace

qint64 PlannedPurchase::supplierOn(const QDate& day) const
{
    // With a replacement from 10 March, 9 March still gives the first supplier and 10 March the
    // replacement. A replacement without a date applies on any day.
    if (replacementId != 0 && (!replacementFrom.isValid() || replacementFrom <= day))
        return replacementId;
    return supplierId;
}

std::optional<PlannedPurchase> plannedPurchaseIn(
    db::Transaction& t, qint64 contractId, qint64 articleId)
{
    db::Query q(t, kPlannedPurchase + QStringLiteral("WHERE M.MAR_ID = :MAR AND P.ART_ID = :ART"),
        QStringLiteral("ibqryPAA"));
    q.setParam(QStringLiteral("MAR"), contractId);
    q.setParam(QStringLiteral("ART"), articleId);
    return readPlanned(q);
}

std::optional<PlannedPurchase> plannedPurchaseOn(
    db::Transaction& t, qint64 articleId, const QDate& day)
{
    // Contracts are valid on their first and last days too. If several cover the day, the lowest
    // MAR_ID wins, which keeps the choice the same from one call to the next.
    db::Query q(t,
        kPlannedPurchase
            + QStringLiteral("WHERE P.ART_ID = :ART AND M.MAR_DEBUT <= :D AND M.MAR_FIN >= :D "
                             "ORDER BY M.MAR_ID"),
        QStringLiteral("ibqryPAA"));
    q.setParam(QStringLiteral("ART"), articleId);
    q.setParam(QStringLiteral("D"), day);
    return readPlanned(q);
}

std::optional<QString> sheetAndSupplierRefusal(
    db::Database& stock, const QDate& day, qint64 supplierId, bool readSheets)
{
    // The daily sheet comes first, so its message wins when the supplier is missing as well. With
    // readSheets false the database is not read.
    if (readSheets && stock::beforeLastDailySheet(stock, day))
        return QStringLiteral("MVT_006");
    if (supplierId == 0)
        return QStringLiteral("FOU_001");
    return std::nullopt;
}

std::optional<Movement> readMovement(db::Transaction& t, qint64 id)
{
    db::Query q(t,
        QStringLiteral("SELECT ") + MovementRecord::columns()
            + QStringLiteral(" FROM MOUVEMENT WHERE MVT_ID = :ID"),
        QStringLiteral("ibqryMvt"));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.eof())
        return std::nullopt;
    Movement m = MovementRecord::read(q);
    q.close();
    return m;
}

qint64 saveEntry(db::Save& save, const EngineState& state, const EntrySave& request)
{
    MovementEngine engine(save, state);
    qint64 id = request.entry.id;
    std::optional<Movement> before;
    if (id == 0) {
        id = engine.addEntry(request.entry, request.supplierReference);
    } else {
        // Must be read before modifyEntry: afterwards the row names the new article, and the one
        // it left could no longer be found for the check below.
        before = readMovement(save.transaction(), id);
        engine.modifyEntry(request.entry, request.orderLine);
    }
    requireSupplier(save, request.entry.supplierId);
    const double stock = lockedStock(save, request.entry.articleId);
    // The stock read already includes the entry, hence the quantity 0: the checks judge the figure
    // as it stands.
    refuseWith(stockLimitRefusal(stock, 0));
    if (before) {
        refuseWith(adjustmentRefusal(stock, 0));
        // Moving an entry to another article takes its quantity from the old one: an entry of 8
        // leaving an article with a stock of 5 ends at -3 and is refused.
        if (before->articleId != request.entry.articleId)
            refuseWith(adjustmentRefusal(lockedStock(save, before->articleId), 0));
    }
    // Runs last, once the checks have passed and the key of a new entry is known.
    if (request.extraWrites)
        request.extraWrites(save, engine, id);
    return id;
}

Movement removeEntryChecked(db::Save& save, const EngineState& state, qint64 id,
    const std::optional<OrderLineKey>& orderLine)
{
    MovementEngine engine(save, state);
    // The row and the entry it corrects are read first, since the removal takes away the row that
    // links them.
    const std::optional<Movement> row = readMovement(save.transaction(), id);
    std::optional<Movement> corrected;
    if (row && row->linkedId != 0)
        corrected = readMovement(save.transaction(), row->linkedId);
    const Movement removed = engine.removeEntry(id, orderLine);
    // A set, so that a correction naming the same article as its entry is checked once.
    std::set<qint64> articles { removed.articleId };
    if (corrected)
        articles.insert(corrected->articleId);
    // Quantity 0 again, because the removal is already in the stock; removalRefusal is used here
    // for its own message code.
    for (qint64 articleId : articles)
        refuseWith(removalRefusal({ 0, lockedStock(save, articleId), std::nullopt }));
    return removed;
}

namespace
{

// The correction posted with its stock checks.
EntryCorrection postCorrection(
    MovementEngine& engine, db::Save& save, qint64 correctedId, const Movement& correction)
{
    const EntryCorrection posted = engine.postEntryCorrection(correctedId, correction);
    const PriceCheck& check = posted.priceCheck;
    requireSupplier(save, correction.supplierId);
    // With another article, the corrected one loses the entry's quantity and may fall below 0, so
    // it is checked as well as the chosen one.
    if (!check.sameArticle)
        refuseWith(adjustmentRefusal(lockedStock(save, check.correctedArticleId), 0));
    const double chosenStock = lockedStock(save, check.chosenArticleId);
    refuseWith(stockLimitRefusal(chosenStock, 0));
    refuseWith(adjustmentRefusal(chosenStock, 0));
    return posted;
}

bool sameCheck(const PriceCheck& a, const PriceCheck& b)
{
    // Prices are compared exactly, without rounding: the slightest difference counts as a change.
    return a.needed == b.needed && a.sameArticle == b.sameArticle
        && a.correctedArticleId == b.correctedArticleId
        && a.correctedArticlePrice == b.correctedArticlePrice
        && a.chosenArticleId == b.chosenArticleId && a.chosenArticlePrice == b.chosenArticlePrice;
}

} // namespace

PriceCheck entryCorrectionPriceCheck(
    db::Save& save, const EngineState& state, qint64 correctedId, const Movement& correction)
{
    MovementEngine engine(save, state);
    // The correction is really posted in `save` to obtain its price check, stock checks included.
    // Nothing here takes the rows back, so a caller that only wants the question must not commit.
    return postCorrection(engine, save, correctedId, correction).priceCheck;
}

CorrectionRows postEntryCorrectionChecked(db::Save& save, const EngineState& state,
    qint64 correctedId, const Movement& correction, const PriceCheck& asked,
    const std::optional<ConfirmedPrices>& prices)
{
    MovementEngine engine(save, state);
    const EntryCorrection posted = postCorrection(engine, save, correctedId, correction);
    const PriceCheck& check = posted.priceCheck;
    // The user answered about the prices in `asked`. If they have changed since, the answer no
    // longer applies, and the exception comes before any price is set.
    if (!sameCheck(check, asked))
        throw PricesChanged();
    // Without confirmed prices the correction is kept and this function sets no average price.
    if (check.needed && prices) {
        // The corrected article gets its own price only when it differs from the chosen one;
        // otherwise the single price below covers both.
        if (prices->correctedArticle && !check.sameArticle)
            engine.setWeightedAveragePrice(check.correctedArticleId,
                core::roundToValuePrecision(*prices->correctedArticle, state.nbDecimales));
        engine.setWeightedAveragePrice(check.chosenArticleId,
            core::roundToValuePrecision(prices->chosenArticle, state.nbDecimales));
    }
    return posted.rows;
}

} // namespace purchasing
