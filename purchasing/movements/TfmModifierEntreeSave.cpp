// The OK of the entry dialog: its checks in their order, then the one save.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/db/Save.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementFields.h"
#include "purchasing/movements/TfmModifierEntree.h"
#include "purchasing/movements/TfmSelectLigneCde.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Always returns false, so that a check can show its message and fail in one statement.
bool refuse(const QString& code)
{
    forms::showMessage(TexteMessage(code));
    return false;
}

} // namespace

// Stops at the first failure, so the user sees one message at a time. The article comes first
// because later checks read it without testing, as does supplierReference after them.
bool TfmModifierEntree::checksPass()
{
    purchasing::EntryEditors& e = *editors_;
    if (!e.article())
        return refuse(QStringLiteral("ART_007"));
    // Text that is not a number gives no value and is refused with the same message as zero.
    const std::optional<double> quantity = e.number(e.dbedtQuantite);
    if (!quantity || *quantity == 0)
        return refuse(QStringLiteral("MVT_007"));
    if (stored_ && stored_->isMilkKind() && (!openingArticle_ || openingArticle_->milkId == 0))
        return refuse(QStringLiteral("MVT_012"));
    if (mode_ == EntryMode::Modification && stored_) {
        // The old and new quantities are judged with the stocks of both articles, since changing
        // the article takes the entry away from one and gives it to the other. An opening article
        // that could not be read counts as a stock of 0.
        const bool same = e.article()->id == stored_->articleId;
        if (const std::optional<QString> code
            = purchasing::entryChangeRefusal({ stored_->quantity, *quantity, same,
                e.article()->stock, openingArticle_ ? openingArticle_->stock : 0 }))
            return refuse(*code);
    }
    const purchasing::EntryAmounts amounts = e.amounts();
    if (!purchasing::priceVerdictAccepted(purchasing::entryPriceVerdict(
            amounts.netUnitPrice, articlePrices(*e.article()), state_.FCodeValorisation)))
        return false;
    // With taxes included, the typed price is not a net one, so the net price worked out from it
    // is checked instead.
    if (!e.typedPriceAccepted(
            e.withTaxes() ? amounts.netUnitPrice : e.number(e.dbedtPU).value_or(0)))
        return false;
    if (const std::optional<QString> code = purchasing::sheetAndSupplierRefusal(dm_.STOCKDatabase,
            mskDate->date().value_or(QDate()), e.supplierId(), globale::domaineAlimentaire()))
        return refuse(*code);
    return true;
}

// No value and an empty text are different answers. A supplier other than the article's own always
// gets a text, possibly empty; the article's own supplier gets one only when the order line
// carries a reference.
std::optional<QString> TfmModifierEntree::supplierReference()
{
    const purchasing::EntryEditors& e = *editors_;
    const qint64 supplier = e.supplierId();
    const std::optional<DeliveredLine>& d = opening_.delivery;
    if (supplier != e.article()->supplierId) {
        if (d)
            return d->supplierReference;
        return lastOrderedReference(reads_, e.article()->id, supplier).value_or(QString());
    }
    if (d && !d->supplierReference.isEmpty())
        return d->supplierReference;
    return std::nullopt;
}

std::optional<purchasing::OrderLineKey> TfmModifierEntree::chooseOrderLine(
    const purchasing::Movement& m)
{
    if (mode_ != EntryMode::Modification || m.orderId == 0 || opening_.delivery)
        return std::nullopt;
    // The last argument is the change in quantity: an entry going from 10 to 12 passes 2. The user
    // is asked only when at least two lines qualify.
    const std::vector<purchasing::OrderLineKey> lines = purchasing::readQualifyingOrderLines(
        reads_, m.orderId, stored_->articleId, stored_->quantity, m.quantity - stored_->quantity);
    if (lines.size() < 2)
        return std::nullopt;
    return TfmSelectLigneCde::choose(dm_, lines, this);
}

void TfmModifierEntree::btnOKClick(QAbstractButton* button)
{
    // Set before the checks, so it stays set after a refusal until the next click on OK or Cancel.
    suivant_ = button == btnSuivant;
    if (opening_.delivery)
        state_.FLivraisonSuite = suivant_;
    if (mode_ == EntryMode::View) {
        closeCancelled(forms::mrCancel, button);
        return;
    }
    // The exits of the fields run again: a button clicked does not leave the field.
    purchasing::EntryEditors& fields = *editors_;
    if (!fieldsValid() || !movementDateExit(state_, mskDate) || !fields.quantityExit()
        || !fields.rateExit(fields.dbedtRRR) || !fields.rateExit(fields.dbedtESC))
        return;
    if (!checksPass())
        return;
    purchasing::EntryEditors& e = *editors_;
    purchasing::EntrySave request;
    purchasing::Movement& m = request.entry;
    // Starting from the stored movement keeps the values that no field shows; the lines below then
    // overwrite what the dialog edits. m refers to the request's own entry, so these changes reach
    // the save.
    if (stored_)
        m = *stored_;
    e.fill(m);
    m.date = *mskDate->date();
    m.observation = dbedtObservation->text();
    m.comment = dbmemCommentaire->toPlainText();
    if (opening_.delivery)
        m.orderId = opening_.delivery->orderId;
    if (mode_ == EntryMode::Creation)
        request.supplierReference = supplierReference();
    // Has to follow e.fill, as it compares the new quantity in m with the stored one.
    request.orderLine = chooseOrderLine(m);
    request.extraWrites = opening_.extraWrites;
    if (opening_.deliveryWrites) {
        DeliveryRecorded recorded { 0, m.quantity, mskLivraison->date() };
        // The opener's functions are copied into the lambda, which is mutable because the entry's
        // id is known only once the save is running. The first function may be empty, and calling
        // an empty std::function throws, hence the test.
        request.extraWrites
            = [extra = opening_.extraWrites, writes = opening_.deliveryWrites, recorded](
                  db::Save& save, purchasing::MovementEngine& engine, qint64 entryId) mutable {
                  if (extra)
                      extra(save, engine, entryId);
                  recorded.entryId = entryId;
                  writes(save, recorded);
              };
    }
    qint64 id = 0;
    // The id goes to a local first: if the save does not succeed, the dialog stays open and the
    // saved values keep their previous state.
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        id = purchasing::saveEntry(save, purchasing::engineStateOf(state_), request);
    });
    if (outcome != forms::SaveOutcome::Saved)
        return;
    savedId_ = id;
    savedArticle_ = m.articleId;
    savedQuantity_ = m.quantity;
    enchainement_ = !chkSortie->isHidden() && chkSortie->isChecked();
    closeCompleted(forms::mrOk, button);
}

} // namespace stock
