/*
 * Builds and drives the dialog in which a stock entry is created, modified or viewed. The
 * constructor makes the shared editors first, places them with the dialog's own controls on two
 * tab pages, connects the signals and ends with FormCreate, which fills the fields from defaults,
 * from an order line being delivered or from the stored movement. From then on the buttons and
 * field exits act on editors_, which holds the article, supplier, contract and amounts on screen.
 * The movement read at opening stays in stored_ and its article in openingArticle_, because the
 * save compares the new values with them.
 */
#include "purchasing/movements/TfmModifierEntree.h"
#include "purchasing/movements/MovementFields.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/Clock.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/TfmSelectLigneCde.h"
#include "stockcore/articles/TfmArticles.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

// The order of the steps matters: the page builders place widgets owned by editors_, the tab order
// names controls of both pages, and FormCreate writes to nearly all of them, so it has to come
// last.
TfmModifierEntree::TfmModifierEntree(
    WorkingState& state, TdmMain& dm, const EntryOpening& opening, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , opening_(opening)
    , mode_(opening.mode)
    , reads_(
          dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibTransaction1"))
{
    setObjectName(QStringLiteral("fmModifierEntree"));
    setWindowTitle(mode_ == EntryMode::Creation ? QStringLiteral("Création d'une entrée")
            : mode_ == EntryMode::Modification  ? QStringLiteral("Modification d'une entrée")
                                                : QStringLiteral("Visualisation d'une entrée"));
    setHelpContext(mode_ == EntryMode::Creation ? 21 : mode_ == EntryMode::Modification ? 22 : 24);
    // The two callbacks run later, on demand. The date one reads mskDate, which is assigned
    // further down, so nothing may call it before that.
    editors_ = std::make_unique<purchasing::EntryEditors>(
        *this, state_, reads_, purchasing::EntryEditorNames {},
        [this](const stock::ArticleFacts& a) {
            // Gives the stock the entry starts from. For the article already stored, this is the
            // stock recorded before the movement, so that the entry is not counted twice: 4
            // received on a stock of 10 leaves the article at 14, and reopening that entry must
            // start from 10 again, not from 14. A new entry, or one moved to another article,
            // starts from that article's current stock.
            if (mode_ == EntryMode::Creation || !stored_ || a.id != stored_->articleId)
                return a.stock;
            return stored_->stockBefore;
        },
        [this] { return mskDate->date().value_or(state_.dateTravail()); });
    purchasing::EntryEditors& e = *editors_;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("N° Mouvement :"), this));
    dbtextMvtNum = namedLabel(this, "dbtextMvtNum");
    top->addWidget(dbtextMvtNum);
    top->addWidget(new QLabel(QStringLiteral("Date"), this));
    mskDate = new forms::DateEdit(this);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    top->addWidget(mskDate);
    spdDate = forms::namedButton(this, "spdDate", QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    top->addWidget(spdDate);
    layout->addLayout(top);

    grpArticle = new QGroupBox(QStringLiteral("Article"), this);
    grpArticle->setObjectName(QStringLiteral("grpArticle"));
    auto* art = new QHBoxLayout(grpArticle);
    art->addWidget(e.rxdblkcmbCodeArt);
    art->addWidget(e.rxdblkcmbLibelleArt, 1);
    btnAjoutarticle = forms::namedButton(grpArticle, "btnAjoutarticle", QStringLiteral("+"));
    btnAjoutarticle->setToolTip(QStringLiteral("Créer un article"));
    art->addWidget(btnAjoutarticle);
    layout->addWidget(grpArticle);

    pcArticle = new QTabWidget(this);
    pcArticle->setObjectName(QStringLiteral("pcArticle"));
    buildStockPage();
    buildParametersPage();
    layout->addWidget(pcArticle);

    // The row stores the buttons it makes in the members whose addresses are given, so these four
    // pointers can be used from here on and not before.
    QHBoxLayout* const buttons = forms::okCancelHelpRow(this,
        { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } },
        { { &btnSuivant, "btnSuivant", QStringLiteral("OK + Suivant"), forms::Before::Cancel } });
    for (QPushButton* b : { btnOK, btnSuivant, btnAnnuler, btnAide }) {
        // In a Qt dialog an auto-default button can be pressed by Enter from another field, which
        // would save or leave the entry while it is still being typed.
        b->setAutoDefault(false);
        // The style's margins on both sides of the text, beyond the size Qt proposes.
        b->setMinimumWidth(b->sizeHint().width() + 10);
    }
    layout->addLayout(buttons);
    // The editors are made before the dialog's own controls: Tab follows the screen. The tab
    // widget itself takes no focus: its tab bar does, at its place in that order.
    pcArticle->setFocusProxy(nullptr);
    // Qt passes a focus policy on to the widget's focus proxy, which for a tab widget is its tab
    // bar. The proxy is therefore cleared first; otherwise the bar would lose its focus too.
    pcArticle->setFocusPolicy(Qt::NoFocus);
    // The list runs through both tab pages in screen order. A control added to either page has to
    // be added here as well, or Tab will reach it out of place.
    tabInOrder({ mskDate, spdDate, e.rxdblkcmbCodeArt, e.rxdblkcmbLibelleArt, btnAjoutarticle,
        pcArticle->tabBar(), e.dbedtQuantite, e.dbedtPU, e.dbedtPUTTC, e.withTaxesBox, e.freeBox,
        e.dbedtRRR, e.dbedtESC, e.supplierCode, e.rxdblkcmbLibelleFou, btnAjoutFournisseur,
        chkSortie, mskLivraison, spdLivraison, e.contractBox, e.milkBox, e.beneficiaries,
        e.allConsumers, dbedtObservation, dbmemCommentaire, btnOK, btnSuivant, btnAnnuler,
        btnAide });

    // Both buttons share one handler, which tells them apart by the pointer it receives.
    on(btnOK, &QPushButton::clicked, [this] { btnOKClick(btnOK); });
    on(btnSuivant, &QPushButton::clicked, [this] { btnOKClick(btnSuivant); });
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierEntree::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierEntree::btnAideClick);
    on(spdDate, &QPushButton::clicked, &TfmModifierEntree::spdDateClick);
    on(spdLivraison, &QPushButton::clicked, &TfmModifierEntree::spdLivraisonClick);
    on(btnAjoutarticle, &QPushButton::clicked, &TfmModifierEntree::btnAjoutarticleClick);
    on(btnAjoutFournisseur, &QPushButton::clicked, &TfmModifierEntree::btnAjoutFournisseurClick);
    // The results of these checks are dropped here, since leaving a field cannot be undone. The OK
    // runs the date, quantity and rate checks again and stops at the first that returns false.
    onFieldExit(mskDate, [this] { mskDateExit(); });
    onFieldExit(mskLivraison, [this] { mskLivraisonExit(); });
    onFieldExit(e.dbedtQuantite, [this] { editors_->quantityExit(); });
    onFieldExit(e.dbedtRRR, [this] { editors_->rateExit(editors_->dbedtRRR); });
    onFieldExit(e.dbedtESC, [this] { editors_->rateExit(editors_->dbedtESC); });
    // The argument says which of the two price fields was left: false for the price without taxes,
    // true for the price with them.
    onFieldExit(e.dbedtPU, [this] { editors_->priceExit(false); });
    onFieldExit(e.dbedtPUTTC, [this] { editors_->priceExit(true); });
    // Connected after the pages are built, because showContractPrice writes to labels made by
    // buildParametersPage.
    e.amountsChanged = [this] { showContractPrice(); };

    FormCreate();
}

