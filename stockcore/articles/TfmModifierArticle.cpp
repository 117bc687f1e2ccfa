/*
 * Runs the dialog that creates or modifies one article, on the current row of the shared article
 * dataset. Opening rereads the choice lists, keeps the code and label as they were, and shows the
 * stock's value at the opening rates. Tax and take-over changes then recompute the amounts shown
 * and note whether the stock must be revalued. OK checks the entry, fills in the row and writes it
 * with the totals in one save; a duplicate code or label keeps the dialog open. Completed,
 * cancelled or failed, the dialog passes through annule(), which ends its transactions and rereads
 * the shared datasets.
 */
#include "stockcore/articles/TfmModifierArticle.h"

#include <array>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Error.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DBText.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "stockcore/articles/ArticleChecks.h"
#include "stockcore/articles/ArticleTaxLists.h"
#include "stockcore/articles/ArticleWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/reference/TfmModifierLocalisation.h"
#include "stockcore/reference/TfmModifierUniteMesure.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

const QString kStockWarning = QStringLiteral(
    "ATTENTION : Votre stock pour cet article est non nul. Un Changement de taxe va aboutir sur "
    "la modification de la valorisation globale de votre stock...");

// Nothing comes back for a text that is no number; saveCreation turns that into 0, while
// takeOver() receives it as it is.
std::optional<double> numberIn(const QLineEdit* edit)
{
    return core::parseNumber(edit->text());
}

} // namespace

