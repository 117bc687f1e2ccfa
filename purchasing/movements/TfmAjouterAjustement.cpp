/*
 * Takes one signed stock correction from the user, previews the stock it would leave, and posts it
 * in a single save. Choosing an article fills article_ and unitPrice_, which the preview and OK
 * then rely on; typing a quantity changes only the preview. OK checks the fields in turn, reads
 * the article a second time, and hands a Movement to saveNewAdjustment inside runStockSave. Its
 * result stays in saved_ for the opener, and is empty after a cancel or a save that did not go
 * through.
 */
#include "purchasing/movements/TfmAjouterAjustement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/AdjustmentWrites.h"
#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmAjouterAjustement::TfmAjouterAjustement(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QStringLiteral("fmAjouterAjustement"));
    setWindowTitle(QStringLiteral("Création d'une correction de stock sur un article"));
    setHelpContext(33);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("CORRECTION"), this);
    auto* g = new QGridLayout(group);
    mskDate = new forms::DateEdit(group);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = forms::namedButton(group, "spdDate", QStringLiteral("..."));
    rxdblkcmbCodeArt = new QComboBox(group);
    rxdblkcmbCodeArt->setObjectName(QStringLiteral("rxdblkcmbCodeArt"));
    rxdblkcmbLibelleArt = new QComboBox(group);
    rxdblkcmbLibelleArt->setObjectName(QStringLiteral("rxdblkcmbLibelleArt"));
    dbedtQuantite = new QLineEdit(group);
    dbedtQuantite->setObjectName(QStringLiteral("dbedtQuantite"));
    quantityKeys(dbedtQuantite, true);
    dbtextUniteC = namedLabel(group, "dbtextUniteC");
    dbtextPU = namedLabel(group, "dbtextPU");
    dbedtJustificatif = new QLineEdit(group);
    dbedtJustificatif->setObjectName(QStringLiteral("dbedtJustificatif"));
    // This text becomes the movement's observation, so its length is limited at entry.
    dbedtJustificatif->setMaxLength(30);
    spdJustificatif = forms::namedButton(group, "spdJustificatif", QStringLiteral("Justificatif"));
    dbgdrJustificatif = new QListWidget(group);
    dbgdrJustificatif->setObjectName(QStringLiteral("dbgdrJustificatif"));
    dbgdrJustificatif->hide();
    dbtextStockAvant = namedLabel(group, "dbtextStockAvant");
    lblStockApres2 = namedLabel(group, "lblStockApres2");
    lblStockApres2->setStyleSheet(QStringLiteral("color: red"));
    // Each button and unit beside its field.
    auto caption = [group](const char* text) { return new QLabel(QString::fromUtf8(text), group); };
    g->addWidget(caption("Date de la correction :"), 0, 0);
    g->addWidget(mskDate, 0, 1);
    g->addWidget(spdDate, 0, 2, Qt::AlignLeft);
    g->addWidget(caption("Article"), 1, 0);
    g->addWidget(rxdblkcmbCodeArt, 1, 1);
    g->addWidget(rxdblkcmbLibelleArt, 1, 2);
    g->addWidget(caption("Qté réelle mouvementée"), 2, 0);
    g->addWidget(dbedtQuantite, 2, 1);
    g->addWidget(dbtextUniteC, 2, 2);
    g->addWidget(caption("P.U. HT :"), 3, 0);
    g->addWidget(dbtextPU, 3, 1);
    g->addWidget(caption("Justificatif"), 4, 0);
    g->addWidget(dbedtJustificatif, 4, 1);
    g->addWidget(spdJustificatif, 4, 2, Qt::AlignLeft);
    g->addWidget(dbgdrJustificatif, 5, 1, 1, 2);
    g->addWidget(caption("Quantité avant mvt :"), 6, 0);
    g->addWidget(dbtextStockAvant, 6, 1);
    g->addWidget(caption("Quantité après mvt :"), 7, 0);
    g->addWidget(lblStockApres2, 7, 1);
    g->setColumnStretch(2, 1);
    layout->addWidget(group);
    forms::widenFields(this);
    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &BtnOK, "BtnOK" },
            .cancel = { &BtnAnnuler, "BtnAnnuler" },
            .help = { &BtnAide, "BtnAide" } }));

    // The lists drive both combo boxes, code and label, and report a choice from either through
    // the one callback. They must exist before FormCreate, which fills them.
    articles_ = std::make_unique<ArticleLists>(
        rxdblkcmbCodeArt, rxdblkcmbLibelleArt, [this](qint64) { rxdblkcmbCodeArtChange(); });
    on(BtnOK, &QPushButton::clicked, &TfmAjouterAjustement::BtnOKClick);
    on(BtnAnnuler, &QPushButton::clicked, &TfmAjouterAjustement::BtnAnnulerClick);
    on(BtnAide, &QPushButton::clicked, &TfmAjouterAjustement::BtnAideClick);
    on(spdDate, &QPushButton::clicked, &TfmAjouterAjustement::spdDateClick);
    on(spdJustificatif, &QPushButton::clicked, &TfmAjouterAjustement::spdJustificatifClick);
    on(dbedtQuantite, &QLineEdit::textChanged, &TfmAjouterAjustement::dbedtQuantiteChange);
    onFieldExit(mskDate, [this] { mskDateExit(); });
    onFieldExit(dbedtQuantite, [this] { dbedtQuantiteExit(); });
    // Runs last because it writes to the widgets and fills articles_, all created above.
    FormCreate();
}