TfmModifierEntree::~TfmModifierEntree() = default;

// Adding the editors to this grid makes the page their parent, so disabling the page in view mode
// disables them too. The row counter moves on in the last cell of a line, through row++; a cell
// added after that one would land on the next line.
void TfmModifierEntree::buildStockPage()
{
    purchasing::EntryEditors& e = *editors_;
    tshtStock = new QWidget(pcArticle);
    tshtStock->setObjectName(QStringLiteral("tshtStock"));
    pcArticle->addTab(tshtStock, QStringLiteral("Stock "));
    auto* g = new QGridLayout(tshtStock);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Qté achetée"), tshtStock), row, 0);
    g->addWidget(e.dbedtQuantite, row, 1);
    g->addWidget(e.lblUnite, row, 2);
    g->addWidget(new QLabel(QStringLiteral("En stock: "), tshtStock), row, 3);
    g->addWidget(e.stockBeforeLabel, row++, 4);
    g->addWidget(e.priceLabel, row, 0);
    g->addWidget(e.dbedtPU, row, 1);
    g->addWidget(e.dbedtPUTTC, row, 2);
    g->addWidget(new QLabel(QStringLiteral("Nouv. Stock:"), tshtStock), row, 3);
    g->addWidget(e.stockAfterLabel, row++, 4);
    g->addWidget(e.withTaxesBox, row, 0);
    g->addWidget(e.freeBox, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("Rem/Rabais"), tshtStock), row, 0);
    g->addWidget(e.dbedtRRR, row, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), tshtStock), row++, 2);
    g->addWidget(new QLabel(QStringLiteral("Escompte"), tshtStock), row, 0);
    g->addWidget(e.dbedtESC, row, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), tshtStock), row++, 2);
    // These amounts have two labels, for columns 1 and 2, while the totals below have one. The
    // captions are plain UTF-8 text, hence the conversion in the loops.
    const std::pair<const char*, std::pair<QLabel*, QLabel*>> amounts[] = {
        { "TVA :", { e.lblTVA2, e.lblTVA3 } },
        { "Taxe :", { e.lblTaxe2, e.lblTaxe3 } },
        { "Taxe M. :", { e.lblTaxeM2, e.lblTaxeM3 } },
    };
    for (const auto& [caption, labels] : amounts) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), tshtStock), row, 0);
        g->addWidget(labels.first, row, 1);
        g->addWidget(labels.second, row++, 2);
    }
    const std::pair<const char*, QLabel*> totals[]
        = { { "Prix Tot H.T. :", e.lblTotHT2 }, { "Nouv. P.U. H.T. :", e.lblNouvPUHT2 },
              { "P.U. TTC :", e.lblPUTTC2 }, { "Prix Tot TTC :", e.lblTotTTC2 } };
    for (const auto& [caption, label] : totals) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), tshtStock), row, 0);
        g->addWidget(label, row++, 1);
    }
}