TfmModifierArticle::TfmModifierArticle(
    WorkingState& state, TdmMain& dm, const ArticleOpening& opening, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , opening_(opening)
    , dsArticles_(dm.ibdsArticles, QStringLiteral("dsArticles"))
    , dsUnite_(dm.ibdsUnite, QStringLiteral("dsUnite"))
    , dsLocalisation_(dm.ibdsLocalisation, QStringLiteral("dsLocalisation"))
    , dsFou_(dm.ibdsFou, QStringLiteral("dsFou"))
    , dsOnilait_(dm.ibdsOnilait, QStringLiteral("dsOnilait"))
    , queries_(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtRequetes"))
{
    setObjectName(QStringLiteral("fmModifierArticle"));
    setHelpContext(creationMode() ? 14 : 15);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    // The edit and the text next to it show the same field; prepareMode makes just one of them
    // visible.
    dbedtCode = boundEdit(this, "dbedtCode", &dsArticles_, "ART_CODE");
    forms::setUpperCase(dbedtCode);
    top->addWidget(dbedtCode, 0, 1);
    dbtextCode = boundText(this, "dbtextCode", &dsArticles_, "ART_CODE");
    top->addWidget(dbtextCode, 0, 2);
    top->addWidget(new QLabel(QStringLiteral("Libellé"), this), 1, 0);
    dbedtLibelle = boundEdit(this, "dbedtLibelle", &dsArticles_, "ART_LIBELLE");
    forms::setUpperCase(dbedtLibelle);
    top->addWidget(dbedtLibelle, 1, 1, 1, 2);
    layout->addLayout(top);

    pcArticle = new QTabWidget(this);
    pcArticle->setObjectName(QStringLiteral("pcArticle"));
    layout->addWidget(pcArticle);
    buildStockPage();
    buildParametersPage();
    buildStatisticsPage();
    // The pages come first, as they create the three combo boxes handed over here.
    taxLists_ = std::make_unique<ArticleTaxLists>(cbtva, cbtaxe, cbtaxem);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmModifierArticle::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierArticle::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierArticle::btnAideClick);
    // toggled is also emitted when code changes the box, so the setChecked in prepareMode opens
    // the milk group without a further call.
    on(chkOnilait, &QCheckBox::toggled, &TfmModifierArticle::chkOnilaitClick);
    on(chkRepriseStock, &QCheckBox::toggled, &TfmModifierArticle::chkRepriseStockClick);
    // activated is emitted only for a choice by the user, so the initial select() neither shows
    // the stock warning nor marks the stock for revaluation.
    on(cbtva, &QComboBox::activated, &TfmModifierArticle::cbtvaChange);
    on(cbtaxe, &QComboBox::activated, &TfmModifierArticle::cbtaxeChange);
    on(cbtaxem, &QComboBox::activated, &TfmModifierArticle::cbtaxeChange);
    on(edtPMP, &QLineEdit::textChanged, &TfmModifierArticle::edtPMPChange);
    on(edtDP, &QLineEdit::textChanged, &TfmModifierArticle::edtDPChange);
    on(edtStock, &QLineEdit::textChanged, &TfmModifierArticle::edtStockChange);
    on(RxdblkcmbCodefou, &forms::DBLookupComboBox::userChanged,
        &TfmModifierArticle::RxdblkcmbCodefouChange);
    on(RxdblkcmbLibellefou, &forms::DBLookupComboBox::userChanged,
        &TfmModifierArticle::RxdblkcmbLibellefouChange);
    on(RxdblkcmbCodefou, &forms::DBLookupComboBox::dropDown,
        &TfmModifierArticle::RxdblkcmbCodefouDropDown);
    on(RxdblkcmbLibellefou, &forms::DBLookupComboBox::dropDown,
        &TfmModifierArticle::RxdblkcmbLibellefouDropDown);
    on(btnUM, &QPushButton::clicked, &TfmModifierArticle::btnUMClick);
    on(btnLoc, &QPushButton::clicked, &TfmModifierArticle::btnLocClick);
    on(btnDernierFou, &QPushButton::clicked, &TfmModifierArticle::btnDernierFouClick);

    FormCreate();
}

TfmModifierArticle::~TfmModifierArticle() = default;

bool TfmModifierArticle::creationMode() const
{
    return state_.FModeArticle == u'C';
}

bool TfmModifierArticle::valuedAtLastPrice() const
{
    return stock::valuedAtLastPrice(codeValorisation_);
}

QString TfmModifierArticle::amountText(double v) const
{
    return core::formatFixed(v, core::valueDecimals(state_.FNbDecimales));
}

void TfmModifierArticle::FormCreate()
{
    setModalResult(forms::mrOk);
    // The milk fields and their dataset are used only in this domain; annule() ends their
    // transaction under the same condition.
    const bool gal = globale::domaineAlimentaire();
    chkOnilait->setVisible(gal);
    grpStatOnilait->setVisible(gal);

    // The lists the dialog chooses from, read afresh.
    std::vector<db::DataSet*> lists
        = { &dm_.ibdstaxe, &dm_.ibdsTaxeM, &dm_.ibdsUnite, &dm_.ibdsLocalisation };
    if (gal)
        lists.push_back(&dm_.ibdsOnilait);
    lists.push_back(&dm_.ibdsFou);
    for (db::DataSet* list : lists)
        if (!reopenShown(*list)) {
            setModalResult(forms::mrAbort);
            annule();
            return;
        }
    // These are opened if need be but not reread: the article dataset is standing on the row to
    // edit, appended or chosen by the list, and a reread would lose it.
    if (!openIfClosed(dm_.ibdsparam) || !openIfClosed(dm_.ibdsEtablissement)
        || !openIfClosed(dm_.ibdsArticles)) {
        setModalResult(forms::mrAbort);
        annule();
        return;
    }
    codeValorisation_ = dm_.ibdsEtablissement.isEmpty()
        ? state_.FCodeValorisation
        : dm_.ibdsEtablissement.value(QStringLiteral("ETA_CVS")).toString();

    db::DataSet& art = dm_.ibdsArticles;
    // btnOKClick compares with these, so that an article keeping its own code or label is not
    // taken for a duplicate.
    if (art.recNo() >= 0) {
        openingCode_ = art.value(QStringLiteral("ART_CODE")).toString();
        openingLabel_ = art.value(QStringLiteral("ART_LIBELLE")).toString();
    }
    // The items have to exist before select() can look for their ids.
    taxLists_->fill(dm_.ibdstaxe, dm_.ibdsTaxeM);
    if (creationMode()) // the default VAT of the parameters, no other tax
        taxLists_->select(
            dm_.ibdsparam.isEmpty() ? db::Value() : dm_.ibdsparam.value(QStringLiteral("TVA_ID")),
            {}, {});
    else
        taxLists_->select(art.value(QStringLiteral("TVA_ID")), art.value(QStringLiteral("TAX_ID")),
            art.value(QStringLiteral("TXM_ID")));

    for (const char* f : { "ART_STOCKQTE", "ART_QTEGC", "ART_QTEAM", "ART_QTEAUTRE", "ART_QTELAIT",
             "ART_AVQTEGC", "ART_AVQTEAM", "ART_AVQTEAUTRE", "ART_AVQTELAIT" })
        art.fieldInfo(QString::fromLatin1(f)).displayFormat = state_.FFormatQuantite;
    for (const char* f : { "ART_PMP", "ART_DP" })
        art.fieldInfo(QString::fromLatin1(f)).displayFormat = state_.FFormatPU;
    art.fieldInfo(QStringLiteral("ART_STOCKMINI")).displayFormat = QStringLiteral("#####0.00");
    art.fieldInfo(QStringLiteral("ART_EQM")).displayFormat = QStringLiteral("##0.00000");
    showAgain(dsArticles_);
    const bool atLast = valuedAtLastPrice();
    lblMarquePMP->setVisible(!atLast);
    lblMarquePMPR->setVisible(!atLast);
    lblMarqueDP->setVisible(atLast);
    lblMarqueDPR->setVisible(atLast);

    showOldValues();
    lblResteALivrer->setText(core::formatQuantity(opening_.resteALivrer));
    pcArticle->setCurrentWidget(tshtParametres);
    updateReffouAccess();
    if (!creationMode())
        showContract();
    prepareMode();
}

void TfmModifierArticle::prepareMode()
{
    if (creationMode()) {
        // An article not yet saved has no statistics to show.
        pcArticle->setTabVisible(pcArticle->indexOf(tshtStatistiques), false);
        dbedtCode->setVisible(true);
        dbtextCode->setVisible(false);
        grpModif->setVisible(false);
        setWindowTitle(QStringLiteral("Création d'un nouvel article"));
        nbkStock->setCurrentWidget(PageAjout);
        return;
    }
    setWindowTitle(QStringLiteral("Modification d'un article"));
    nbkStock->setCurrentWidget(PageModif);
    // In the other domains the box stays hidden, so it is not ticked even if the row names a milk
    // category.
    if (globale::domaineAlimentaire()
        && dm_.ibdsArticles.value(QStringLiteral("LAI_ID")).toInt64() != 0)
        chkOnilait->setChecked(true);
    dbedtCode->setVisible(opening_.codeModifiable);
    dbtextCode->setVisible(!opening_.codeModifiable);
}

ArticleStock TfmModifierArticle::storedStock() const
{
    const db::DataSet& art = dm_.ibdsArticles;
    ArticleStock a;
    a.quantity = art.value(QStringLiteral("ART_STOCKQTE")).toDouble();
    a.pmp = art.value(QStringLiteral("ART_PMP")).toDouble();
    a.dp = art.value(QStringLiteral("ART_DP")).toDouble();
    return a;
}

// The labels have to come in the order ht, percent tax, amount tax, VAT, value, as the amounts are
// matched by position; without amounts all five are blanked.
void TfmModifierArticle::showAmounts(
    const std::array<QLabel*, 5>& labels, const std::optional<StockAmounts>& amounts)
{
    const double values[] = { amounts ? amounts->ht : 0, amounts ? amounts->percentTax : 0,
        amounts ? amounts->amountTax : 0, amounts ? amounts->vat : 0,
        amounts ? amounts->value : 0 };
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i]->setText(amounts ? amountText(values[i]) : QString());
}

