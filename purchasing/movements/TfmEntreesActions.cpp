// The actions of the entries list: its views and sort, its dialogs and the removal.
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/TfmCorrectionEntree.h"
#include "purchasing/movements/TfmEntrees.h"
#include "purchasing/movements/TfmSelectLigneCde.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

const QString kRemoveQuestion = QStringLiteral("Voulez-vous vraiment supprimer ce mouvement ?\n");

// Any value other than 'N' counts as printed, an empty one included, and one of the two flags is
// enough.
bool printed(const purchasing::Movement& m)
{
    return m.onDailySheet != QLatin1String("N") || m.onArticleSheet != QLatin1String("N");
}

} // namespace

// Reads the movement again by its number and takes only the supplier and unit labels from the list
// row. If the movement can no longer be read, the labels keep their previous text.
void TfmEntrees::showDetail()
{
    const std::optional<purchasing::Movement> row
        = stock::readMovement(dm_.STOCKDatabase, currentId());
    if (!row)
        return;
    // An article that cannot be read gives an empty text, so the other details are still shown.
    const auto articleText = [this](qint64 id) {
        const std::optional<stock::ArticleFacts> a = stock::readArticle(dm_.STOCKDatabase, id);
        return a ? a->code + QStringLiteral(" ") + a->label : QString();
    };
    const QString supplier = QString::number(row->supplierId) + u' '
        + ibdsMvt2_.value(QStringLiteral("FOU_LIBELLE")).toString();
    const QString price = core::formatFixed(row->unitPrice, 3);
    if (row->type == QLatin1String("C")) {
        // The correction row points to the movement it corrects through linkedId. That movement
        // fills the first column and the correction the second; if it cannot be read, the first
        // column is emptied so that nothing remains from the previous row.
        const std::optional<purchasing::Movement> corrected
            = stock::readMovement(dm_.STOCKDatabase, row->linkedId);
        lblArticleC2->setText(articleText(row->articleId));
        lblFournisseurC2->setText(supplier);
        lblQuantiteC2->setText(core::formatQuantity(row->quantity));
        lblPUC2->setText(price);
        lblArticleC1->setText(corrected ? articleText(corrected->articleId) : QString());
        // Only the number is shown here, because the supplier label in the list row belongs to the
        // correction's supplier, which may differ.
        lblFournisseurC1->setText(corrected ? QString::number(corrected->supplierId) : QString());
        lblQuantiteC1->setText(corrected ? core::formatQuantity(corrected->quantity) : QString());
        lblPUC1->setText(corrected ? core::formatFixed(corrected->unitPrice, 3) : QString());
    } else {
        lblArticle->setText(articleText(row->articleId));
        lblFournisseur->setText(supplier);
        lblQuantite->setText(core::formatQuantity(row->quantity) + u' '
            + ibdsMvt2_.value(QStringLiteral("UNI_LIBELLE")).toString());
        lblReferences->setText(row->observation);
        lblPU->setText(price);
    }
}

// Coming back to the entries restarts on those not printed yet, whichever sheet choice was checked
// before. The title and the sheet choices hidden by the other two main views are restored, and the
// list ends on its last row.
void TfmEntrees::rdbEntreesClick()
{
    rdbNonediteees->setChecked(true);
    rdbToutes->parentWidget()->setVisible(true);
    lblTitre->setText(QStringLiteral("Liste des entrées"));
    reread();
}

void TfmEntrees::rdbToutesClick()
{
    // A sheet choice counts only while rdbEntrees is checked, since whereClause() looks at the
    // main group first. The next two handlers do the same.
    rdbEntrees->setChecked(true);
    reread();
}

void TfmEntrees::rdbEditeesClick()
{
    rdbEntrees->setChecked(true);
    reread();
}

void TfmEntrees::rdbNonediteesClick()
{
    rdbEntrees->setChecked(true);
    reread();
}

void TfmEntrees::rdbCorrectionsentreesClick()
{
    // The sheet choices do not apply to this view, so their parent widget is hidden; their
    // selection is kept but has no effect.
    rdbToutes->parentWidget()->setVisible(false);
    lblTitre->setText(QStringLiteral("Liste des entrées corrigées"));
    reread();
}