// Needs editors_ like the stock page. The delivery, contract and milk groups are all built here
// whatever the opening; FormCreate then decides what is shown or enabled.
void TfmModifierEntree::buildParametersPage()
{
    purchasing::EntryEditors& e = *editors_;
    tshtParametre = new QWidget(pcArticle);
    tshtParametre->setObjectName(QStringLiteral("tshtParametre"));
    pcArticle->addTab(tshtParametre, QStringLiteral("Paramètres "));
    auto* v = new QVBoxLayout(tshtParametre);
    grpFournisseur = new QGroupBox(QStringLiteral("Fournisseur"), tshtParametre);
    grpFournisseur->setObjectName(QStringLiteral("grpFournisseur"));
    auto* fou = new QHBoxLayout(grpFournisseur);
    fou->addWidget(e.supplierCode);
    fou->addWidget(e.rxdblkcmbLibelleFou, 1);
    btnAjoutFournisseur
        = forms::namedButton(grpFournisseur, "btnAjoutFournisseur", QStringLiteral("+"));
    btnAjoutFournisseur->setToolTip(QStringLiteral("Créer un fournisseur"));
    fou->addWidget(btnAjoutFournisseur);
    v->addWidget(grpFournisseur);
    chkSortie
        = new QCheckBox(QStringLiteral("enchaînement sur mouvement de sortie"), tshtParametre);
    chkSortie->setObjectName(QStringLiteral("chkSortie"));
    v->addWidget(chkSortie);
    grpLivraison = new QGroupBox(QStringLiteral("Date de prochaine livraison "), tshtParametre);
    grpLivraison->setObjectName(QStringLiteral("grpLivraison"));
    auto* liv = new QHBoxLayout(grpLivraison);
    mskLivraison = new forms::DateEdit(grpLivraison);
    mskLivraison->setObjectName(QStringLiteral("mskLivraison"));
    liv->addWidget(mskLivraison);
    spdLivraison = forms::namedButton(grpLivraison, "spdLivraison", QStringLiteral("..."));
    spdLivraison->setToolTip(QStringLiteral("Affichage du calendrier"));
    liv->addWidget(spdLivraison);
    v->addWidget(grpLivraison);
    grpMarche = new QGroupBox(tshtParametre);
    grpMarche->setObjectName(QStringLiteral("grpMarche"));
    auto* mar = new QGridLayout(grpMarche);
    mar->addWidget(e.contractBox, 0, 0);
    mar->addWidget(new QLabel(QStringLiteral("Entrée au marché"), grpMarche), 0, 1);
    mar->addWidget(e.contractLabel, 0, 2);
    lblPUMarche
        = namedLabel(grpMarche, "lblPUMarche", QStringLiteral("Prix indicatif au marché : "));
    lblPUMarche2 = namedLabel(grpMarche, "lblPUMarche2");
    mar->addWidget(lblPUMarche, 1, 0, 1, 2);
    mar->addWidget(lblPUMarche2, 1, 2);
    v->addWidget(grpMarche);
    v->addWidget(e.milkBox);
    v->addWidget(e.milkGroup);
    v->addWidget(new QLabel(QStringLiteral("Observations"), tshtParametre));
    dbedtObservation = new QLineEdit(tshtParametre);
    dbedtObservation->setObjectName(QStringLiteral("dbedtObservation"));
    // Qt applies this limit to text set by code as well as to typed text, so it also holds for the
    // stored observation that FormCreate loads.
    dbedtObservation->setMaxLength(30);
    v->addWidget(dbedtObservation);
    v->addWidget(new QLabel(QStringLiteral("Commentaires"), tshtParametre));
    dbmemCommentaire = new QPlainTextEdit(tshtParametre);
    dbmemCommentaire->setObjectName(QStringLiteral("dbmemCommentaire"));
    // Without this, Tab would insert a tab character in the comment and never move on to the OK
    // button.
    dbmemCommentaire->setTabChangesFocus(true);
    v->addWidget(dbmemCommentaire);
}