void TfmModifierArticle::showOldValues()
{
    const ValuedStock now = valuedStock(storedStock(), codeValorisation_, opening_.rates);
    showAmounts({ lblHT, lblTaxe, lblTaxeMontant, lblTVA, lblTotal },
        roundedForDisplay(now.atValuation, state_.FNbDecimales));
    oldAtValuation_ = now.atValuation.value;
    oldAtOther_ = now.atOther;
}

void TfmModifierArticle::showContract()
{
    const QString contract = currentContract(
        queries_, dm_.ibdsArticles.value(QStringLiteral("ART_ID")), state_.dateTravail());
    lblMarche->setText(
        contract.isEmpty() ? QString() : QStringLiteral("Article au marché du :  ") + contract);
    lblMarche->setVisible(!contract.isEmpty());
}

// Makes the reference read-only when lastOrderedReference finds one for this article and supplier;
// the stored reference itself is left alone, unlike in Changementfou.
void TfmModifierArticle::updateReffouAccess()
{
    db::DataSet& art = dm_.ibdsArticles;
    dbedtReffou->setReadOnly(lastOrderedReference(
        queries_, art.value(QStringLiteral("ART_ID")), art.value(QStringLiteral("FOU_ID")))
                                 .has_value());
}

// With another supplier the old reference no longer applies, so it is replaced by the one found,
// or by null, in which case the user may type it.
void TfmModifierArticle::Changementfou()
{
    db::DataSet& art = dm_.ibdsArticles;
    const std::optional<QString> reference = lastOrderedReference(
        queries_, art.value(QStringLiteral("ART_ID")), art.value(QStringLiteral("FOU_ID")));
    art.edit();
    art.setValue(QStringLiteral("ART_REFFOU"), reference ? db::Value(*reference) : db::Value());
    dbedtReffou->setReadOnly(reference.has_value());
}

