/*
 * Edits one order line handed over by the caller and writes it back on OK, after checking it
 * against the order's other lines. Choosing an article goes through selectArticle, which aligns
 * the two lists, and ChangementArticle, which shows its rates and stock and proposes a price and
 * supplier reference. Changes to the price or quantity text lead to Calcul, which refreshes the
 * amounts. The chosen article is found by its position in the label list, so that list and
 * articles_ must keep the same order. Order lines are not saved here; that is left to the caller.
 */
#include "purchasing/orders/TfmModifierLigneCde.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/orders/OrderAmounts.h"
#include "stockcore/articles/TfmArticles.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Serves the tax rates and also the computed amounts; the caller picks the number of decimals.
QString rate(double v, int decimals)
{
    return core::formatFixed(v, decimals, 15);
}

} // namespace

// Line and lists are shown by FormCreate, called last because it needs all the widgets. The caller
// reads the result from `line` after OK, so that object must outlive the dialog.
TfmModifierLigneCde::TfmModifierLigneCde(WorkingState& state, TdmMain& dm, OrderMode mode,
    OrderLine& line, qint64 fouId, const std::vector<OrderLine>& others, const QDate& offered,
    QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , mode_(mode)
    , line_(line)
    , fouId_(fouId)
    , others_(others)
{
    setObjectName(QStringLiteral("fmModifierLigneCde"));
    auto* layout = new QVBoxLayout(this);

    grpArticle = new QGroupBox(QStringLiteral("Article"), this);
    grpArticle->setObjectName(QStringLiteral("grpArticle"));
    auto* a = new QGridLayout(grpArticle);
    rxdblkcmbCodeArt = new QComboBox(grpArticle);
    rxdblkcmbCodeArt->setObjectName(QStringLiteral("rxdblkcmbCodeArt"));
    rxdblkcmbLibelleArt = new QComboBox(grpArticle);
    rxdblkcmbLibelleArt->setObjectName(QStringLiteral("rxdblkcmbLibelleArt"));
    rxdblkcmbLibelleArt->setMinimumWidth(260);
    btnAjoutarticle = forms::namedButton(grpArticle, "btnAjoutarticle", QStringLiteral("+"));
    btnAjoutarticle->setToolTip(QStringLiteral("Créer un article"));
    a->addWidget(rxdblkcmbCodeArt, 0, 0);
    a->addWidget(btnAjoutarticle, 0, 1);
    a->addWidget(rxdblkcmbLibelleArt, 0, 2, 1, 3);
    dbedtPU = new QLineEdit(grpArticle);
    dbedtPU->setObjectName(QStringLiteral("dbedtPU"));
    dbedtPU->setMaxLength(15);
    // The decimals allowed while typing follow the same setting as the price display in FormCreate
    // and ChangementArticle.
    forms::installKeyRule(dbedtPU, forms::numericKeys({ core::valueDecimals(state.FNbDecimales) }));
    dbtextEnStock = namedLabel(grpArticle, "dbtextEnStock");
    a->addWidget(new QLabel(QStringLiteral("Prix unitaire HT :"), grpArticle), 1, 0);
    a->addWidget(dbedtPU, 1, 1, 1, 2);
    a->addWidget(new QLabel(QStringLiteral("Quantité en stock :"), grpArticle), 1, 3);
    a->addWidget(dbtextEnStock, 1, 4);
    lblTVA2 = namedLabel(grpArticle, "lblTVA2");
    lblTaxe2 = namedLabel(grpArticle, "lblTaxe2");
    lblTaxeM2 = namedLabel(grpArticle, "lblTaxeM2");
    auto* rates = new QHBoxLayout;
    rates->addWidget(new QLabel(QStringLiteral("TVA :"), grpArticle));
    rates->addWidget(lblTVA2);
    rates->addWidget(new QLabel(QStringLiteral("%  Taxe :"), grpArticle));
    rates->addWidget(lblTaxe2);
    rates->addWidget(new QLabel(QStringLiteral("%  Taxe M. :"), grpArticle));
    rates->addWidget(lblTaxeM2);
    a->addLayout(rates, 2, 0, 1, 5);
    dbedtCodeartfou = new QLineEdit(grpArticle);
    dbedtCodeartfou->setObjectName(QStringLiteral("dbedtCodeartfou"));
    dbedtCodeartfou->setMaxLength(13);
    forms::setUpperCase(dbedtCodeartfou);
    a->addWidget(
        new QLabel(QStringLiteral("Code article du fournisseur : "), grpArticle), 3, 0, 1, 2);
    a->addWidget(dbedtCodeartfou, 3, 2, 1, 3);
    layout->addWidget(grpArticle);

    grpLigneCde = new QGroupBox(QStringLiteral("Ligne de commande"), this);
    grpLigneCde->setObjectName(QStringLiteral("grpLigneCde"));
    auto* l = new QGridLayout(grpLigneCde);
    dbedtQuantite = new QLineEdit(grpLigneCde);
    dbedtQuantite->setObjectName(QStringLiteral("dbedtQuantite"));
    dbedtQuantite->setMaxLength(11);
    forms::installKeyRule(dbedtQuantite, forms::numericKeys({ 3, -1, true }));
    dbtextUniteMesure = namedLabel(grpLigneCde, "dbtextUniteMesure");
    mskDate = new forms::DateEdit(grpLigneCde);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = forms::namedButton(grpLigneCde, "spdDate", QStringLiteral("..."));
    dbedtObservation = new QLineEdit(grpLigneCde);
    dbedtObservation->setObjectName(QStringLiteral("dbedtObservation"));
    dbedtObservation->setMaxLength(50);
    int row = 0;
    l->addWidget(new QLabel(QStringLiteral("Quantité"), grpLigneCde), row, 0);
    l->addWidget(dbedtQuantite, row, 1);
    l->addWidget(dbtextUniteMesure, row++, 2);
    l->addWidget(new QLabel(QStringLiteral("Date de livraison"), grpLigneCde), row, 0);
    l->addWidget(mskDate, row, 1);
    l->addWidget(spdDate, row++, 2);
    l->addWidget(new QLabel(QStringLiteral("Observations"), grpLigneCde), row, 0);
    l->addWidget(dbedtObservation, row++, 1, 1, 3);
    lblTVA4 = namedLabel(grpLigneCde, "lblTVA4");
    lblTaxe4 = namedLabel(grpLigneCde, "lblTaxe4");
    lblTaxeM4 = namedLabel(grpLigneCde, "lblTaxeM4");
    lblTotHT2 = namedLabel(grpLigneCde, "lblTotHT2");
    lblTotTTC2 = namedLabel(grpLigneCde, "lblTotTTC2");
    addRows(l, row,
        { { "TVA :", lblTVA4 }, { "Taxe :", lblTaxe4 }, { "Taxe M. :", lblTaxeM4 },
            { "Total H.T. :", lblTotHT2 }, { "Total TTC :", lblTotTTC2 } });
    layout->addWidget(grpLigneCde);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmModifierLigneCde::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierLigneCde::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierLigneCde::btnAideClick);
    on(btnAjoutarticle, &QPushButton::clicked, &TfmModifierLigneCde::btnAjoutarticleClick);
    on(spdDate, &QPushButton::clicked, &TfmModifierLigneCde::spdDateClick);
    // activated reports choices made by the user, so selectArticle can set both lists from code
    // without coming back here.
    on(rxdblkcmbCodeArt, &QComboBox::activated, &TfmModifierLigneCde::rxdblkcmbCodeArtChange);
    on(rxdblkcmbLibelleArt, &QComboBox::activated, &TfmModifierLigneCde::rxdblkcmbLibelleArtChange);
    // textChanged also fires when code sets a different text, so a price proposed by
    // ChangementArticle updates the amounts just as typing does.
    on(dbedtQuantite, &QLineEdit::textChanged, [this](const QString&) { Calcul(); });
    on(dbedtPU, &QLineEdit::textChanged, [this](const QString&) { Calcul(); });
    onFieldExit(dbedtPU, [this] { dbedtPUExit(); });
    // A click selects the whole number, so that typing replaces it.
    for (QLineEdit* number : { dbedtQuantite, dbedtPU })
        onClick(number, [number] { number->selectAll(); });
    onFieldExit(mskDate, [this] { mskDateExit(); });
    setCloseQuestion({});

    // Set here because FormCreate does not receive the offered date and leaves the date field
    // alone for a new line.
    if (mode == OrderMode::Creation)
        mskDate->setDate(offered);
    FormCreate();
}

