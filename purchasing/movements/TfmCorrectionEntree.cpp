/*
 * Corrects a stock entry already posted, or shows a correction made earlier. The constructor
 * builds the widgets, then FormCreate reads the movements and fills two pages: the entry as it
 * stood, and the right values in the fields of the shared EntryEditors. OK repeats the field
 * exits, runs checksPass, works out the prices in a trial save, has them confirmed if needed and
 * posts the correction, going round again when the prices moved meanwhile. The corrected entry and
 * its article, read on opening, stay the basis of the checks and stock figures.
 */
#include "purchasing/movements/TfmCorrectionEntree.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementFields.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/TfmModifierEntree.h"
#include "purchasing/movements/TfmModifierPMP.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Asked by checksPass for a quantity of 0, and also for a field that gives no number, since both
// reach it as 0.
const QString kNilQuantity
    = QStringLiteral("Quantité corrigée nulle\n\nVOULEZ-VOUS VALIDER CE MOUVEMENT ?\n");

// Object names for the shared editors in this dialog. The final C keeps them apart from the
// read-only widgets of the first page: chkTTCC beside chkTTC, lblNouvStock2C beside lblNouvStock2.
purchasing::EntryEditorNames correctionNames()
{
    purchasing::EntryEditorNames n;
    n.supplierCode = "rxdblkcmbFouId";
    n.contractBox = "chkMarcheC";
    n.contractLabel = "lblMarcheC";
    n.freeBox = "chkGratuitC";
    n.withTaxesBox = "chkTTCC";
    n.priceLabel = "lblPUC";
    n.milkBox = "chkOnilaitC";
    n.milkGroup = "grpboxOnilaitC";
    n.allConsumers = "rbTousConsoC";
    n.beneficiaries = "rbBeneficiaireC";
    n.milkCategory = "lblCategorie2C";
    n.stockBefore = "dbtextStockIniC";
    n.stockAfter = "lblNouvStock2C";
    return n;
}

// Always returns false, so that a check can show its message and fail in a single return
// statement.
bool refuse(const QString& code)
{
    forms::showMessage(TexteMessage(code));
    return false;
}

// Disabled from the start: the box only reports a state of the corrected entry, set by FormCreate.
QCheckBox* shownBox(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(false);
    return b;
}

QString priceText(double v, int nbDecimales)
{
    return core::formatFixed(v, core::valueDecimals(nbDecimales));
}

} // namespace