void TfmModifierArticle::orderSuppliers(bool byName)
{
    const QString sql = byName ? QStringLiteral("select * from fournisseur order by fou_libelle")
                               : QStringLiteral("select * from fournisseur order by fou_id");
    if (dm_.ibdsFou.selectSql() == sql && dm_.ibdsFou.active())
        return;
    // Only the first change of order finds supplierSql_ empty, so it keeps the select the dataset
    // came with, for annule() to put back.
    if (supplierSql_.isEmpty())
        supplierSql_ = dm_.ibdsFou.selectSql();
    dm_.ibdsFou.setSelectSql(sql);
    OuvreTable(dm_.ibdsFou);
}

void TfmModifierArticle::RxdblkcmbCodefouDropDown()
{
    orderSuppliers(false);
}

void TfmModifierArticle::RxdblkcmbLibellefouDropDown()
{
    orderSuppliers(true);
}

void TfmModifierArticle::RxdblkcmbLibellefouExit()
{
    orderSuppliers(false);
}

// Unticking only hides the group; the milk fields are emptied when OK is pressed.
void TfmModifierArticle::chkOnilaitClick()
{
    grpOnilait->setVisible(chkOnilait->isChecked());
}

void TfmModifierArticle::chkRepriseStockClick()
{
    grpReprise->setVisible(chkRepriseStock->isChecked());
}

// The price that values the stock goes in first and the other second: valued at last price, edtDP
// then edtPMP. Whether a take-over was asked for is not tested here; saveCreation looks at the box
// itself.
std::optional<TakeOver> TfmModifierArticle::currentTakeOver() const
{
    const QLineEdit* valuation = valuedAtLastPrice() ? edtDP : edtPMP;
    const QLineEdit* other = valuedAtLastPrice() ? edtPMP : edtDP;
    return takeOver(numberIn(edtStock), numberIn(valuation), numberIn(other), taxLists_->rates(),
        state_.FNbDecimales);
}

void TfmModifierArticle::changementstock()
{
    const std::optional<TakeOver> t = currentTakeOver();
    // An entry from which no take-over can be computed blanks the five amounts.
    showAmounts({ lblHTR, lblTaxeR, lblTaxeMontantR, lblTVAR, lblTotalR },
        t ? std::optional(t->shown) : std::nullopt);
    // A blank item is no tax: its amount stays blank, as the VAT when none is chosen.
    if (!taxLists_->percentTaxId())
        lblTaxeR->clear();
    if (!taxLists_->amountTaxId())
        lblTaxeMontantR->clear();
    if (!taxLists_->vatId())
        lblTVAR->clear();
}

void TfmModifierArticle::changementstock2()
{
    const Revaluation r = revaluation(
        storedStock(), codeValorisation_, opening_.rates, taxLists_->rates(), state_.FNbDecimales);
    // With nothing computed, the total is blanked and revalued_ keeps the value it had.
    if (!r.computed) {
        lblTotal->clear();
        return;
    }
    showAmounts({ lblHT, lblTaxe, lblTaxeMontant, lblTVA, lblTotal }, r.shown);
    // This flag is what makes saveModification pass the opening rates on; going back to the former
    // tax computes again and leaves it set.
    revalued_ = true;
}

void TfmModifierArticle::cbtvaChange()
{
    // The message only informs: the new tax stays chosen and the amounts are computed all the
    // same.
    if (dm_.ibdsArticles.value(QStringLiteral("ART_STOCKQTE")).toDouble() != 0)
        forms::showMessage(kStockWarning);
    changementstock();
    if (nbkStock->currentWidget() == PageModif)
        changementstock2();
}

void TfmModifierArticle::cbtaxeChange()
{
    cbtvaChange();
}

