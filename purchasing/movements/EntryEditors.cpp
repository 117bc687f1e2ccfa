/*
 * Builds the input widgets of a stock entry line on a form and keeps them consistent while the
 * user types. Picking an article loads its facts, stock, price, contract and supplier; a later
 * change of quantity, price, rate or tax mode goes through line() to entryAmounts and back into
 * the labels. article_, contract_ and stockBefore_ hold what was last loaded, and both the display
 * and fill() read them. The lists have to be filled before a preset can show in them. fill()
 * copies without asking, so the exit rules and typedPriceAccepted have to run before it.
 */
#include "purchasing/movements/EntryEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementFields.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace purchasing
{
namespace
{

QLineEdit* numberEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A rate: two decimals, two digits before them.
void rateKeys(QLineEdit* e)
{
    // Five characters hold the longest rate the key rule lets through, such as 99,99.
    e->setMaxLength(5);
    forms::installKeyRule(e, forms::numericKeys({ 2, 2, false }));
    stock::onClick(e, [e] { e->selectAll(); });
}

QCheckBox* box(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Returns 0 when nothing is selected, so callers treat 0 as "no choice" and no real row may use
// that id.
qint64 idOf(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

} // namespace

bool priceVerdictAccepted(PriceVerdict verdict)
{
    switch (verdict) {
    case PriceVerdict::RefuseTenTimes:
        forms::showMessage(priceRefusal());
        return false;
    case PriceVerdict::AskThreeTimes:
        return forms::confirm(priceQuestion());
    // Only an outright refusal or a No to the question stops the save; a verdict added to the enum
    // later would pass here without a message.
    default:
        return true;
    }
}

QString priceNilQuestion()
{
    return QStringLiteral("P.U. NUL ET CASE 'Gratuité' NON COCHEE.\n\n"
                          "CONFIRMEZ-VOUS LA MISE A JOUR DU PRIX MOYEN PONDERE ?\n");
}

QString contractPriceQuestion()
{
    return QStringLiteral("P.U. H.T. DIFFERENT DU PRIX INDICATIF AU MARCHE.\n\n"
                          "VOULEZ-VOUS VALIDER CE MOUVEMENT ?\n");
}

// The widgets get the form or the milk group as parent, so Qt deletes them and this class needs no
// destructor. The handlers capture this, so the object must stay at its address for as long as the
// form can fire them. stockBefore and day are called later without a test for emptiness, so both
// must be set.
EntryEditors::EntryEditors(forms::Form& form, stock::WorkingState& state, db::Transaction& reads,
    const EntryEditorNames& names, std::function<double(const stock::ArticleFacts&)> stockBefore,
    std::function<QDate()> day)
    : form_(form)
    , state_(state)
    , reads_(reads)
    , stockBeforeOf_(std::move(stockBefore))
    , day_(std::move(day))
{
    QWidget* p = &form;
    auto combo = [p](const char* name) {
        auto* c = new QComboBox(p);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    rxdblkcmbCodeArt = combo("rxdblkcmbCodeArt");
    rxdblkcmbLibelleArt = combo("rxdblkcmbLibelleArt");
    supplierCode = combo(names.supplierCode);
    rxdblkcmbLibelleFou = combo("rxdblkcmbLibelleFou");
    dbedtQuantite = numberEdit(p, "dbedtQuantite");
    stock::quantityKeys(dbedtQuantite);
    dbedtPU = numberEdit(p, "dbedtPU");
    stock::unitPriceKeys(dbedtPU, state.FNbDecimales);
    dbedtPUTTC = numberEdit(p, "dbedtPUTTC");
    stock::unitPriceKeys(dbedtPUTTC, state.FNbDecimales);
    dbedtRRR = numberEdit(p, "dbedtRRR");
    rateKeys(dbedtRRR);
    dbedtESC = numberEdit(p, "dbedtESC");
    rateKeys(dbedtESC);
    priceLabel = stock::namedLabel(p, names.priceLabel, QStringLiteral("P.U. H.T."));
    withTaxesBox = box(p, names.withTaxesBox, QStringLiteral("P.U. TTC"));
    freeBox = box(p, names.freeBox, QStringLiteral("Gratuité"));
    contractBox = box(p, names.contractBox, QStringLiteral("Marché"));
    contractLabel = stock::namedLabel(p, names.contractLabel);
    milkBox = box(p, names.milkBox, QStringLiteral("Onilait"));
    milkGroup = new QGroupBox(QStringLiteral("Bénéficiaire Onilait"), p);
    milkGroup->setObjectName(QString::fromLatin1(names.milkGroup));
    auto* milk = new QHBoxLayout(milkGroup);
    milk->addWidget(new QLabel(QStringLiteral("Catégorie :"), milkGroup));
    milkCategory = stock::namedLabel(milkGroup, names.milkCategory);
    milk->addWidget(milkCategory);
    // Both radio buttons share milkGroup as parent, which makes them exclude each other without a
    // button group.
    beneficiaries = new QRadioButton(QStringLiteral("Bénéficiaires"), milkGroup);
    beneficiaries->setObjectName(QString::fromLatin1(names.beneficiaries));
    allConsumers = new QRadioButton(QStringLiteral("Tous consommateurs"), milkGroup);
    allConsumers->setObjectName(QString::fromLatin1(names.allConsumers));
    allConsumers->setChecked(true);
    milk->addWidget(beneficiaries);
    milk->addWidget(allConsumers);
    lblUnite = stock::namedLabel(p, "dbtextUniteMesure");
    stockBeforeLabel = stock::namedLabel(p, names.stockBefore);
    stockAfterLabel = stock::namedLabel(p, names.stockAfter);
    lblTVA3 = stock::namedLabel(p, "lblTVA3");
    lblTaxe3 = stock::namedLabel(p, "lblTaxe3");
    lblTaxeM3 = stock::namedLabel(p, "lblTaxeM3");
    lblTotHT2 = stock::namedLabel(p, "lblTotHT2");
    lblNouvPUHT2 = stock::namedLabel(p, "lblNouvPUHT2");
    lblPUTTC2 = stock::namedLabel(p, "lblPUTTC2");
    lblTotTTC2 = stock::namedLabel(p, "lblTotTTC2");
    lblTVA2 = stock::namedLabel(p, "lblTVA2");
    lblTaxe2 = stock::namedLabel(p, "lblTaxe2");
    lblTaxeM2 = stock::namedLabel(p, "lblTaxeM2");
    // Matches the unticked tax box: withTaxesClick runs only on a change, so the starting state
    // has to be set by hand.
    dbedtPUTTC->setVisible(false);

    // activated fires only for a pick by the user, so the presets can move the lists without
    // starting the article or supplier rule.
    form.on(rxdblkcmbCodeArt, &QComboBox::activated, [this] { syncArticle(rxdblkcmbCodeArt); });
    form.on(
        rxdblkcmbLibelleArt, &QComboBox::activated, [this] { syncArticle(rxdblkcmbLibelleArt); });
    form.on(supplierCode, &QComboBox::activated, [this] { syncSupplier(supplierCode); });
    form.on(
        rxdblkcmbLibelleFou, &QComboBox::activated, [this] { syncSupplier(rxdblkcmbLibelleFou); });
    // toggled and textChanged, unlike activated, also fire when code changes the value. The rest
    // of the class counts on this, for example when chooseArticle ticks the contract box to have
    // its supplier set, but no signal comes when the value stays the same.
    form.on(withTaxesBox, &QCheckBox::toggled, [this] { withTaxesClick(); });
    form.on(freeBox, &QCheckBox::toggled, [this] { freeClick(); });
    form.on(contractBox, &QCheckBox::toggled, [this] { contractClick(); });
    form.on(milkBox, &QCheckBox::toggled, [this] { milkClick(); });
    form.on(dbedtQuantite, &QLineEdit::textChanged, [this] {
        showStockAfter();
        Calcul();
    });
    for (QLineEdit* e : { dbedtPU, dbedtRRR, dbedtESC })
        form.on(e, &QLineEdit::textChanged, [this] { Calcul(); });
    // While the tax box is unticked this field is hidden and does not enter the amounts, so
    // resetting it needs no new calculation.
    form.on(dbedtPUTTC, &QLineEdit::textChanged, [this] {
        if (withTaxesBox->isChecked())
            Calcul();
    });
}

QString EntryEditors::value(double v) const
{
    return core::formatFixed(v, core::valueDecimals(state_.FNbDecimales));
}

void EntryEditors::fillLists()
{
    db::Database& stock = reads_.database();
    stock::fillPickLists(stock, rxdblkcmbCodeArt,
        QStringLiteral("SELECT ART_ID, ART_CODE FROM ARTICLE ORDER BY ART_CODE COLLATE PXW_INTL"),
        rxdblkcmbLibelleArt,
        QStringLiteral(
            "SELECT ART_ID, ART_LIBELLE FROM ARTICLE ORDER BY ART_LIBELLE COLLATE PXW_INTL"));
    // The supplier's code is its id, cast to text for display, while the first column stays the
    // number that supplierId() reads back.
    stock::fillPickLists(stock, supplierCode,
        QStringLiteral(
            "SELECT FOU_ID, CAST(FOU_ID AS VARCHAR(12)) FROM FOURNISSEUR ORDER BY FOU_ID"),
        rxdblkcmbLibelleFou,
        QStringLiteral(
            "SELECT FOU_ID, FOU_LIBELLE FROM FOURNISSEUR ORDER BY FOU_LIBELLE COLLATE PXW_INTL"));
}

// The article and its stock are stored before the labels are refreshed, because showStockAfter and
// Calcul read article_ and stockBefore_. Prices, supplier and contract are left alone, so a stored
// line can be shown with its own values.
void EntryEditors::presetArticle(const stock::ArticleFacts& a, double stockBefore)
{
    article_ = a;
    stockBefore_ = stockBefore;
    stock::showInPickLists(rxdblkcmbCodeArt, rxdblkcmbLibelleArt, a.id);
    lblUnite->setText(a.unit);
    stockBeforeLabel->setText(core::formatFixed(stockBefore, 3));
    lblTVA2->setText(core::formatFixed(a.rates.vat, 2));
    lblTaxe2->setText(core::formatFixed(a.rates.percentTax, 2));
    lblTaxeM2->setText(core::formatFixed(a.rates.amountTax, 4));
    showStockAfter();
    Calcul();
}

void EntryEditors::presetSupplier(qint64 supplierId)
{
    stock::showInPickLists(supplierCode, rxdblkcmbLibelleFou, supplierId);
}

void EntryEditors::presetContract(const std::optional<PlannedPurchase>& p, bool ticked)
{
    contract_ = p;
    contractLabel->setText(p ? p->caption() : QString());
    contractBox->setEnabled(p.has_value());
    presetting_ = !ticked; // a stored contract ticks the box through its rule
    // Without a contract the box ends up unticked whatever was asked for. When it does become
    // ticked, contractClick locks the supplier lists and selects the contract's supplier for the
    // day of the line, replacing a supplier preset earlier.
    contractBox->setChecked(p && ticked);
    presetting_ = false;
    // Set directly as well, because contractClick does not run when the box already had this
    // state.
    contractLabel->setEnabled(contractBox->isChecked());
}

void EntryEditors::presetMilkKind(const QString& kind, bool enabled)
{
    // The box is usable only for a known kind: "T" and "B" tick it, "R" leaves it enabled but
    // unticked, and another kind disables it, which makes milkKind hand back the stored value
    // unchanged.
    const bool milk = enabled
        && (kind == QLatin1String("T") || kind == QLatin1String("B") || kind == QLatin1String("R"));
    milkBox->setEnabled(milk);
    milkBox->setChecked(milk && kind != QLatin1String("R"));
    milkGroup->setVisible(milkBox->isChecked());
    beneficiaries->setChecked(kind == QLatin1String("B"));
    allConsumers->setChecked(kind != QLatin1String("B"));
}

// Runs the whole article rule in a fixed order: facts and stock, then price, milk subsidy,
// contract or usual supplier, and last the amounts. An id that reads no article returns early and
// leaves the previous article and its values in force.
void EntryEditors::chooseArticle(qint64 articleId)
{
    db::Transaction& t = reads_;
    const std::optional<stock::ArticleFacts> a = stock::readArticle(t.database(), articleId);
    if (!a)
        return;
    freePrice_ = a->pmp;
    presetArticle(*a, stockBeforeOf_(*a));
    // A free line keeps its zero prices when the article changes; otherwise the article's price
    // replaces whatever was typed.
    if (!freeBox->isChecked()) {
        dbedtPU->setText(value(a->dp));
        dbedtPUTTC->setText(value(0));
    }
    if (a->milkId != 0) {
        milkBox->setEnabled(true);
        milkBox->setChecked(true);
        // Group and category are set here too, because a box that was already ticked for the
        // previous article sends no signal and milkClick would not run.
        milkGroup->setVisible(true);
        milkCategory->setText(a->milkCode);
    } else {
        milkBox->setChecked(false);
        milkBox->setEnabled(false);
        milkGroup->setVisible(false);
    }
    // The contract is the one valid on the line's day at this moment; nothing in this class looks
    // it up again when the day changes.
    contract_ = plannedPurchaseOn(t, a->id, day_());
    if (!contract_) {
        presetSupplier(a->supplierId);
        // Unticking also reopens the supplier lists through contractClick, so the article's usual
        // supplier can be changed by hand.
        contractBox->setChecked(false);
        contractBox->setEnabled(false);
        contractLabel->clear();
    } else {
        contractBox->setEnabled(true);
        contractLabel->setText(contract_->caption());
        // Ticking a box that is already ticked sends no signal, so the rule is called directly;
        // otherwise the supplier of the previous article's contract would stay selected.
        if (contractBox->isChecked())
            contractClick();
        else
            contractBox->setChecked(true);
    }
    // The price just filled in is the one without taxes, so the line goes back to that mode before
    // the final calculation.
    withTaxesBox->setChecked(false);
    showStockAfter();
    Calcul();
}

void EntryEditors::syncArticle(QComboBox* from)
{
    const qint64 id = idOf(from);
    stock::followPick(from, from == rxdblkcmbCodeArt ? rxdblkcmbLibelleArt : rxdblkcmbCodeArt);
    if (id != 0)
        chooseArticle(id);
}

void EntryEditors::syncSupplier(QComboBox* from)
{
    stock::followPick(from, from == supplierCode ? rxdblkcmbLibelleFou : supplierCode);
}

qint64 EntryEditors::supplierId() const
{
    // Reads the label list alone, which works because syncSupplier and presetSupplier move both
    // supplier lists together.
    return idOf(rxdblkcmbLibelleFou);
}

bool EntryEditors::contractTicked() const
{
    // Tests the contract as well as the box, so callers may dereference contract_ once this
    // returns true.
    return contract_ && contractBox->isChecked();
}

bool EntryEditors::withTaxes() const
{
    return withTaxesBox->isChecked();
}

bool EntryEditors::isFree() const
{
    return freeBox->isChecked();
}

bool EntryEditors::milkEnabled() const
{
    return milkBox->isEnabled();
}

// A disabled box means the kind does not come from the user, so the stored one passes through. An
// enabled but unticked box gives "R"; a ticked one gives "B" or "T" by the radio button.
QString EntryEditors::milkKind(const QString& unchanged) const
{
    if (!milkBox->isEnabled())
        return unchanged;
    if (!milkBox->isChecked())
        return QStringLiteral("R");
    return beneficiaries->isChecked() ? QStringLiteral("B") : QStringLiteral("T");
}

std::optional<double> EntryEditors::number(const QLineEdit* edit) const
{
    return core::parseNumber(edit->text());
}

// Text that is empty or no number counts as 0 here, so a caller that must tell the two apart has
// to ask number() itself. Without an article the tax rates keep their defaults.
LineValues EntryEditors::line() const
{
    LineValues l;
    l.quantity = number(dbedtQuantite).value_or(0);
    l.unitPrice = number(dbedtPU).value_or(0);
    l.unitPriceWithTaxes = number(dbedtPUTTC).value_or(0);
    l.priceWithTaxes = withTaxes();
    // A price typed with taxes is taken as final, so the two rates stay out of the calculation
    // even if their fields still hold text.
    if (!l.priceWithTaxes) {
        l.discountRate = number(dbedtRRR).value_or(0);
        l.earlyPaymentRate = number(dbedtESC).value_or(0);
    }
    if (article_) {
        l.vatRate = article_->rates.vat;
        l.taxRate = article_->rates.percentTax;
        l.taxAmount = article_->rates.amountTax;
    }
    return l;
}

EntryAmounts EntryEditors::amounts() const
{
    return entryAmounts(line(), state_.FNbDecimales);
}

// Overwrites only the fields listed and leaves the rest of the movement as the caller prepared it.
// An article or contract that is not chosen is stored as id 0.
void EntryEditors::fill(Movement& m) const
{
    const LineValues l = line();
    m.articleId = article_ ? article_->id : 0;
    m.supplierId = supplierId();
    m.contractId = contractTicked() ? contract_->contractId : 0;
    m.quantity = l.quantity;
    m.unitPrice = l.unitPrice;
    m.unitPriceWithTaxes = l.unitPriceWithTaxes;
    m.withTaxes = yesNo(l.priceWithTaxes);
    // Read from the fields rather than from the line, which drops the rates for a price with
    // taxes; the movement keeps what was typed in both modes.
    m.discountRate = number(dbedtRRR).value_or(0);
    m.earlyPaymentRate = number(dbedtESC).value_or(0);
    m.vatRate = l.vatRate;
    m.taxRate = l.taxRate;
    m.taxAmount = l.taxAmount;
    m.free = yesNo(isFree());
    // The movement must already carry its stored kind, since that value is kept when the milk box
    // is disabled.
    m.milkKind = milkKind(m.milkKind);
    m.stockBefore = stockBefore_;
}

bool EntryEditors::typedPriceAccepted(std::optional<double> comparedWithContract) const
{
    const double typed = number(withTaxes() ? dbedtPUTTC : dbedtPU).value_or(0);
    if (!isFree() && typed == 0 && !forms::confirm(priceNilQuestion()))
        return false;
    // The comparison is exact, without tolerance: a contract price of 12.5 against 12.504 asks the
    // question. A contract price of 0 counts as no indicative price and asks nothing.
    if (comparedWithContract && contractTicked() && contract_->unitPrice != 0
        && *comparedWithContract != contract_->unitPrice
        && !forms::confirm(contractPriceQuestion()))
        return false;
    return true;
}

void EntryEditors::showStockAfter()
{
    const std::optional<double> q = number(dbedtQuantite);
    // The typed quantity is added to the stock before the line: 12 before and 3.5 typed shows 15.5
    // with three decimals. Without an article or a readable quantity the label is emptied.
    stockAfterLabel->setText(article_ && q ? core::formatFixed(stockBefore_ + *q, 3) : QString());
}

void EntryEditors::Calcul()
{
    const EntryAmounts a = amounts();
    // line() turns missing text into 0, so the fields are tested again here to blank the labels
    // instead of showing amounts nobody typed.
    const bool shown = a.computed && number(dbedtQuantite) && number(dbedtPU);
    for (auto [label, v] : { std::pair { lblTVA3, a.vat }, std::pair { lblTaxe3, a.percentTax },
             std::pair { lblTaxeM3, a.amountTax }, std::pair { lblPUTTC2, a.unitPriceWithTaxes },
             std::pair { lblTotTTC2, a.total }, std::pair { lblTotHT2, a.totalWithoutTaxes } })
        label->setText(shown ? value(v) : QString());
    lblNouvPUHT2->setText(shown ? value(a.netUnitPrice) : QStringLiteral("0"));
    // Runs on each calculation, several times during one article choice. A callback that changes
    // the quantity or price text makes Calcul run again, so it must settle on a stable value.
    if (amountsChanged)
        amountsChanged();
}

void EntryEditors::withTaxesClick()
{
    // Only one price field is visible at a time, and the hidden one keeps its text. The rates are
    // locked with a price including taxes because line() ignores them then.
    const bool ttc = withTaxesBox->isChecked();
    priceLabel->setText(ttc ? QStringLiteral("P.U. TTC") : QStringLiteral("P.U. H.T."));
    dbedtPUTTC->setVisible(ttc);
    dbedtPU->setVisible(!ttc);
    dbedtRRR->setEnabled(!ttc);
    dbedtESC->setEnabled(!ttc);
    Calcul();
}

void EntryEditors::freeClick()
{
    // Ticking clears both prices; unticking does not bring the old ones back.
    if (freeBox->isChecked() && !presetting_) {
        dbedtPU->setText(value(0));
        dbedtPUTTC->setText(value(0));
    }
}

// A ticked contract dictates the supplier, so both lists are locked and set to the contract's
// supplier on the line's day. Unticking unlocks them but keeps the supplier shown.
void EntryEditors::contractClick()
{
    const bool ticked = contractBox->isChecked();
    contractLabel->setEnabled(ticked);
    supplierCode->setEnabled(!ticked);
    rxdblkcmbLibelleFou->setEnabled(!ticked);
    if (ticked && contract_ && !presetting_)
        presetSupplier(contract_->supplierOn(day_()));
}

void EntryEditors::milkClick()
{
    milkGroup->setVisible(milkBox->isChecked());
    if (milkBox->isChecked() && article_)
        milkCategory->setText(article_->milkCode);
}

// An empty field becomes 0, and a quantity refused against the article's stock is reset to 0 after
// the message; that reset also refreshes the stock after and the amounts. Without an article there
// is no limit to check.
bool EntryEditors::quantityExit()
{
    if (dbedtQuantite->text().trimmed().isEmpty())
        dbedtQuantite->setText(QStringLiteral("0"));
    if (!article_)
        return true;
    if (const std::optional<QString> code
        = stockLimitRefusal(article_->stock, number(dbedtQuantite).value_or(0))) {
        forms::showMessage(stock::TexteMessage(*code));
        dbedtQuantite->setText(QStringLiteral("0"));
        return false;
    }
    return true;
}

bool EntryEditors::rateExit(QLineEdit* rate)
{
    if (rate->text().trimmed().isEmpty())
        rate->setText(QStringLiteral("0,00"));
    // 99,99 passes and 100 is refused, so a rate can never take off the whole price.
    if (number(rate).value_or(0) >= 100) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("MVT_004")));
        rate->setText(QStringLiteral("0,00"));
        return false;
    }
    return true;
}

void EntryEditors::priceExit(bool withTaxesField)
{
    if (!article_)
        return;
    // The warning compares prices without taxes, so a price typed with taxes is first reduced to
    // the net unit price of the line. It only informs: the price typed stays.
    const double price = withTaxesField ? amounts().netUnitPrice : number(dbedtPU).value_or(0);
    if (const std::optional<QString> code
        = priceWarning(price, articlePrices(*article_), state_.FCodeValorisation))
        forms::showMessage(stock::TexteMessage(*code));
    // A price above 0 contradicts a free line, so the box is unticked; freeClick does nothing on
    // unticking and the price survives.
    if (number(withTaxesField ? dbedtPUTTC : dbedtPU).value_or(0) > 0)
        freeBox->setChecked(false);
}

// Gives all inputs the same state, overriding what the contract, milk and tax rules had set.
// Locking also disables the milk box, after which milkKind returns the stored kind.
void EntryEditors::setEditable(bool editable)
{
    for (QWidget* w : std::initializer_list<QWidget*> { rxdblkcmbCodeArt, rxdblkcmbLibelleArt,
             supplierCode, rxdblkcmbLibelleFou, dbedtQuantite, dbedtPU, dbedtPUTTC, dbedtRRR,
             dbedtESC, withTaxesBox, freeBox, contractBox, milkBox, milkGroup })
        w->setEnabled(editable);
}

} // namespace purchasing
