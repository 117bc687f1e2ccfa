/*
 * Edits the label and rate of a tax, either a percentage (ibdstaxe) or an amount (ibdsTaxeM), as
 * FModeTaxe selects. Typing sets two flags, and OK does nothing but close when neither is set.
 * Otherwise OK checks the values, asks for confirmation if a changed rate affects articles in
 * stock, and looks for a duplicate label. The row and, where needed, the recomputed stock totals
 * then go through one save, after which the saved key is left in globale::gSignet.
 */
#include "stockcore/reference/TfmModifierTaxe.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TaxWrites.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// A free function, so that the initialiser list can give ds_ and source_ the same dataset. The
// choice is made once, while percentMode() reads the state at each call: FModeTaxe must keep its
// value while the dialog is open, or the field names would no longer fit the dataset.
db::DataSet& modeDataSet(const WorkingState& state, TdmMain& dm)
{
    return state.FModeTaxe == u'M' ? dm.ibdsTaxeM : dm.ibdstaxe;
}

} // namespace

TfmModifierTaxe::TfmModifierTaxe(WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , ds_(modeDataSet(state, dm))
    , source_(modeDataSet(state, dm))
    , creation_(creation)
{
    setObjectName(QStringLiteral("fmModifierTaxe"));
    setWindowTitle(creation ? QStringLiteral("Création d'une nouvelle taxe")
                            : QStringLiteral("Modification d'une taxe"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Libellé Taxe"), this), 0, 0);
    dbedtLibelle = boundEdit(this, "dbedtLibelle", &source_, labelField());
    forms::setUpperCase(dbedtLibelle);
    layout->addWidget(dbedtLibelle, 0, 1, 1, 2);

    layout->addWidget(new QLabel(QStringLiteral("Taux"), this), 1, 0);
    dbedtTaux = boundEdit(this, "dbedtTaux", &source_, rateField());
    dbedtTaux->setMaxLength(6);
    // At most two digits before the separator; two decimals for a percentage, four for an
    // amount. A second separator or a third integer digit only replaces a whole selection.
    forms::installKeyRule(dbedtTaux, forms::numericKeys({ percentMode() ? 2 : 4, 2, false }));
    onClick(dbedtTaux, [this] { dbedtTauxMouseDown(); }); // selects the whole rate
    layout->addWidget(dbedtTaux, 1, 1);
    lblUnite = new QLabel(
        percentMode() ? QStringLiteral("(en %)") : QStringLiteral("(en montant)"), this);
    lblUnite->setObjectName(QStringLiteral("lblUnite"));
    layout->addWidget(lblUnite, 1, 2);

    layout->addLayout(
        forms::okCancelHelpRow(this, { .ok = { &btnOK }, .cancel = { &btnAnnuler } }), 2, 0, 1, 3);

    // textEdited is emitted for the user's typing and not when the program sets the text, so
    // showing the row's values does not mark it as changed.
    on(dbedtLibelle, &QLineEdit::textEdited, [this] { labelChanged_ = true; });
    on(dbedtTaux, &QLineEdit::textEdited, [this] { rateChanged_ = true; });
    on(btnOK, &QPushButton::clicked, &TfmModifierTaxe::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierTaxe::btnAnnulerClick);
    FormCreate();
}

TfmModifierTaxe::~TfmModifierTaxe() = default;

bool TfmModifierTaxe::percentMode() const
{
    return state_.FModeTaxe != u'M';
}

QString TfmModifierTaxe::labelField() const
{
    return percentMode() ? QStringLiteral("TAX_LIBELLE") : QStringLiteral("TXM_LIBELLE");
}

QString TfmModifierTaxe::rateField() const
{
    return percentMode() ? QStringLiteral("TAX_TAUX") : QStringLiteral("TXM_TAUX");
}

// The label is kept as it was before any typing; btnOKClick needs it to let a modified tax keep
// its own label.
void TfmModifierTaxe::FormCreate()
{
    setModalResult(forms::mrOk);
    if (ds_.active() && ds_.recNo() >= 0)
        openingLabel_ = ds_.value(labelField()).toString();
}

void TfmModifierTaxe::FormShow()
{
    dbedtLibelle->setFocus();
}

void TfmModifierTaxe::dbedtTauxMouseDown()
{
    dbedtTaux->selectAll();
}

bool TfmModifierTaxe::closeQuestionNeeded() const
{
    return labelChanged_ || rateChanged_;
}

void TfmModifierTaxe::abandon()
{
    dropEdits(ds_, globale::gSignet);
}

void TfmModifierTaxe::btnOKClick()
{
    if (!ds_.active() || ds_.recNo() < 0 || !fieldsValid())
        return;
    // The flags record typing, not a difference: a rate typed again with the same value still goes
    // through the save, though without a revaluation.
    if (!labelChanged_ && !rateChanged_) {
        // Nothing typed: nothing to save (a new row is dropped).
        try {
            ds_.cancelUpdates();
        } catch (const std::exception&) {
            // Nothing was typed and nothing is saved: a cached row left here is never
            // written, since only a save applies cached changes.
        }
        setLastClosing(Closing::Completed, btnOK);
        done(forms::mrCancel);
        return;
    }
    const QString label = ds_.value(labelField()).toString();
    const db::Value rate = ds_.value(rateField());
    if (label.trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("TAX_001")));
        dbedtLibelle->setFocus();
        return;
    }
    // Tested before the rate is read as a number, so that an empty rate is told apart from a rate
    // of 0, which is accepted.
    if (rate.isNull()) {
        forms::showMessage(TexteMessage(QStringLiteral("TAX_006")));
        dbedtTaux->setFocus();
        return;
    }
    // A percentage must stay below 100: 99.99 passes and 100 is refused. Amounts have no such
    // limit here.
    if (percentMode() && rate.toDouble() >= 100) {
        forms::showMessage(TexteMessage(QStringLiteral("TAX_004")));
        dbedtTaux->setFocus();
        return;
    }

    // A new rate of a tax that articles bear changes the value of their stock.
    bool revalue = false;
    const db::Value key
        = ds_.value(percentMode() ? QStringLiteral("TAX_ID") : QStringLiteral("TXM_ID"));
    // Only an existing tax whose rate really differs from the one before the edit can affect
    // stock. Going from 5.5 to 20 leads to the query below; a change of label alone skips it.
    if (!creation_ && !key.isNull() && rate.toDouble() != ds_.oldValue(rateField()).toDouble()) {
        // If the query fails, it is unknown whether stock is affected, so OK stops before anything
        // is posted and the dialog stays open.
        try {
            revalue = articlesBearTax(dm_.STOCKDatabase, percentMode(), key);
        } catch (const std::exception&) {
            forms::information(
                QStringLiteral("Problème lors de l'ouverture de la query ibqryTaxe"));
            return;
        }
        if (revalue
            && !forms::confirm(QStringLiteral("ATTENTION : LE FAIT DE CHANGER CE TAUX (ou MONTANT) "
                                              "VA MODIFIER LA VALORISATION DE VOTRE STOCK !!!\r\n"
                                              "Confirmez-vous cette modification ?")))
            return;
    }

    const std::optional<QStringList> labels = readTextsShown(dm_.STOCKDatabase,
        percentMode() ? QStringLiteral("SELECT TAX_LIBELLE FROM TAXE")
                      : QStringLiteral("SELECT TXM_LIBELLE FROM TAXEM"),
        ds_.componentName());
    if (!labels)
        return;
    // The label equal to openingLabel_ is accepted for an existing tax, as the list also contains
    // the row being edited. A new tax has no such exception.
    if (labels->contains(label) && (creation_ || label != openingLabel_)) {
        forms::showMessage(TexteMessage(QStringLiteral("TAX_002")));
        dbedtLibelle->setFocus();
        return;
    }

    // The position is noted before the save, because reopenOnSaved needs it to find the row even
    // if the cursor has moved.
    const int row = ds_.recNo();
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        ds_.post();
        forms::refuseDuplicate(
            TexteMessage(QStringLiteral("TAX_002")), [&] { ds_.applyUpdates(save); });
        // Comes after applyUpdates and uses the same save, so the totals are computed with the new
        // rate. An exception from it leaves the lambda, and with it the save.
        if (revalue)
            calculeta(save);
    });
    // calculeta leaves both buttons disabled when it throws, so they are enabled again here before
    // the outcome is handled.
    if (outcome != forms::SaveOutcome::Saved) {
        btnOK->setEnabled(true);
        btnAnnuler->setEnabled(true);
    }
    // A refused duplicate keeps the dialog open on the label; the other failures drop the edits
    // and close it with mrAbort.
    if (outcome == forms::SaveOutcome::Refused) {
        dbedtLibelle->setFocus();
        return;
    }
    if (outcome != forms::SaveOutcome::Saved) {
        abandon();
        reopenShown(dm_.ibdsparam);
        endFamilies({ &dm_.ibtEtablissement });
        setLastClosing(Closing::Completed, btnOK);
        done(forms::mrAbort);
        return;
    }
    globale::gSignet = reopenOnSaved(
        ds_, row, percentMode() ? QStringLiteral("TAX_ID") : QStringLiteral("TXM_ID"));
    if (revalue)
        endFamilies({ &dm_.ibtEtablissement }); // its readers see the new totals
    closeCompleted(forms::mrOk, btnOK);
}

// Recomputes the stock totals within the caller's save. Events are processed during the work, so
// the buttons are disabled first: a second OK or a cancel must not start while the save is
// running.
void TfmModifierTaxe::calculeta(db::Save& save)
{
    btnOK->setEnabled(false);
    btnAnnuler->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The callback lets the windows repaint during a long computation, while mouse and
        // keyboard events are held back.
        recomputeStockTotals(
            save, [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    } catch (...) {
        // Override cursors are stacked, so each one set needs its own restore; without this one
        // the wait cursor would remain after a failure. The exception goes on to the save, which
        // has to know that the totals were not completed.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    btnOK->setEnabled(true);
    btnAnnuler->setEnabled(true);
}

// The edits are dropped before the dialog closes, so the opener does not find a half-changed row
// in the dataset.
void TfmModifierTaxe::btnAnnulerClick()
{
    abandon();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