TfmModifierLigneCde::~TfmModifierLigneCde() = default;

// Fills both lists from one read. Reassigning articles_ invalidates pointers obtained earlier from
// article(), so call article() again afterwards.
void TfmModifierLigneCde::readArticles()
{
    articles_ = db::inShortRead(dm_.STOCKDatabase,
        [](db::Transaction& t) { return readArticlesWithRates(t, ArticleOrder::Label); });
    rxdblkcmbLibelleArt->clear();
    rxdblkcmbCodeArt->clear();
    // Items must be added in the order of articles_, since article() uses the label list's index
    // directly as an index into it.
    for (const ArticleFacts& art : articles_)
        rxdblkcmbLibelleArt->addItem(art.label, art.id);
    // Pointers are sorted rather than the articles, which must stay in label order. If "Boulon"
    // has code Z9 and "Vis" has A1, the label list starts with "Boulon" and the code list with A1;
    // the id stored in each item ties them together.
    std::vector<const ArticleFacts*> byCode;
    for (const ArticleFacts& art : articles_)
        byCode.push_back(&art);
    std::sort(byCode.begin(), byCode.end(),
        [](const ArticleFacts* x, const ArticleFacts* y) { return x->code < y->code; });
    for (const ArticleFacts* art : byCode)
        rxdblkcmbCodeArt->addItem(art->code, art->id);
}