void TfmEntrees::rdbEetECClick()
{
    rdbToutes->parentWidget()->setVisible(false);
    lblTitre->setText(globale::domaineAlimentaire()
            ? QStringLiteral("Liste des entrées et des entrées corrigées")
            : QStringLiteral("Liste des entrées"));
    reread();
}

// Takes the grid's position counted from 0 and stores it counted from 1: clicking the date,
// position 1, stores 2 and sorts by MVT_DATE. The columns after the article label have no sort
// order and are ignored. The current movement stays selected across the new order.
void TfmEntrees::tsDBgrdEntreesHeadingClick(int column)
{
    if (column > 2)
        return;
    sortColumn_ = column + 1;
    reread(currentId());
}

// Each turn opens a fresh entry dialog, offers the linked exit if asked for, then reads the list
// again on the new entry. The loop goes on only when an entry was saved and the user asked for
// another; closing without saving or a failed read ends it.
void TfmEntrees::btnAjouterClick()
{
    for (;;) {
        const EntryOpening opening;
        TfmModifierEntree dialog(state_, dm_, opening, this);
        forms::showIfReady(dialog);
        // Stays 0 when nothing was recorded, in which case the read below ends on the last row.
        const qint64 saved = dialog.entreeEnregistree();
        if (dialog.enchainement())
            EnchainementSortie(dialog.articleEnregistre(), dialog.quantiteEnregistree());
        if (!reread(saved))
            return;
        if (!(saved != 0 && dialog.suivant()))
            return;
    }
}

void TfmEntrees::openEntry(EntryMode mode, qint64 id)
{
    EntryOpening opening;
    opening.mode = mode;
    opening.movementId = id;
    TfmModifierEntree dialog(state_, dm_, opening, this);
    forms::showIfReady(dialog);
}

void TfmEntrees::btnModifierClick()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    openEntry(EntryMode::Modification, id);
    // The list is read again whether or not the dialog saved, as the row may have changed in the
    // meantime.
    reread(id);
}

void TfmEntrees::btnVisualiserClick()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    // Corrections have a dialog of their own. The flag in CorrectionOpening is true for viewing
    // here and false for creating in btnCorrigerClick().
    if (ibdsMvt2_.value(QStringLiteral("MVT_TYPE")).toString() == QLatin1String("C")) {
        TfmCorrectionEntree dialog(state_, dm_, CorrectionOpening { true, id }, this);
        forms::showIfReady(dialog);
    } else {
        openEntry(EntryMode::View, id);
    }
    reread(id);
}

void TfmEntrees::btnCorrigerClick()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    qint64 saved = 0;
    {
        TfmCorrectionEntree dialog(state_, dm_, CorrectionOpening { false, id }, this);
        forms::showIfReady(dialog);
        saved = dialog.correctionEnregistree();
    }
    // Goes to the new correction when one was saved, otherwise back to the entry. A view limited
    // to entries does not list the correction, and the cursor then falls on the last row.
    reread(saved != 0 ? saved : id);
}

// Shows a message for each refusal it meets. The checks on the kind of movement run even after an
// earlier refusal, so a printed entry in the food domain can show MVT_001 and then MVT_013. An
// article that cannot be read skips the checks that need it.
bool TfmEntrees::removalAllowed(const purchasing::Movement& row)
{
    db::Database& stockDb = dm_.STOCKDatabase;
    const bool gal = globale::domaineAlimentaire();
    bool allowed = true;
    if (gal && printed(row)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_001")));
        allowed = false;
    }
    const std::optional<stock::ArticleFacts> article = stock::readArticle(stockDb, row.articleId);
    std::optional<purchasing::Movement> corrected;
    if (row.linkedId != 0)
        corrected = stock::readMovement(stockDb, row.linkedId);
    // The engine judges the removal from the row's quantity and the article's current stock. It
    // also gets the corrected quantity, but only when both movements concern the same article: a
    // correction of 12 on an entry of 10 passes 12 and 10, and with different articles the 10 is
    // left out.
    if (allowed && article) {
        purchasing::RemovedEntry removed { row.quantity, article->stock, std::nullopt };
        if (corrected && corrected->articleId == row.articleId)
            removed.sameArticleCorrectedQuantity = corrected->quantity;
        if (const std::optional<QString> code = purchasing::removalRefusal(removed)) {
            forms::showMessage(TexteMessage(*code));
            allowed = false;
        }
    }
    const QString mvt013 = TexteMessage(QStringLiteral("MVT_013"));
    if (row.isMilkKind() && article && article->milkId == 0) {
        forms::showMessage(mvt013);
        return false;
    }
    // The corrected movement may concern another article, so its own article is read and tested
    // separately.
    if (corrected && corrected->isMilkKind()) {
        const std::optional<stock::ArticleFacts> c
            = stock::readArticle(stockDb, corrected->articleId);
        if (c && c->milkId == 0) {
            forms::showMessage(mvt013);
            return false;
        }
    }
    return allowed;
}