// The order of the body matters. The editors come before the pages, because buildCorrectionPage
// lays out widgets they hold, and FormCreate comes last, because it writes into widgets of both
// pages. The date callback reads mskDate, which is assigned only after the editors are built, so
// it must not be called before that.
TfmCorrectionEntree::TfmCorrectionEntree(
    WorkingState& state, TdmMain& dm, const CorrectionOpening& opening, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , opening_(opening)
    , view_(opening.view)
    , reads_(
          dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibTransaction1"))
{
    setObjectName(QStringLiteral("fmCorrectionEntree"));
    setWindowTitle(view_ ? QStringLiteral("Visualisation d'une correction d'entrée")
                         : QStringLiteral("Création d'une nouvelle correction d'entrée"));
    setHelpContext(view_ ? 25 : 23);
    editors_ = std::make_unique<purchasing::EntryEditors>(
        *this, state_, reads_, correctionNames(),
        [this](const stock::ArticleFacts& a) {
            // For the corrected article the stock before the correction is the one without the
            // wrong entry. With 50 in stock and an entry of 12, it is 38. Another article starts
            // from its own stock, which the wrong entry never touched.
            if (corrected_ && openingArticle_ && a.id == corrected_->articleId)
                return openingArticle_->stock - corrected_->quantity;
            return a.stock;
        },
        [this] { return mskDate->date().value_or(state_.dateTravail()); });

    auto* layout = new QVBoxLayout(this);
    auto* pnlDate = new QWidget(this);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    auto* date = new QGridLayout(pnlDate);
    mskDate = new forms::DateEdit(pnlDate);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = forms::namedButton(pnlDate, "spdDate", QStringLiteral("..."));
    dbtextMvtNumCor = namedLabel(pnlDate, "dbtextMvtNumCor");
    dbedtJustificatif = new QLineEdit(pnlDate);
    dbedtJustificatif->setObjectName(QStringLiteral("dbedtJustificatif"));
    dbedtJustificatif->setMaxLength(30);
    spdJustificatif = forms::namedButton(pnlDate, "spdJustificatif", QStringLiteral("..."));
    dbgdrJustificatif = new QListWidget(pnlDate);
    dbgdrJustificatif->setObjectName(QStringLiteral("dbgdrJustificatif"));
    dbgdrJustificatif->setVisible(false);
    date->addWidget(new QLabel(QStringLiteral("Date"), pnlDate), 0, 0);
    date->addWidget(mskDate, 0, 1);
    date->addWidget(spdDate, 0, 2);
    date->addWidget(dbtextMvtNumCor, 0, 3);
    date->addWidget(new QLabel(QStringLiteral("Justificatif"), pnlDate), 1, 0);
    date->addWidget(dbedtJustificatif, 1, 1);
    date->addWidget(spdJustificatif, 1, 2);
    date->addWidget(dbgdrJustificatif, 2, 1, 1, 3);
    layout->addWidget(pnlDate);
    pcArticle = new QTabWidget(this);
    pcArticle->setObjectName(QStringLiteral("pcArticle"));
    buildCorrectedPage();
    buildCorrectionPage();
    layout->addWidget(pcArticle);
    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &BtnOK, "BtnOK" },
            .cancel = { &BtnAnnuler, "BtnAnnuler" },
            .help = { &BtnAide, "BtnAide" } }));

    on(BtnOK, &QPushButton::clicked, &TfmCorrectionEntree::BtnOKClick);
    on(BtnAnnuler, &QPushButton::clicked, &TfmCorrectionEntree::BtnAnnulerClick);
    on(BtnAide, &QPushButton::clicked, &TfmCorrectionEntree::BtnAideClick);
    on(spdDate, &QPushButton::clicked, &TfmCorrectionEntree::spdDateClick);
    on(spdJustificatif, &QPushButton::clicked, &TfmCorrectionEntree::spdJustificatifClick);
    on(dbgdrJustificatif, &QListWidget::itemClicked, &TfmCorrectionEntree::dbgdrJustificatifClick);
    purchasing::EntryEditors& e = *editors_;
    // BtnOKClick calls the date, quantity and rate exits again, so these must give the same result
    // when run twice on the same text.
    onFieldExit(mskDate, [this] { mskDateExit(); });
    onFieldExit(e.dbedtQuantite, [this] { editors_->quantityExit(); });
    onFieldExit(e.dbedtRRR, [this] { editors_->rateExit(editors_->dbedtRRR); });
    onFieldExit(e.dbedtESC, [this] { editors_->rateExit(editors_->dbedtESC); });
    // The flag tells which of the two prices was left: false for the one before taxes, true for
    // the one with taxes.
    onFieldExit(e.dbedtPU, [this] { editors_->priceExit(false); });
    onFieldExit(e.dbedtPUTTC, [this] { editors_->priceExit(true); });
    // A view locks this panel here and the correction page at the end of FormCreate. The tab
    // widget itself stays enabled, so both pages can still be read.
    pnlDate->setEnabled(!view_);
    FormCreate();
}

TfmCorrectionEntree::~TfmCorrectionEntree() = default;

void TfmCorrectionEntree::buildCorrectedPage()
{
    tshtACorriger = new QWidget(pcArticle);
    tshtACorriger->setObjectName(QStringLiteral("tshtACorriger"));
    pcArticle->addTab(tshtACorriger, QStringLiteral("A CORRIGER "));
    auto* g = new QGridLayout(tshtACorriger);
    lblArticleACorriger = namedLabel(tshtACorriger, "lblArticleACorriger");
    lblFournisseurACorriger = namedLabel(tshtACorriger, "lblFournisseurACorriger");
    lblQuantiteACorriger = namedLabel(tshtACorriger, "lblQuantiteACorriger");
    lblPUACorriger = namedLabel(tshtACorriger, "lblPUACorriger");
    dbtextStockIni = namedLabel(tshtACorriger, "dbtextStockIni");
    lblNouvStock2 = namedLabel(tshtACorriger, "lblNouvStock2");
    chkTTC = shownBox(tshtACorriger, "chkTTC", QStringLiteral("P.U. TTC"));
    chkGratuit = shownBox(tshtACorriger, "chkGratuit", QStringLiteral("Gratuité"));
    chkOnilait = shownBox(tshtACorriger, "chkOnilait", QStringLiteral("Onilait"));
    int row = 0;
    addRows(g, row,
        { { "Article ", lblArticleACorriger }, { "Fournisseur ", lblFournisseurACorriger },
            { "Qté mvtée ", lblQuantiteACorriger }, { "P.U. H.T.", lblPUACorriger },
            { "En stock: ", dbtextStockIni }, { "Nouv. Stock:", lblNouvStock2 } });
    // These boxes go on the row that addRows leaves in `row`, below the six labelled lines.
    g->addWidget(chkTTC, row, 0);
    g->addWidget(chkGratuit, row, 1);
    g->addWidget(chkOnilait, row, 2);
}