// Creation fills the defaults, or the order line being delivered, and returns early; the rest of
// the method serves modification and viewing, which both start from the stored movement.
void TfmModifierEntree::FormCreate()
{
    // The result starts as mrOk and turns to mrAbort when the movement cannot be read; a
    // constructor has no return value to carry that failure.
    setModalResult(forms::mrOk);
    purchasing::EntryEditors& e = *editors_;
    const bool gal = globale::domaineAlimentaire();
    e.milkBox->setVisible(gal);
    e.milkGroup->setVisible(false);
    // The hidden state of this group is used again by FormShow to tell a delivery from an ordinary
    // entry.
    grpLivraison->setVisible(opening_.delivery.has_value());
    pcArticle->setCurrentWidget(tshtStock);
    e.fillLists();
    e.dbedtRRR->setText(QStringLiteral("0,00"));
    e.dbedtESC->setText(QStringLiteral("0,00"));

    if (mode_ == EntryMode::Creation) {
        dbtextMvtNum->setVisible(false);
        mskDate->setDate(state_.dateTravail());
        e.contractBox->setEnabled(false);
        lblPUMarche->setVisible(false);
        e.milkBox->setEnabled(false);
        if (const std::optional<DeliveredLine>& d = opening_.delivery) {
            chkSortie->setVisible(false);
            mskLivraison->setDate(d->nextDelivery);
            // The article goes first: the supplier test below compares the order's supplier with
            // the one the editors hold once the article is chosen, and the quantity and price of
            // the order are then written over the fields.
            e.chooseArticle(d->articleId);
            // The order's supplier, and the contract only when it is that supplier's.
            if (e.supplierId() != d->supplierId) {
                e.presetSupplier(d->supplierId);
                e.contractBox->setChecked(false);
                lblPUMarche->setEnabled(false);
                lblPUMarche2->setEnabled(false);
            }
            e.dbedtQuantite->setText(core::formatFixed(d->quantity, 3));
            e.dbedtPU->setText(
                core::formatFixed(d->unitPrice, core::valueDecimals(state_.FNbDecimales)));
            grpMarche->setEnabled(false);
            // The list type is spelled out because the controls are of different classes, and a
            // bare braced list would give the loop no common type. The article and supplier are
            // locked since the order line has already settled them.
            for (QWidget* w :
                std::initializer_list<QWidget*> { e.rxdblkcmbCodeArt, e.rxdblkcmbLibelleArt,
                    e.supplierCode, e.rxdblkcmbLibelleFou, btnAjoutarticle, btnAjoutFournisseur })
                w->setEnabled(false);
            btnSuivant->setVisible(opening_.offerNext);
        }
        return;
    }

    // stored_ remains set for the life of the dialog: the save copies it as its starting point and
    // measures the change of quantity against it.
    stored_ = purchasing::readMovement(reads_, opening_.movementId);
    if (!stored_) {
        forms::showMessage(QStringLiteral("Problème lors de l'ouverture de la table ibdsMvt2"));
        setModalResult(forms::mrAbort);
        return;
    }
    const purchasing::Movement& m = *stored_;
    // May be empty when the article cannot be read; the article fields then stay unfilled, and the
    // later uses test for it.
    openingArticle_ = stock::readArticle(reads_.database(), m.articleId);
    // A hidden box also counts as unticked in btnOKClick, so modifying an entry never asks for a
    // chained exit.
    chkSortie->setVisible(false);
    btnSuivant->setVisible(false);
    dbtextMvtNum->setText(QString::number(m.id));
    mskDate->setDate(m.date);
    if (openingArticle_) {
        // Works on a copy carrying the movement's own rates, so the amounts are worked out as they
        // were recorded. If the entry was made at 5.5 % and the article is now at 20 %, 5.5 % is
        // used, and openingArticle_ still holds the article's 20 %.
        stock::ArticleFacts a = *openingArticle_;
        a.rates.vat = m.vatRate;
        a.rates.percentTax = m.taxRate;
        a.rates.amountTax = m.taxAmount;
        e.setFreePrice(a.pmp);
        e.presetArticle(a, m.stockBefore);
    }
    e.presetSupplier(m.supplierId);
    e.withTaxesBox->setChecked(m.pricedWithTaxes());
    e.dbedtPU->setText(core::formatFixed(m.unitPrice, core::valueDecimals(state_.FNbDecimales)));
    e.dbedtPUTTC->setText(
        core::formatFixed(m.unitPriceWithTaxes, core::valueDecimals(state_.FNbDecimales)));
    e.dbedtRRR->setText(core::formatFixed(m.discountRate, 2));
    e.dbedtESC->setText(core::formatFixed(m.earlyPaymentRate, 2));
    {
        // Restoring the stored tick must not pass for a click by the user, whose handlers would
        // run over the prices set just above.
        const QSignalBlocker block(e.freeBox);
        e.freeBox->setChecked(m.isFree());
    }
    e.dbedtQuantite->setText(core::formatFixed(m.quantity, 3));
    e.presetMilkKind(m.milkKind, gal);
    if (e.milkBox->isChecked() && openingArticle_)
        e.milkCategory->setText(openingArticle_->milkCode);
    // An entry made under a contract shows that contract, ticked. Otherwise the purchase planned
    // for the article on the entry's date is offered, unticked.
    if (m.contractId != 0)
        e.presetContract(purchasing::plannedPurchaseIn(reads_, m.contractId, m.articleId), true);
    else
        e.presetContract(purchasing::plannedPurchaseOn(reads_, m.articleId, m.date), false);
    // The movement's supplier is set again last, so that it prevails over whatever the ticked
    // contract put in the field.
    if (e.contractTicked())
        e.presetSupplier(m.supplierId);
    dbedtObservation->setText(m.observation);
    dbmemCommentaire->setPlainText(m.comment);
    showContractPrice();
    // An entry tied to an order keeps its article and supplier: chooseOrderLine looks up the
    // order's lines by the stored article.
    if (m.orderId != 0) {
        for (QWidget* w :
            std::initializer_list<QWidget*> { e.rxdblkcmbCodeArt, e.rxdblkcmbLibelleArt,
                e.supplierCode, e.rxdblkcmbLibelleFou, btnAjoutarticle, btnAjoutFournisseur })
            w->setEnabled(false);
    }
    // The buttons at the bottom stay enabled, so the dialog can still be closed; btnOKClick treats
    // OK as a cancel in this mode.
    if (mode_ == EntryMode::View) {
        grpArticle->setEnabled(false);
        mskDate->setEnabled(false);
        spdDate->setEnabled(false);
        tshtStock->setEnabled(false);
        tshtParametre->setEnabled(false);
    }
}