// Works in two stages: the checks and questions come first, on data read outside the save, then
// the removal runs in one save. Only the movement's number and the chosen order line are passed on
// to that save.
void TfmEntrees::btnSupprimerClick()
{
    const qint64 id = currentId();
    if (id == 0)
        return;
    // Reads the movement again because the list may be out of date. If it has gone, the user gets
    // the conflict message and a fresh list.
    const std::optional<purchasing::Movement> row = stock::readMovement(dm_.STOCKDatabase, id);
    if (!row) {
        forms::showMessage(forms::kSaveConflictText);
        reread();
        return;
    }
    // The confirmation is asked only once the removal is allowed, so a refused one shows its
    // reasons and no question.
    if (!removalAllowed(*row) || !forms::confirm(kRemoveQuestion))
        return;
    const purchasing::EngineState engineState = purchasing::engineStateOf(state_);
    std::optional<purchasing::OrderLineKey> line;
    if (row->type == QLatin1String("E") && row->orderId != 0) {
        // The order lines the removal may give back to, for the user to choose among; the
        // save checks the one chosen again under its locks.
        const std::vector<purchasing::OrderLineKey> lines
            = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& t) {
                  // The change in delivered quantity is negative because the entry is being taken
                  // back: removing 5 passes 5 and then -5.
                  return purchasing::readQualifyingOrderLines(
                      t, row->orderId, row->articleId, row->quantity, -row->quantity);
              });
        // The user is asked only when there is a real choice. With no line or just one, `line`
        // stays empty.
        if (lines.size() > 1)
            line = TfmSelectLigneCde::choose(dm_, lines, this);
    }
    runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { purchasing::removeEntryChecked(save, engineState, id, line); });
    reread();
}

TfmEntrees::DeliveryOutcome TfmEntrees::ajouterLivraison(
    const DeliveredLine& line, const purchasing::EntryExtraWrites& writes)
{
    // This form hands over extra writes, while the other overload sets deliveryWrites and
    // offerNext; both then go through deliver().
    EntryOpening opening;
    opening.delivery = line;
    opening.extraWrites = writes;
    return deliver(opening);
}

TfmEntrees::DeliveryOutcome TfmEntrees::ajouterLivraison(
    const DeliveredLine& line, bool offerNext, const DeliveryWrites& writes)
{
    EntryOpening opening;
    opening.delivery = line;
    opening.deliveryWrites = writes;
    opening.offerNext = offerNext;
    return deliver(opening);
}

// Shows the dialog once and copies its results before it is destroyed. The list is not read again
// here, and repeating for a next delivery is left to the caller.
TfmEntrees::DeliveryOutcome TfmEntrees::deliver(EntryOpening opening)
{
    TfmModifierEntree dialog(state_, dm_, opening, this);
    forms::showIfReady(dialog);
    DeliveryOutcome outcome;
    outcome.saved = dialog.entreeEnregistree() != 0;
    // A request for the next delivery counts only if this one was saved. The quantity and the date
    // are copied either way, so the caller must look at `saved` first.
    outcome.suivant = outcome.saved && dialog.suivant();
    outcome.quantity = dialog.quantiteEnregistree();
    outcome.nextDelivery = dialog.prochaineLivraison();
    // The linked exit is handled before returning, so the caller gets the outcome only after that
    // dialog has closed. What happens to the exit does not change the outcome.
    if (dialog.enchainement())
        EnchainementSortie(dialog.articleEnregistre(), dialog.quantiteEnregistree());
    return outcome;
}

void TfmEntrees::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmEntrees::BtnAideClick()
{
    showHelp();
}

} // namespace stock