// Only places the widgets that the editors created; their rules stay with the editors, which must
// therefore exist already.
void TfmCorrectionEntree::buildCorrectionPage()
{
    purchasing::EntryEditors& e = *editors_;
    tshtCorrection = new QWidget(pcArticle);
    tshtCorrection->setObjectName(QStringLiteral("tshtCorrection"));
    pcArticle->addTab(tshtCorrection, QStringLiteral("CORRECTION "));
    auto* g = new QGridLayout(tshtCorrection);
    int row = 0;
    auto* articles = new QHBoxLayout;
    articles->addWidget(e.rxdblkcmbCodeArt);
    articles->addWidget(e.rxdblkcmbLibelleArt, 1);
    g->addWidget(new QLabel(QStringLiteral("Article "), tshtCorrection), row, 0);
    // `row++` stands in the last call for a grid line: the article label and its lists share row
    // 0, then the supplier starts on row 1. A widget added after that call would land one line too
    // low.
    g->addLayout(articles, row++, 1, 1, 3);
    auto* suppliers = new QHBoxLayout;
    suppliers->addWidget(e.supplierCode);
    suppliers->addWidget(e.rxdblkcmbLibelleFou, 1);
    g->addWidget(new QLabel(QStringLiteral("Fournisseur "), tshtCorrection), row, 0);
    g->addLayout(suppliers, row++, 1, 1, 3);
    g->addWidget(e.contractBox, row, 0);
    g->addWidget(e.contractLabel, row++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Qté mvtée "), tshtCorrection), row, 0);
    g->addWidget(e.dbedtQuantite, row, 1);
    g->addWidget(e.lblUnite, row++, 2);
    g->addWidget(e.priceLabel, row, 0);
    g->addWidget(e.dbedtPU, row, 1);
    g->addWidget(e.dbedtPUTTC, row, 2);
    g->addWidget(e.withTaxesBox, row++, 3);
    g->addWidget(new QLabel(QStringLiteral("Rem/Rabais %"), tshtCorrection), row, 0);
    g->addWidget(e.dbedtRRR, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Escompte %"), tshtCorrection), row, 2);
    g->addWidget(e.dbedtESC, row++, 3);
    g->addWidget(e.freeBox, row, 0);
    g->addWidget(e.milkBox, row, 1);
    g->addWidget(e.milkGroup, row++, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("En stock: "), tshtCorrection), row, 0);
    g->addWidget(e.stockBeforeLabel, row, 1);
    g->addWidget(new QLabel(QStringLiteral("Nouv. Stock:"), tshtCorrection), row, 2);
    g->addWidget(e.stockAfterLabel, row++, 3);
    // The amounts are computed by the editors; a correction shows none of them.
    for (QLabel* l : { e.lblTVA3, e.lblTaxe3, e.lblTaxeM3, e.lblTotHT2, e.lblNouvPUHT2, e.lblPUTTC2,
             e.lblTotTTC2, e.lblTVA2, e.lblTaxe2, e.lblTaxeM2 })
        l->setVisible(false);
}

// Fills the dialog from the database. The modal result starts at mrOk and turns to mrAbort if a
// needed row is missing, which is how an opening that failed can be told from a good one.
void TfmCorrectionEntree::FormCreate()
{
    setModalResult(forms::mrOk);
    purchasing::EntryEditors& e = *editors_;
    const int nb = state_.FNbDecimales;
    pcArticle->setCurrentWidget(tshtCorrection);
    e.fillLists();
    dbgdrJustificatif->addItems(readTexts(dm_.STOCKDatabase,
        QStringLiteral("SELECT JUS_LIBELLE FROM JUSTIFICATIF ORDER BY JUS_LIBELLE")));
    std::optional<purchasing::Movement> correction;
    // In a view the id given is the correction's, and its linkedId leads to the corrected entry.
    // For a new correction the id is already that of the entry.
    if (view_) {
        correction = purchasing::readMovement(reads_, opening_.movementId);
        if (correction)
            corrected_ = purchasing::readMovement(reads_, correction->linkedId);
    } else {
        corrected_ = purchasing::readMovement(reads_, opening_.movementId);
    }
    if (corrected_)
        openingArticle_ = stock::readArticle(reads_.database(), corrected_->articleId);
    // Past this test corrected_ and openingArticle_ are both set. checksPass, confirmPrices and
    // BtnOKClick dereference them without asking again, so this return must stay ahead of any use.
    if (!corrected_ || !openingArticle_ || (view_ && !correction)) {
        forms::showMessage(QStringLiteral("Problème lors de l'ouverture de la table ibqryMvt"));
        setModalResult(forms::mrAbort);
        return;
    }
    const purchasing::Movement& c = *corrected_;
    const stock::ArticleFacts& a = *openingArticle_;
    lblArticleACorriger->setText(a.code + QStringLiteral(" - ") + a.label);
    // Needs the supplier list filled above. A supplier missing from it gives index -1, and so an
    // empty label.
    lblFournisseurACorriger->setText(
        e.rxdblkcmbLibelleFou->itemText(e.rxdblkcmbLibelleFou->findData(c.supplierId)));
    lblQuantiteACorriger->setText(core::formatQuantity(c.quantity));
    // Shows the price in the form in which it was entered; the chkTTC box beside it tells which of
    // the two it is.
    lblPUACorriger->setText(
        priceText(c.pricedWithTaxes() ? c.unitPriceWithTaxes : c.unitPrice, nb));
    chkTTC->setChecked(c.pricedWithTaxes());
    chkGratuit->setChecked(c.isFree());
    chkOnilait->setChecked(c.milkKind == QLatin1String("T") || c.milkKind == QLatin1String("B"));
    // A new correction starts from the article's present stock. A view prefers the stock stored on
    // the first 'E' row whose MVT_MVT_ID is the corrected entry, and keeps the present stock if
    // there is no such row.
    double stockIni = a.stock;
    if (view_) {
        db::Query q(reads_,
            QStringLiteral("SELECT MVT_STOCKINI FROM MOUVEMENT WHERE MVT_MVT_ID "
                           "= :ID AND MVT_TYPE = 'E'"));
        q.setParam(QStringLiteral("ID"), c.id);
        q.open();
        if (!q.eof())
            stockIni = q.field(0).toDouble();
        q.close();
    }
    dbtextStockIni->setText(core::formatFixed(stockIni, 3));
    // Taking back an entry lowers the stock: 50 in stock and an entry of 12 leave 38.
    lblNouvStock2->setText(core::formatFixed(stockIni - c.quantity, 3));

    // The second page starts from the stored correction in a view, else from the corrected entry,
    // so that the user changes only what was wrong.
    const purchasing::Movement& shown = view_ ? *correction : c;
    std::optional<stock::ArticleFacts> article
        = view_ ? stock::readArticle(reads_.database(), shown.articleId) : openingArticle_;
    // If a view's article can't be read, the corrected entry's article stands in. It was tested
    // above, so `article` is set from here on.
    if (!article)
        article = openingArticle_;
    e.setFreePrice(article->pmp);
    // For a new correction this must be the same figure as the stock callback given to the editors
    // in the constructor, or the stock would jump at the first recalculation.
    e.presetArticle(*article, view_ ? shown.stockBefore : a.stock - c.quantity);
    e.presetSupplier(shown.supplierId);
    e.dbedtQuantite->setText(core::formatFixed(shown.quantity, 3));
    e.dbedtPU->setText(priceText(shown.unitPrice, nb));
    e.dbedtPUTTC->setText(priceText(shown.unitPriceWithTaxes, nb));
    e.dbedtRRR->setText(core::formatFixed(shown.discountRate, 2));
    e.dbedtESC->setText(core::formatFixed(shown.earlyPaymentRate, 2));
    // Must come before the contract lookups below, which dereference the date of this field.
    mskDate->setDate(view_ ? shown.date : state_.dateTravail());
    dbtextMvtNumCor->setVisible(view_);
    dbtextMvtNumCor->setText(QString::number(shown.id));
    dbedtJustificatif->setText(view_ ? shown.observation : QString());
    if (shown.contractId != 0)
        e.presetContract(
            purchasing::plannedPurchaseIn(reads_, shown.contractId, shown.articleId), !view_);
    else
        e.presetContract(
            purchasing::plannedPurchaseOn(reads_, shown.articleId, *mskDate->date()), false);
    // Replaces the supplier preset from the entry by the contract's supplier on the dialog's date.
    // A view skips this and keeps the supplier stored.
    if (!view_ && e.contractTicked()) // the contract box's rule: the contract's supplier
        e.presetSupplier(e.contract()->supplierOn(*mskDate->date()));
    e.presetMilkKind(shown.milkKind, globale::domaineAlimentaire());
    if (e.milkBox->isChecked())
        e.milkCategory->setText(article->milkCode);
    {
        // A view shows the prices stored: the box's rule (both prices to 0) does not run.
        std::optional<QSignalBlocker> block;
        // The optional limits the blocking to this block. For a new correction it stays empty, so
        // ticking the box for a free entry does run the rule, and after the prices were filled in:
        // done earlier, the stored prices would overwrite the zeros.
        if (view_)
            block.emplace(e.freeBox);
        e.freeBox->setChecked(shown.isFree());
    }
    e.withTaxesBox->setChecked(shown.pricedWithTaxes());
    if (view_)
        tshtCorrection->setEnabled(false);
}

// The focus goes to the justification, which checksPass demands first. In a view its panel is
// disabled and can't take the focus.
void TfmCorrectionEntree::FormShow()
{
    if (!view_)
        dbedtJustificatif->setFocus();
}

// The result matters to BtnOKClick, which stops on false; the field exit ignores it.
bool TfmCorrectionEntree::mskDateExit()
{
    return movementDateExit(state_, mskDate);
}

void TfmCorrectionEntree::spdDateClick()
{
    pickMovementDate(state_, mskDate);
}

void TfmCorrectionEntree::spdJustificatifClick()
{
    dbgdrJustificatif->setVisible(true);
}

// The text picked replaces what was typed and can still be edited. The list closes even when no
// item is current.
void TfmCorrectionEntree::dbgdrJustificatifClick()
{
    if (QListWidgetItem* item = dbgdrJustificatif->currentItem())
        dbedtJustificatif->setText(item->text());
    dbgdrJustificatif->setVisible(false);
}

// Stops at the first refusal, and each one has already told the user why. The order counts: the
// article is tested before the checks that dereference it, and the check on sheet and supplier,
// which is handed the database, comes last.
bool TfmCorrectionEntree::checksPass()
{
    purchasing::EntryEditors& e = *editors_;
    if (dbedtJustificatif->text().trimmed().isEmpty())
        return refuse(QStringLiteral("MVT_010"));
    if (!e.article())
        return refuse(QStringLiteral("ART_007"));
    const double quantity = e.number(e.dbedtQuantite).value_or(0);
    if (quantity == 0 && !forms::confirm(kNilQuantity))
        return false;
    // Looks at the entry being corrected and its own article, not at the article now chosen.
    if (corrected_->isMilkKind() && openingArticle_->milkId == 0)
        return refuse(QStringLiteral("MVT_012"));
    // Tells the rule whether both quantities concern one article. The five values are bound by
    // position: old quantity, new quantity, same article, stock of the chosen article, stock of
    // the old one. Swapping the two stocks would still compile.
    const bool same = e.article()->id == corrected_->articleId;
    if (const std::optional<QString> code = purchasing::entryChangeRefusal(
            { corrected_->quantity, quantity, same, e.article()->stock, openingArticle_->stock }))
        return refuse(*code);
    const double price = e.number(e.dbedtPU).value_or(0);
    if (!purchasing::priceVerdictAccepted(purchasing::correctionPriceVerdict(
            price, e.withTaxes(), articlePrices(*e.article()), state_.FCodeValorisation)))
        return false;
    // With a price typed including taxes no figure is passed, since `price` is read from the field
    // before taxes.
    if (!e.typedPriceAccepted(e.withTaxes() ? std::nullopt : std::optional<double>(price)))
        return false;
    if (const std::optional<QString> code = purchasing::sheetAndSupplierRefusal(
            dm_.STOCKDatabase, mskDate->date().value_or(QDate()), e.supplierId(), true))
        return refuse(*code);
    return true;
}

// Called between the trial save and the real one, so no save is open while the user thinks. The
// article is dereferenced because checksPass has already refused an empty one.
std::optional<purchasing::ConfirmedPrices> TfmCorrectionEntree::confirmPrices(
    const purchasing::PriceCheck& check)
{
    const stock::ArticleFacts chosen = *editors_->article();
    TfmModifierPMP dialog(state_, check, { openingArticle_->code, openingArticle_->label },
        { chosen.code, chosen.label }, this);
    // The dialog's constructor may already have given up; then it isn't shown, and the result is
    // whatever it holds at that point.
    if (dialog.modalResult() == forms::mrOk)
        dialog.showModal();
    return dialog.confirmed();
}

// In a view nothing is saved, so OK closes as cancelled. Otherwise a check that fails or a save
// that doesn't go through returns with the dialog open and the input kept.
void TfmCorrectionEntree::BtnOKClick()
{
    if (view_) {
        closeCancelled(forms::mrCancel, BtnOK);
        return;
    }
    // The exits of the fields run again: a button clicked does not leave the field.
    purchasing::EntryEditors& e = *editors_;
    // Evaluation stops at the first false. checksPass comes last because it reads the fields that
    // the exits have just settled.
    if (!fieldsValid() || !mskDateExit() || !e.quantityExit() || !e.rateExit(e.dbedtRRR)
        || !e.rateExit(e.dbedtESC) || !checksPass())
        return;
    // The milk kind of the corrected entry is only a starting value: fill runs after it, so what
    // the editors write there wins. The date and the justification belong to this dialog and are
    // added afterwards.
    purchasing::Movement m;
    m.milkKind = corrected_->milkKind;
    editors_->fill(m);
    m.date = *mskDate->date();
    m.observation = dbedtJustificatif->text();
    // The prices to confirm are computed in a save rolled back, asked with no lock held, then
    // written in the correction's save; figures another workstation moved meanwhile are asked
    // again.
    const purchasing::EngineState engineState = purchasing::engineStateOf(state_);
    purchasing::CorrectionRows rows;
    for (;;) {
        // Declared inside the loop, so that each round starts from fresh figures.
        purchasing::PriceCheck check;
        if (runStockTrialSave({ &dm_.STOCKDatabase },
                [&](db::Save& save) {
                    check = purchasing::entryCorrectionPriceCheck(
                        save, engineState, corrected_->id, m);
                })
            != forms::SaveOutcome::Saved)
            return;
        // Empty both when no check was needed and when the dialog gave no prices. The save
        // receives `check` as well, which tells the two cases apart.
        const std::optional<purchasing::ConfirmedPrices> prices
            = check.needed ? confirmPrices(check) : std::nullopt;
        bool changed = false;
        const forms::SaveOutcome outcome
            = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
                  try {
                      rows = purchasing::postEntryCorrectionChecked(
                          save, engineState, corrected_->id, m, check, prices);
                  } catch (const purchasing::PricesChanged&) {
                      // The outcome alone doesn't say why a save failed, so the flag carries the
                      // reason out of the lambda. The exception is thrown again because returning
                      // normally would let the save count as a success.
                      changed = true;
                      throw;
                  }
              });
        if (outcome == forms::SaveOutcome::Saved)
            break;
        // Only moved prices lead to another round; any other failure would just repeat itself.
        if (!changed)
            return;
    }
    // Set only after a successful save, so correctionEnregistree gives 0 for a dialog that was
    // cancelled or only viewed.
    savedId_ = rows.correctionId;
    closeCompleted(forms::mrOk, BtnOK);
}

void TfmCorrectionEntree::BtnAnnulerClick()
{
    closeCancelled(forms::mrCancel, BtnAnnuler);
}

void TfmCorrectionEntree::BtnAideClick()
{
    showHelp();
}

} // namespace stock