// Lets the user create a missing unit or location from this dialog and chooses it at once. The key
// comes back through globale::gSignet, which is cleared first so that a key left by an earlier
// dialog is not taken for a new one.
template <typename Dialog>
void TfmModifierArticle::createOnTheSpot(db::DataSet& list, forms::DBLookupComboBox* choice)
{
    // The dialog treats the row as new; the saved row comes back in gSignet and becomes
    // the article's choice. Cancelled, the article keeps what it had.
    state_.FAppelDepuisArticle = true;
    globale::gSignet.clear();
    if (openIfClosed(list)) {
        Dialog dialog(state_, dm_, false, this);
        list.append();
        forms::showIfReady(dialog);
    }
    if (const db::Bookmark saved = takeHandBack(globale::gSignet); !saved.empty())
        choice->setKeyValue(saved.front());
    choice->setFocus();
    state_.FAppelDepuisArticle = false;
}

void TfmModifierArticle::btnUMClick()
{
    createOnTheSpot<TfmModifierUniteMesure>(dm_.ibdsUnite, RxdblkcmbUnite);
}

void TfmModifierArticle::btnLocClick()
{
    createOnTheSpot<TfmModifierLocalisation>(dm_.ibdsLocalisation, RxdblkcmbLocalisation);
}

void TfmModifierArticle::btnDernierFouClick()
{
    // The new supplier is the row whose key its insert returned; cancelled, the article
    // keeps the supplier it had.
    const std::optional<qint64> fou = TfmModifierFournisseur::creation(state_, dm_, this);
    globale::gSignetFournisseur.clear();
    if (fou) {
        // The key is set first, because Changementfou looks up the reference by the FOU_ID in the
        // row.
        RxdblkcmbCodefou->setKeyValue(*fou);
        Changementfou();
    }
    dbedtReffou->setFocus();
}

void TfmModifierArticle::btnAideClick()
{
    showHelp();
}

void TfmModifierArticle::refuse(const QString& code, QWidget* page, QWidget* control)
{
    forms::showMessage(TexteMessage(code));
    // The page is brought forward before the focus is set, since a control on a hidden tab cannot
    // show it; a null page is for the fields above the tabs.
    if (page)
        pcArticle->setCurrentWidget(page);
    if (control)
        control->setFocus();
}

void TfmModifierArticle::refuse(const ArticleRefusal& refusal)
{
    // In the order of ArticlePage and ArticleControl.
    QWidget* const pages[] = { nullptr, tshtStock, tshtParametres };
    QWidget* const controls[]
        = { dbedtLibelle, dbedtCode, RxdblkcmbUnite, cbtva, edtStock, edtPMP, RxdblkcmbOnilait };
    // The enum values index the arrays directly, so a value added or moved there needs the same
    // change here, or the wrong control gets the focus.
    refuse(refusal.message, pages[static_cast<int>(refusal.page)],
        controls[static_cast<int>(refusal.control)]);
}

ArticleEntry TfmModifierArticle::enteredArticle() const
{
    const db::DataSet& art = dm_.ibdsArticles;
    ArticleEntry entry;
    entry.label = art.value(QStringLiteral("ART_LIBELLE")).toString();
    entry.code = art.value(QStringLiteral("ART_CODE")).toString();
    // The code is compared with the others only if the user could type it: in creation, or if the
    // list allowed it.
    entry.codeTyped = creationMode() || opening_.codeModifiable;
    entry.hasUnit = !art.value(QStringLiteral("UNI_ID")).isNull();
    entry.hasVat = taxLists_->vatId().has_value();
    entry.takeOver = chkRepriseStock->isChecked();
    entry.stock = edtStock->text();
    entry.pmp = edtPMP->text();
    entry.dp = edtDP->text();
    entry.milk = chkOnilait->isChecked();
    entry.hasMilkCategory = !art.value(QStringLiteral("LAI_ID")).isNull();
    entry.eqm = art.value(QStringLiteral("ART_EQM")).toDouble();
    return entry;
}

void TfmModifierArticle::showTakeOver(const ArticleEntry& entry)
{
    const std::pair<QLineEdit*, const QString*> edits[]
        = { { edtStock, &entry.stock }, { edtPMP, &entry.pmp }, { edtDP, &entry.dp } };
    // An edit whose text is unchanged is left alone, since setText would move its cursor and clear
    // its undo history.
    for (const auto& [edit, text] : edits)
        if (edit->text() != *text)
            edit->setText(*text);
}