TfmAjouterAjustement::~TfmAjouterAjustement() = default;

void TfmAjouterAjustement::FormCreate()
{
    // The modal result doubles as a readiness flag before the dialog is shown: it stays mrOk
    // unless one of the two lists fails to fill. When the article list fails, the justifications
    // are not read at all.
    setModalResult(forms::mrOk);
    mskDate->setDate(state_.dateTravail());
    lblStockApres2->clear();
    if (!articles_->fill(dm_.STOCKDatabase, false)
        || !fillJustifications(dm_.STOCKDatabase, dbgdrJustificatif, dbedtJustificatif))
        setModalResult(forms::mrAbort);
}

void TfmAjouterAjustement::rxdblkcmbCodeArtChange()
{
    // An empty read also empties article_, so the preview stops following the quantity and OK
    // answers with ART_007 until an article is chosen.
    article_ = articles_->read();
    if (!article_)
        return;
    dbtextStockAvant->setText(quantityText(article_->stock));
    dbtextUniteC->setText(article_->unit);
    // The price depends on the valuation code of the working state. It is kept unformatted in
    // unitPrice_, which is what gets saved; the decimals setting affects only the label.
    unitPrice_ = article_->valuationPrice(state_.FCodeValorisation);
    dbtextPU->setText(core::formatUnitPrice(unitPrice_, state_.FNbDecimales));
    // The preview starts from the article's stock, so it has to be computed again even though the
    // quantity did not change.
    dbedtQuantiteChange();
}

void TfmAjouterAjustement::dbedtQuantiteChange()
{
    if (!article_)
        return;
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    // The quantity carries its own sign, so a plain sum is enough: a stock of 12.5 with -2 typed
    // shows 10.5. Text that does not read as a number clears the label instead of leaving an
    // outdated result.
    if (q)
        lblStockApres2->setText(quantityText(article_->stock + *q));
    else
        lblStockApres2->clear();
}

void TfmAjouterAjustement::dbedtQuantiteExit()
{
    // Setting the text fires textChanged, so the preview is refreshed too and shows the stock
    // unchanged.
    if (dbedtQuantite->text().trimmed().isEmpty())
        dbedtQuantite->setText(QStringLiteral("0"));
}

void TfmAjouterAjustement::mskDateExit()
{
    movementDateExit(state_, mskDate);
}

void TfmAjouterAjustement::spdDateClick()
{
    pickMovementDate(state_, mskDate);
}

void TfmAjouterAjustement::spdJustificatifClick()
{
    dbgdrJustificatif->setVisible(!dbgdrJustificatif->isVisible());
}

void TfmAjouterAjustement::BtnOKClick()
{
    if (!fieldsValid())
        return;
    // Repeats the field's exit handling before the date is used below, in case OK was triggered
    // while the date field still had the focus.
    movementDateExit(state_, mskDate);
    if (dbedtJustificatif->text().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_010")));
        return;
    }
    if (!article_) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_007")));
        return;
    }
    const std::optional<double> q = quantityGiven(dbedtQuantite);
    if (!q)
        return;
    // The stock may have moved since the article was chosen, so the check below uses this second
    // reading and not the figure on screen. When nothing comes back, article_ is dropped and the
    // user must choose again.
    const std::optional<ArticleFacts> now = articles_->read();
    if (!now) {
        article_.reset();
        return;
    }
    // Tested before the save starts, so the user gets the message with the entries still in the
    // form.
    if (purchasing::adjustmentRefusal(now->stock, *q)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
        return;
    }
    // A date field left without a date falls back to the working date, and the daily sheet check
    // applies to that date as well.
    const QDate day = mskDate->date().value_or(state_.dateTravail());
    if (beforeLastDailySheet(dm_.STOCKDatabase, day)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_006")));
        return;
    }
    purchasing::Movement adjustment;
    adjustment.date = day;
    adjustment.articleId = article_->id;
    // The sign is passed on as typed: -2 takes two units from the stock. The price is the one
    // displayed, while the tax rates come from the second reading.
    adjustment.quantity = *q;
    adjustment.unitPrice = unitPrice_;
    const TaxRates rates = now->rates;
    adjustment.vatRate = rates.vat;
    adjustment.taxRate = rates.percentTax;
    adjustment.taxAmount = rates.amountTax;
    adjustment.observation = dbedtJustificatif->text();
    const purchasing::EngineState engine = purchasing::engineStateOf(state_);
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) {
                // The assignment happens inside the save, before its outcome is known.
                saved_ = purchasing::saveNewAdjustment(save, dm_.STOCKDatabase, engine, adjustment);
            })
        != forms::SaveOutcome::Saved) {
        // An id set by a save that then failed would send the opener looking for a row that does
        // not exist. The dialog stays open so that the user can correct the entry or cancel.
        saved_.reset();
        return;
    }
    closeCompleted(forms::mrOk, BtnOK);
}

void TfmAjouterAjustement::BtnAnnulerClick()
{
    closeCancelled(forms::mrCancel, BtnAnnuler);
}

void TfmAjouterAjustement::BtnAideClick()
{
    showHelp();
}

} // namespace stock