// An existing line is shown as it was stored, while a new one starts without an article.
void TfmModifierLigneCde::FormCreate()
{
    setModalResult(forms::mrOk);
    setHelpContext(mode_ == OrderMode::Creation ? 42 : mode_ == OrderMode::Modification ? 44 : 46);
    readArticles();
    if (mode_ != OrderMode::Creation) {
        selectArticle(line_.artId);
        // Passing false shows the article's rates and stock without proposing its current price
        // and reference in place of the line's own.
        ChangementArticle(false);
        dbedtPU->setText(core::formatNumber(line_.prix, core::valueDecimals(state_.FNbDecimales)));
        dbedtQuantite->setText(core::formatNumber(line_.quantite, 3));
        mskDate->setDate(line_.date);
        dbedtObservation->setText(line_.observation);
        dbedtCodeartfou->setText(line_.reffou);
        // Ensures the amounts are computed once all fields are filled, whatever signals the
        // assignments above gave.
        Calcul();
    } else {
        // A combo box makes its first item current when it is filled, so without this a new line
        // would start with an article nobody chose.
        rxdblkcmbCodeArt->setCurrentIndex(-1);
        rxdblkcmbLibelleArt->setCurrentIndex(-1);
    }
    // Done after filling, so the values are visible but cannot be changed.
    if (mode_ == OrderMode::View) {
        grpArticle->setEnabled(false);
        grpLigneCde->setEnabled(false);
    }
}

void TfmModifierLigneCde::FormShow()
{
    if (mode_ != OrderMode::View)
        rxdblkcmbLibelleArt->setFocus();
}

// Returns null when nothing is selected. The pointer leads into articles_ and holds until the next
// readArticles.
const ArticleFacts* TfmModifierLigneCde::article() const
{
    const int i = rxdblkcmbLibelleArt->currentIndex();
    return i >= 0 && i < int(articles_.size()) ? &articles_[size_t(i)] : nullptr;
}

// Both lists must move together, because article() looks at the label list even when the choice
// was made by code.
void TfmModifierLigneCde::selectArticle(qint64 artId)
{
    showInPickLists(rxdblkcmbCodeArt, rxdblkcmbLibelleArt, artId);
}