// Returns at the first refusal or declined warning and leaves the dialog open. The taxes and milk
// fields are set in the row only after the label check; a later refusal of the code leaves them
// there, to be written again by the next OK.
void TfmModifierArticle::btnOKClick()
{
    db::DataSet& art = dm_.ibdsArticles;
    if (!art.active() || art.recNo() < 0 || !fieldsValid())
        return;
    ArticleEntry entry = enteredArticle();
    const std::optional<ArticleRefusal> refused = entryRefusal(entry);
    // Before the refusal, so that the user sees the take-over figures as the checks left them.
    showTakeOver(entry);
    if (refused)
        return refuse(*refused);
    if (art.value(QStringLiteral("LOC_ID")).isNull()
        && !forms::confirm(QStringLiteral("AVERTISSEMENT : LOCALISATION NON RENSEIGNEE. "
                                          "CONFIRMEZ-VOUS LA VALIDATION ?")))
        return;
    if (art.value(QStringLiteral("FOU_ID")).isNull()
        && !forms::confirm(QStringLiteral("AVERTISSEMENT : DERNIER FOURNISSEUR NON RENSEIGNE. "
                                          "CONFIRMEZ-VOUS LA VALIDATION ?")))
        return;
    if (const std::optional<ArticleRefusal> milk = milkRefusal(entry))
        return refuse(*milk);

    const std::optional<QStringList> labels = readTextsShown(
        dm_.STOCKDatabase, QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE"), art.componentName());
    if (!labels)
        return;
    // A modified article finds its own label in the list: "LAIT" left as "LAIT" passes, while
    // "BEURRE" changed to an existing "LAIT" is refused, as is "LAIT" in creation.
    if (labels->contains(entry.label) && (creationMode() || entry.label != openingLabel_))
        return refuse(QStringLiteral("ART_011"), nullptr, dbedtLibelle);

    art.edit();
    if (!chkOnilait->isChecked()) {
        // A category chosen before the box was unticked would otherwise be saved with the article.
        art.setValue(QStringLiteral("LAI_ID"), db::Value());
        art.setValue(QStringLiteral("ART_EQM"), 0.0);
    }
    // Written even when blank, so that choosing the blank item removes the tax; the VAT below is
    // written only when one is chosen.
    art.setValue(QStringLiteral("TAX_ID"), db::Value(taxLists_->percentTaxId()));
    if (const std::optional<qint64> vat = taxLists_->vatId())
        art.setValue(QStringLiteral("TVA_ID"), *vat);
    art.setValue(QStringLiteral("TXM_ID"), db::Value(taxLists_->amountTaxId()));
    if (art.value(QStringLiteral("ART_STOCKMINI")).isNull())
        art.setValue(QStringLiteral("ART_STOCKMINI"), 0.0);

    if (const std::optional<ArticleRefusal> code = codeRefusal(entry))
        return refuse(*code);
    if (entry.codeTyped) {
        // This catches codes already saved; save() handles one that another workstation records in
        // between.
        const std::optional<QStringList> codes = readTextsShown(
            dm_.STOCKDatabase, QStringLiteral("SELECT ART_CODE FROM ARTICLE"), art.componentName());
        if (!codes)
            return;
        if (codes->contains(entry.code) && (creationMode() || entry.code != openingCode_))
            return refuse(QStringLiteral("ART_004"), nullptr, dbedtCode);
    }
    if (creationMode())
        saveCreation();
    else
        saveModification();
}

void TfmModifierArticle::saveCreation()
{
    db::DataSet& art = dm_.ibdsArticles;
    const bool takenOver = chkRepriseStock->isChecked();
    if (takenOver) {
        const double pmp = numberIn(edtPMP).value_or(0);
        const double dp = numberIn(edtDP).value_or(0);
        // With a DP of 10, a PMP of 12 passes, while 14 (above 13) or 6 (below 7) asks for
        // confirmation.
        if (pmp > dp * 1.3 || pmp < dp * 0.7) {
            if (!forms::confirm(TexteMessage(QStringLiteral("ART_006"))))
                return;
        }
    }
    // Without a take-over the article starts with no stock and no price: a stock that the
    // establishment's totals would not count is never recorded.
    auto taken
        = [takenOver](const QLineEdit* e) { return takenOver ? numberIn(e).value_or(0) : 0.0; };
    art.setValue(QStringLiteral("ART_PMP"), taken(edtPMP));
    art.setValue(QStringLiteral("ART_DP"), taken(edtDP));
    art.setValue(QStringLiteral("ART_STOCKQTE"), taken(edtStock));
    for (const char* f :
        { "ART_QTESORTIE", "ART_QTEENTREE", "ART_QTEGC", "ART_QTEAM", "ART_QTEAUTRE", "ART_QTELAIT",
            "ART_AVQTEGC", "ART_AVQTEAM", "ART_AVQTEAUTRE", "ART_AVQTELAIT" })
        art.setValue(QString::fromLatin1(f), 0.0);
    const bool saved = save([&](db::Save& save) {
        // The row is posted before it is applied, and the take-over is computed from the same
        // edits as the row's stock and prices, so the totals and the article agree.
        art.post();
        const std::optional<TakeOver> t = takenOver ? currentTakeOver() : std::nullopt;
        saveNewArticle(
            save, art, t ? std::optional(takeOverChange(*t, codeValorisation_)) : std::nullopt);
    });
    if (!saved)
        return;
    // Taken before annule(), which reopens the dataset and so loses the position on the new row;
    // the list uses it to come back to the article.
    globale::gSignetArticle = art.bookmark(); // the key the insert returned
    annule();
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierArticle::saveModification()
{
    db::DataSet& art = dm_.ibdsArticles;
    const bool saved = save([&](db::Save& save) {
        art.post();
        // The old rates go along only if a revaluation was computed; otherwise the totals are not
        // touched.
        saveModifiedArticle(save, art, revalued_ ? std::optional(opening_.rates) : std::nullopt,
            taxLists_->rates());
    });
    if (!saved)
        return;
    annule();
    closeCompleted(forms::mrOk, btnOK);
}

// Returns true only when the rows were saved. A refusal leaves the dialog open on the field to
// correct; another failure closes it with mrAbort.
bool TfmModifierArticle::save(const std::function<void(db::Save&)>& write)
{
    // Another workstation saving the same code or label meanwhile: nothing is written and the
    // dialog stays open.
    QWidget* duplicate = nullptr;
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        try {
            write(save);
        } catch (const db::Error& e) {
            // Other database errors are not refusals and go on to runStockSave.
            if (!e.isUniqueViolation())
                throw;
            // The constraint's name in the error text tells the two cases apart; without
            // U_ART_CODE the label is taken to be the duplicate.
            const bool code = e.text().contains(QLatin1String("U_ART_CODE"));
            duplicate = code ? static_cast<QWidget*>(dbedtCode) : dbedtLibelle;
            throw forms::SaveRefused(
                TexteMessage(code ? QStringLiteral("ART_004") : QStringLiteral("ART_011")));
        }
    });
    if (outcome == forms::SaveOutcome::Refused) {
        duplicate->setFocus();
        return false;
    }
    if (outcome != forms::SaveOutcome::Saved) {
        abandon();
        setLastClosing(Closing::Completed, btnOK);
        done(forms::mrAbort);
        return false;
    }
    return true;
}