void TfmModifierEntree::FormShow()
{
    if (mode_ == EntryMode::View)
        return;
    // isHidden looks at the group's own flag. isVisible would not do, as it is also false for a
    // shown group whose tab page is not the current one. When the article is locked, the quantity
    // is the first field worth typing in.
    if (grpLivraison->isHidden() && editors_->rxdblkcmbLibelleArt->isEnabled())
        editors_->rxdblkcmbLibelleArt->setFocus();
    else
        editors_->dbedtQuantite->setFocus();
}

// Runs at each change of amounts and at the end of loading. With no contract the caption is hidden
// and the price blanked, so no price of an earlier contract stays on screen.
void TfmModifierEntree::showContractPrice()
{
    const std::optional<purchasing::PlannedPurchase> c = editors_->contract();
    lblPUMarche->setVisible(c.has_value());
    lblPUMarche2->setText(
        c ? core::formatFixed(c->unitPrice, core::valueDecimals(state_.FNbDecimales)) : QString());
}

namespace
{

// Why the next delivery date typed is refused: not a date, or not a date of this year.
const char* nextDeliveryRefusal(const std::optional<QDate>& day)
{
    // The empty case is tested first because the next test reads the date. A null result means
    // accepted. Only the current calendar year passes: in December, a day of the coming January is
    // refused.
    return !day                                      ? "Date erronée"
        : day->year() != core::Clock::today().year() ? "date incorrecte"
                                                     : nullptr;
}

} // namespace