void TfmModifierLigneCde::rxdblkcmbCodeArtChange(int index)
{
    if (index < 0)
        return;
    selectArticle(rxdblkcmbCodeArt->itemData(index).toLongLong());
    ChangementArticle(true);
}

void TfmModifierLigneCde::rxdblkcmbLibelleArtChange(int index)
{
    if (index < 0)
        return;
    selectArticle(rxdblkcmbLibelleArt->itemData(index).toLongLong());
    ChangementArticle(true);
}

// Shows the facts of the selected article. With byUser true it also overwrites the price and the
// supplier reference, which suits a new choice but not the display of a stored line.
void TfmModifierLigneCde::ChangementArticle(bool byUser)
{
    const ArticleFacts* art = article();
    if (!art)
        return;
    lblTVA2->setText(rate(art->rates.vat, 2));
    lblTaxe2->setText(
        art->rates.percentTax == 0 ? QStringLiteral("0") : rate(art->rates.percentTax, 2));
    lblTaxeM2->setText(rate(art->rates.amountTax, 4));
    dbtextEnStock->setText(core::formatQuantity(art->stock));
    // Red means the stock is below the minimum: 8 in stock for a minimum of 10 is red, while 10
    // for 10 stays black.
    dbtextEnStock->setStyleSheet(art->stockMini > art->stock ? QStringLiteral("color: red")
                                                             : QStringLiteral("color: black"));
    dbtextUniteMesure->setText(art->unit);
    if (!byUser)
        return;
    dbedtPU->setText(core::formatNumber(art->dp, core::valueDecimals(state_.FNbDecimales)));
    AffReffou();
}

// Proposes the supplier's reference for the article. An article must be selected, which
// ChangementArticle checks before calling.
void TfmModifierLigneCde::AffReffou()
{
    const ArticleFacts* art = article();
    QString last;
    // Each row overwrites `last`, so the line from the highest order number decides, even if its
    // reference is blank. With "AB1" in order 12 and a blank in order 15, the fallback below
    // applies. Lines still held in the order dialog are not seen, since this reads the database.
    db::readEachRow(dm_.STOCKDatabase,
        QStringLiteral("select l.lig_reffou from lignecde l join commande c on (c.cde_id = "
                       "l.cde_id) where c.fou_id = :fou and l.art_id = :art order by l.cde_id"),
        { { QStringLiteral("fou"), db::Value(fouId_) },
            { QStringLiteral("art"), db::Value(art->id) } },
        [&](const db::Query& q) { last = q.field(0).toString(); });
    if (!last.isEmpty())
        dbedtCodeartfou->setText(last);
    else
        dbedtCodeartfou->setText(art->supplierId == fouId_ ? art->supplierRef : QString());
}

// Recomputes the amounts from the text in the fields, not from line_, which keeps its old values
// until OK.
void TfmModifierLigneCde::Calcul()
{
    const ArticleFacts* art = article();
    const std::optional<double> q = core::parseNumber(dbedtQuantite->text());
    const std::optional<double> p = core::parseNumber(dbedtPU->text());
    // A field that is empty or half typed does not parse, and no totals can be shown for it.
    if (!q || !p) {
        lblTotHT2->clear();
        lblTotTTC2->clear();
        return;
    }
    const int d = core::valueDecimals(state_.FNbDecimales);
    // Amounts can be worked out before an article is chosen; default rates are then used.
    const TaxRates rates = art ? art->rates : TaxRates {};
    const LineAmounts a
        = lineAmounts(*q, *p, rates.percentTax, rates.amountTax, rates.vat, state_.FNbDecimales);
    lblTotHT2->setText(rate(a.ht, d));
    lblTaxe4->setText(rate(a.taxe, d));
    lblTaxeM4->setText(rate(a.taxeM, d));
    lblTVA4->setText(rate(a.tva, d));
    lblTotTTC2->setText(rate(a.ttc, d));
}