// With the key cleared, the list knows that nothing was created; annule() drops the appended row
// or the edits by rereading the articles.
void TfmModifierArticle::btnAnnulerClick()
{
    globale::gSignetArticle.clear();
    annule();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

// Clears up as the cancel button does but leaves closing to the caller, which still has its own
// result to set.
void TfmModifierArticle::abandon()
{
    globale::gSignetArticle.clear();
    annule();
}

void TfmModifierArticle::annule()
{
    bool ok = endFamilies({ &queries_ });
    std::vector<db::Transaction*> closed = { &dm_.ibtUnite, &dm_.ibtLocalisation };
    if (globale::domaineAlimentaire())
        closed.push_back(&dm_.ibtOnilait);
    closed.push_back(&dm_.ibtFou);
    // endFamilies comes first in the condition so that it runs for each transaction even after one
    // has failed.
    for (db::Transaction* t : closed)
        ok = endFamilies({ t }) && ok;
    // After the supplier transaction has ended, and only if a drop-down changed the order.
    if (!supplierSql_.isEmpty() && dm_.ibdsFou.selectSql() != supplierSql_)
        dm_.ibdsFou.setSelectSql(supplierSql_);
    // Rereads the datasets the list goes on using, unless a transaction could not be ended; the
    // first failure stops further reads.
    for (db::DataSet* ds : { &dm_.ibdsArticles, &dm_.ibdsparam, &dm_.ibdsEtablissement,
             &dm_.ibdstaxe, &dm_.ibdsTaxeM })
        if (ok)
            ok = reopenShown(*ds);
}

} // namespace stock