// Reads the field at the time of the call, so it can be asked after the dialog has closed. It
// applies the rule of mskLivraisonExit but shows no message, and gives nothing outside a delivery.
std::optional<QDate> TfmModifierEntree::prochaineLivraison() const
{
    const std::optional<QDate> day = mskLivraison->date();
    if (!opening_.delivery || nextDeliveryRefusal(day))
        return std::nullopt;
    return day;
}

bool TfmModifierEntree::mskDateExit()
{
    return movementDateExit(state_, mskDate);
}

// A refused date is replaced by the one the order line came with, not by the last one typed.
// Outside a delivery the field is hidden and there is nothing to check.
bool TfmModifierEntree::mskLivraisonExit()
{
    if (!opening_.delivery)
        return true;
    const char* problem = nextDeliveryRefusal(mskLivraison->date());
    if (!problem)
        return true;
    forms::showMessage(QString::fromUtf8(problem));
    mskLivraison->setDate(opening_.delivery->nextDelivery);
    return false;
}

void TfmModifierEntree::spdLivraisonClick()
{
    // The calendar is held to the same year that nextDeliveryRefusal accepts; the two limits have
    // to change together.
    const int year = core::Clock::today().year();
    if (const std::optional<QDate> d
        = pickDate(state_, mskLivraison, std::pair { QDate(year, 1, 1), QDate(year, 12, 31) }))
        mskLivraison->setDate(*d);
    // Run even when no day was picked, so a wrong date typed before opening the calendar is still
    // caught.
    mskLivraisonExit();
}

void TfmModifierEntree::spdDateClick()
{
    pickMovementDate(state_, mskDate);
}

// The lists are refilled whether or not an article was created, and the current choice changes
// only if one was.
void TfmModifierEntree::btnAjoutarticleClick()
{
    const std::optional<qint64> created = TfmArticles::ajouterArticle(state_, dm_, this);
    editors_->fillLists();
    if (created)
        editors_->chooseArticle(*created);
    // The field can take the focus only once its page is the current one.
    pcArticle->setCurrentWidget(tshtStock);
    editors_->dbedtQuantite->setFocus();
}

void TfmModifierEntree::btnAjoutFournisseurClick()
{
    const std::optional<qint64> created = TfmModifierFournisseur::creation(state_, dm_, this);
    // The supplier is read before the lists are refilled, so that the choice can be put back when
    // no supplier was created. The article is set again for the same reason, with the stock
    // already shown.
    const qint64 kept = editors_->supplierId();
    editors_->fillLists();
    if (editors_->article())
        editors_->presetArticle(*editors_->article(), editors_->stockBefore());
    editors_->presetSupplier(created.value_or(kept));
    // Moves on to the next control in tab order; the box is hidden for a delivery.
    if (!chkSortie->isHidden())
        chkSortie->setFocus();
}

// An "OK + Suivant" that was refused leaves both flags set, so they are cleared here; otherwise
// giving up the entry would still ask for the next one.
void TfmModifierEntree::btnAnnulerClick()
{
    suivant_ = false;
    state_.FLivraisonSuite = false;
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierEntree::btnAideClick()
{
    showHelp();
}

} // namespace stock