// Compares the typed price with the article's dp and pmp under the valuation code in force. It is
// a warning: the price stays as typed and OK does not depend on it.
void TfmModifierLigneCde::dbedtPUExit()
{
    const ArticleFacts* art = article();
    const std::optional<double> p = core::parseNumber(dbedtPU->text());
    if (!art || !p)
        return;
    if (const auto code = purchasing::priceWarning(
            *p, purchasing::ArticlePrices { art->dp, art->pmp }, state_.FCodeValorisation))
        forms::showMessage(TexteMessage(*code));
}

// Accepts dates from 1 January of the working year to 31 December of the next. If the day is in
// 2024, 31/12/2025 passes, while 01/01/2026 is reported and replaced by dateTravail().
void TfmModifierLigneCde::mskDateExit()
{
    const int year = core::parseDate(state_.FDateJour).value_or(state_.dateTravail()).year();
    const std::optional<QDate> date = mskDate->date(core::TwoDigitYear::Year2000);
    if (!date) {
        forms::showMessage(QStringLiteral("Date erronée"));
        mskDate->setDate(state_.dateTravail());
    } else if (*date < QDate(year, 1, 1) || *date > QDate(year + 1, 12, 31)) {
        forms::showMessage(QStringLiteral("date incorrecte"));
        mskDate->setDate(state_.dateTravail());
    }
}

// Gives the picker the same range as mskDateExit; change the two together, or a date picked here
// could be refused on leaving the field. No choice keeps the current date.
void TfmModifierLigneCde::spdDateClick()
{
    const int year = core::parseDate(state_.FDateJour).value_or(state_.dateTravail()).year();
    if (const auto d
        = pickDate(state_, mskDate, std::pair { QDate(year, 1, 1), QDate(year + 1, 12, 31) }))
        mskDate->setDate(*d);
}

// The lists must be read again before the new article can be selected. ChangementArticle is called
// explicitly because selecting from code does not emit activated.
void TfmModifierLigneCde::btnAjoutarticleClick()
{
    const std::optional<qint64> created = TfmArticles::ajouterArticle(state_, dm_, this);
    if (!created)
        return;
    readArticles();
    selectArticle(*created);
    ChangementArticle(true);
    dbedtQuantite->setFocus();
}

// Runs all checks before writing to line_, so a refused OK leaves the caller's line as it was.
void TfmModifierLigneCde::btnOKClick()
{
    if (mode_ == OrderMode::View) {
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    if (!fieldsValid())
        return;
    const ArticleFacts* art = article();
    if (!art) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_007")));
        return;
    }
    // Text that is not a number counts as 0 and is refused with the same message as a zero
    // quantity.
    const double quantite = core::parseNumber(dbedtQuantite->text()).value_or(0);
    if (quantite == 0) {
        forms::showMessage(TexteMessage(QStringLiteral("CDE_002")));
        return;
    }
    // Checked again here in case OK is triggered while the date field still has the focus. A bad
    // date is replaced rather than blocking, and OK carries on with the replacement.
    mskDateExit();
    const QDate date = mskDate->date(core::TwoDigitYear::Year2000).value_or(state_.dateTravail());
    // An order holds one line per article and delivery date. The caller relies on this to find the
    // line again after sorting.
    for (const OrderLine& other : others_)
        if (other.artId == art->id && other.date == date) {
            forms::showMessage(duplicateOrderLineText());
            return;
        }
    line_.artId = art->id;
    line_.artCode = art->code;
    line_.artLibelle = art->label;
    line_.uniLibelle = art->unit;
    line_.quantite = quantite;
    // An empty or unreadable price is stored as 0, unlike the quantity, which must not be zero.
    line_.prix = core::parseNumber(dbedtPU->text()).value_or(0);
    line_.date = date;
    line_.date2 = date;
    line_.observation = dbedtObservation->text();
    line_.reffou = dbedtCodeartfou->text();
    // A new line starts waiting with nothing delivered. A modified line keeps its state and
    // delivered quantity, so these are not reset.
    if (mode_ == OrderMode::Creation) {
        line_.etat = QStringLiteral("A");
        line_.livree = 0;
    }
    closeCompleted(forms::mrOk, btnOK);
}

void TfmModifierLigneCde::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierLigneCde::btnAideClick()
{
    showHelp();
}

} // namespace stock
