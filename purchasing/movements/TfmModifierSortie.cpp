/*
 * Creates, changes or shows one stock exit, from reading the stored movement to saving it. The
 * constructor builds the widgets, reads the movement into opening_ and lets FormCreate fill the
 * form, which sets mrAbort when something needed is missing. Choosing an article refreshes
 * article_, rates_ and unitPrice_; a change of quantity recomputes the new stock and the total
 * from them. Both OK buttons lead to save(), which repeats the stock check on a fresh reading,
 * copies the fields over opening_ and writes the result.
 */
#include "purchasing/movements/TfmModifierSortie.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/ExitWrites.h"
#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

namespace
{

QString twoDecimals(double v)
{
    return core::formatFixed(v, 2);
}

// Outside this domain the food and other choice is hidden, and foodExitType() answers true
// whatever the radios hold.
bool foodDomain()
{
    return globale::gCodeDomaine == globale::CodeDomaineAlimentaire;
}

} // namespace

TfmModifierSortie::TfmModifierSortie(
    WorkingState& state, TdmMain& dm, ExitMode mode, std::optional<qint64> exitId, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , mode_(mode)
{
    setObjectName(QStringLiteral("fmModifierSortie"));
    setWindowTitle(mode == ExitMode::Creation ? QStringLiteral("Création d'une sortie")
            : mode == ExitMode::Modification  ? QStringLiteral("Modification d'une sortie")
                                              : QStringLiteral("Visualisation d'une sortie"));
    setHelpContext(mode == ExitMode::Creation ? 27 : mode == ExitMode::Modification ? 28 : 30);
    // The widgets and articles_ must exist before FormCreate runs, since it fills them.
    build();
    // When the movement is not found, opening_ keeps its initial state, and FormCreate recognises
    // that by an id of 0.
    if (exitId) {
        if (const auto m = readMovement(dm_.STOCKDatabase, *exitId))
            opening_ = *m;
    }
    FormCreate();
}

TfmModifierSortie::~TfmModifierSortie() = default;

void TfmModifierSortie::build()
{
    auto* layout = new QVBoxLayout(this);
    grpArticle = new QGroupBox(QStringLiteral("Article"), this);
    grpArticle->setObjectName(QStringLiteral("grpArticle"));
    auto* art = new QHBoxLayout(grpArticle);
    rxdblkcmbCodeArt = new QComboBox(grpArticle);
    rxdblkcmbCodeArt->setObjectName(QStringLiteral("rxdblkcmbCodeArt"));
    rxdblkcmbLibelleArt = new QComboBox(grpArticle);
    rxdblkcmbLibelleArt->setObjectName(QStringLiteral("rxdblkcmbLibelleArt"));
    art->addWidget(rxdblkcmbCodeArt);
    art->addWidget(rxdblkcmbLibelleArt, 1);
    layout->addWidget(grpArticle);

    grpSortie = new QGroupBox(QStringLiteral("Sortie de stock"), this);
    grpSortie->setObjectName(QStringLiteral("grpSortie"));
    auto* grid = new QGridLayout(grpSortie);
    int row = 0;
    lblMvtNum = namedLabel(grpSortie, "lblMvtNum", QStringLiteral("N° Mouvement :"));
    dbtextMvtNum = namedLabel(grpSortie, "dbtextMvtNum");
    grid->addWidget(lblMvtNum, row, 0);
    grid->addWidget(dbtextMvtNum, row++, 1);
    mskDate = new forms::DateEdit(grpSortie);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = forms::namedButton(grpSortie, "spdDate", QStringLiteral("..."));
    spdDate->setToolTip(QStringLiteral("Affichage du calendrier"));
    grid->addWidget(new QLabel(QStringLiteral("Date :"), grpSortie), row, 0);
    grid->addWidget(mskDate, row, 1);
    grid->addWidget(spdDate, row++, 2);
    rdbSortieAlimentaire = new QRadioButton(QStringLiteral("Sortie Alimentaire"), grpSortie);
    rdbSortieAlimentaire->setObjectName(QStringLiteral("rdbSortieAlimentaire"));
    // Checked before the signals are connected further down, so the radio's handler does not run
    // during construction.
    rdbSortieAlimentaire->setChecked(true);
    rdbSortieAutre = new QRadioButton(QStringLiteral("Sortie Autre"), grpSortie);
    rdbSortieAutre->setObjectName(QStringLiteral("rdbSortieAutre"));
    grid->addWidget(rdbSortieAlimentaire, row, 0);
    grid->addWidget(rdbSortieAutre, row++, 1);
    dbedtNatureSortie = new QLineEdit(grpSortie);
    dbedtNatureSortie->setObjectName(QStringLiteral("dbedtNatureSortie"));
    // The nature is taken from the list below by a click, not typed.
    dbedtNatureSortie->setReadOnly(true);
    spdNatureSortie
        = forms::namedButton(grpSortie, "spdNatureSortie", QStringLiteral("Nature de sortie"));
    grid->addWidget(spdNatureSortie, row, 0);
    grid->addWidget(dbedtNatureSortie, row++, 1, 1, 2);
    dbgrdNatureSortie = new QListWidget(grpSortie);
    dbgrdNatureSortie->setObjectName(QStringLiteral("dbgrdNatureSortie"));
    dbgrdNatureSortie->hide();
    grid->addWidget(dbgrdNatureSortie, row++, 1, 1, 2);
    dbedtQuantite = new QLineEdit(grpSortie);
    dbedtQuantite->setObjectName(QStringLiteral("dbedtQuantite"));
    quantityKeys(dbedtQuantite);
    dbtextUniteMesure = namedLabel(grpSortie, "dbtextUniteMesure");
    grid->addWidget(new QLabel(QStringLiteral("Qté mvtée"), grpSortie), row, 0);
    grid->addWidget(dbedtQuantite, row, 1);
    grid->addWidget(dbtextUniteMesure, row++, 2);
    lblStock2 = namedLabel(grpSortie, "lblStock2");
    lblNouvStock2 = namedLabel(grpSortie, "lblNouvStock2");
    lblNouvStock2->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(new QLabel(QStringLiteral("En stock : "), grpSortie), row, 0);
    grid->addWidget(lblStock2, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nouv. Stock :"), grpSortie), row, 0);
    grid->addWidget(lblNouvStock2, row++, 1);
    // In each pair the first label holds the rate and the second the amount that Calcul() works
    // out from it.
    const std::pair<const char*, const char*> rates[]
        = { { "lblTVA2", "lblTVA3" }, { "lblTaxe2", "lblTaxe3" }, { "lblTaxeM2", "lblTaxeM3" } };
    const QString captions[]
        = { QStringLiteral("TVA :"), QStringLiteral("Taxe :"), QStringLiteral("Taxe M. :") };
    QLabel* made[6];
    // Pair i goes to made[2 * i] and made[2 * i + 1]: for i = 1 these are made[2] and made[3],
    // later assigned to lblTaxe2 and lblTaxe3. The order of the pairs, of the captions and of the
    // assignments after the loop must therefore stay the same.
    for (int i = 0; i < 3; ++i) {
        made[2 * i] = namedLabel(grpSortie, rates[i].first);
        made[2 * i + 1] = namedLabel(grpSortie, rates[i].second);
        grid->addWidget(new QLabel(captions[i], grpSortie), row, 0);
        grid->addWidget(made[2 * i], row, 1);
        grid->addWidget(made[2 * i + 1], row++, 2);
    }
    lblTVA2 = made[0];
    lblTVA3 = made[1];
    lblTaxe2 = made[2];
    lblTaxe3 = made[3];
    lblTaxeM2 = made[4];
    lblTaxeM3 = made[5];
    dbtextPU = namedLabel(grpSortie, "dbtextPU");
    grid->addWidget(new QLabel(QStringLiteral("P.U. H.T. :"), grpSortie), row, 0);
    grid->addWidget(dbtextPU, row++, 1);
    lblTotTTC2 = namedLabel(grpSortie, "lblTotTTC2");
    grid->addWidget(new QLabel(QStringLiteral("Prix Tot TTC :"), grpSortie), row, 0);
    grid->addWidget(lblTotTTC2, row++, 1);
    dbedtObservation = new QLineEdit(grpSortie);
    dbedtObservation->setObjectName(QStringLiteral("dbedtObservation"));
    dbedtObservation->setMaxLength(30);
    grid->addWidget(new QLabel(QStringLiteral("Observations"), grpSortie), row, 0);
    grid->addWidget(dbedtObservation, row++, 1, 1, 2);
    layout->addWidget(grpSortie);
    forms::widenFields(this);

    // "OK + Suivant" after OK, as in the entry dialog.
    QHBoxLayout* const buttons = forms::okCancelHelpRow(this,
        { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } },
        { { &btnSuivant, "btnSuivant", QStringLiteral("OK + Suivant"), forms::Before::Cancel } });
    forms::keepTextClear(btnSuivant);
    layout->addLayout(buttons);
    // Placed after the button row because the pointers to the four buttons are filled there.
    tabInOrder({ rxdblkcmbCodeArt, rxdblkcmbLibelleArt, mskDate, spdDate, rdbSortieAlimentaire,
        rdbSortieAutre, spdNatureSortie, dbedtNatureSortie, dbgrdNatureSortie, dbedtQuantite,
        dbedtObservation, btnOK, btnSuivant, btnAnnuler, btnAide });

    // The callback ignores the id it receives, because ChangementArticle() reads the chosen
    // article again through articles_.
    articles_ = std::make_unique<ArticleLists>(
        rxdblkcmbCodeArt, rxdblkcmbLibelleArt, [this](qint64) { ChangementArticle(); });
    on(btnOK, &QPushButton::clicked, &TfmModifierSortie::btnOKClick);
    on(btnSuivant, &QPushButton::clicked, &TfmModifierSortie::btnSuivantClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmModifierSortie::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmModifierSortie::btnAideClick);
    on(spdDate, &QPushButton::clicked, &TfmModifierSortie::spdDateClick);
    on(spdNatureSortie, &QPushButton::clicked, &TfmModifierSortie::spdNatureSortieClick);
    // textChanged also fires when the code sets the text, so a quantity put back to 0 or preset by
    // an opener recomputes the figures as well.
    on(dbedtQuantite, &QLineEdit::textChanged, &TfmModifierSortie::dbedtQuantiteChange);
    // Switching radios toggles both buttons. Acting on the one turned on runs a single handler per
    // switch, also when the code does the checking.
    on(rdbSortieAlimentaire, &QRadioButton::toggled, [this](bool on) {
        if (on)
            rdbSortieAlimentaireClick();
    });
    on(rdbSortieAutre, &QRadioButton::toggled, [this](bool on) {
        if (on)
            rdbSortieAutreClick();
    });
    on(dbgrdNatureSortie, &QListWidget::itemClicked, [this](QListWidgetItem* item) {
        dbedtNatureSortie->setText(item->text());
        dbgrdNatureSortie->hide();
    });
    onFieldExit(mskDate, [this] { mskDateExit(); });
    onFieldExit(dbedtQuantite, [this] { dbedtQuantiteExit(); });
}

void TfmModifierSortie::FormCreate()
{
    // Success is assumed first; the failing paths below replace it with mrAbort and return early.
    setModalResult(forms::mrOk);
    const std::optional<QStringList> natures = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("SELECT NAT_LIBELLE FROM NATURESORTIE ORDER BY NAT_LIBELLE"),
        QStringLiteral("ibdsNature"));
    if (!articles_->fill(dm_.STOCKDatabase, mode_ == ExitMode::Creation) || !natures) {
        setModalResult(forms::mrAbort);
        return;
    }
    dbgrdNatureSortie->addItems(*natures);
    if (!foodDomain()) {
        rdbSortieAlimentaire->hide();
        rdbSortieAutre->hide();
        // The radio is already checked since build(), so this emits no signal and the nature
        // fields are not hidden by its handler.
        rdbSortieAlimentaire->setChecked(true);
    }
    const bool food = foodDomain();
    if (mode_ == ExitMode::Creation) {
        dbedtNatureSortie->setVisible(!food);
        spdNatureSortie->setVisible(!food);
        lblMvtNum->hide();
        dbtextMvtNum->hide();
        // This fires rdbSortieAutreClick(), which shows the nature fields again. It has to come
        // after the visibility lines above, or they would hide the fields in the food domain.
        if (state_.FActivite != 1)
            rdbSortieAutre->setChecked(true);
        mskDate->setDate(state_.dateTravail());
        return;
    }
    if (opening_.id == 0) {
        forms::information(movementGoneText());
        setModalResult(forms::mrAbort);
        return;
    }
    // Chaining to a next exit makes sense for creations alone.
    btnSuivant->hide();
    dbtextMvtNum->setText(QString::number(opening_.id));
    // A stored type of "1" is a food exit and any other value counts as an other exit; save()
    // writes "1" or "2".
    const bool otherExit = opening_.exitType != QLatin1String("1");
    // Visibility is set by hand, because the radio handlers that normally do it are blocked
    // further down.
    dbedtNatureSortie->setVisible(!food || otherExit);
    spdNatureSortie->setVisible(!food || otherExit);
    mskDate->setDate(opening_.date);
    articles_->select(opening_.articleId);
    article_ = readArticle(dm_.STOCKDatabase, opening_.articleId);
    // The price and rates are those kept in the movement, not the article's present ones;
    // ChangementArticle() replaces them when it runs. They must be in place before the quantity is
    // set, since that triggers Calcul().
    unitPrice_ = opening_.unitPrice;
    rates_ = { opening_.vatRate, opening_.taxRate, opening_.taxAmount };
    dbtextUniteMesure->setText(article_ ? article_->unit : QString());
    showRates();
    // The stored values as they are: the radio's own rule does not run on them.
    {
        const QSignalBlocker blockFood(rdbSortieAlimentaire);
        const QSignalBlocker blockOther(rdbSortieAutre);
        (otherExit ? rdbSortieAutre : rdbSortieAlimentaire)->setChecked(true);
    }
    dbedtNatureSortie->setText(opening_.exitNature);
    dbedtObservation->setText(opening_.observation);
    // Set last: the change of text computes the stock and amounts from the article, price and
    // rates loaded above.
    dbedtQuantite->setText(core::formatFixed(opening_.quantity, 3));
    // Disabling the two groups disables the fields inside them, while the buttons below stay
    // usable to close the dialog.
    if (mode_ == ExitMode::View) {
        grpArticle->setEnabled(false);
        grpSortie->setEnabled(false);
    }
}

void TfmModifierSortie::FormShow()
{
    if (mode_ != ExitMode::View)
        rxdblkcmbLibelleArt->setFocus();
}

// The quantity goes in first, so that ChangementArticle() finds it and computes stock and total
// once the article's price and rates are known.
void TfmModifierSortie::preset(qint64 articleId, double quantity)
{
    articles_->select(articleId);
    dbedtQuantite->setText(core::formatFixed(quantity, 3));
    ChangementArticle();
}

// An exit being modified starts from the stock before it, so its old quantity is not deducted
// twice. With a kept stock of 10 and a quantity changed from 4 to 5, the new stock shown is 10 - 5
// = 5.
double TfmModifierSortie::stockBefore() const
{
    if (mode_ == ExitMode::View
        || (mode_ == ExitMode::Modification && article_ && article_->id == opening_.articleId))
        return opening_.stockBefore;
    return article_ ? article_->stock : 0;
}

void TfmModifierSortie::showRates()
{
    lblTVA2->setText(twoDecimals(rates_.vat));
    lblTaxe2->setText(
        rates_.percentTax == 0 ? QStringLiteral("0") : twoDecimals(rates_.percentTax));
    // This tax is shown with four decimals where the percentages have two, so that 0.0125 does not
    // appear as 0.01.
    lblTaxeM2->setText(
        rates_.amountTax == 0 ? QStringLiteral("0") : core::formatFixed(rates_.amountTax, 4));
    dbtextPU->setText(core::formatUnitPrice(unitPrice_, state_.FNbDecimales));
}

void TfmModifierSortie::ChangementArticle()
{
    // A failed read leaves article_ empty. The quantity rules then do nothing, and save() refuses
    // with ART_007 until an article is chosen.
    article_ = articles_->read();
    if (!article_)
        return;
    dbtextUniteMesure->setText(article_->unit);
    // Rates and price are replaced before the recalculation at the end, which works from these
    // members.
    rates_ = article_->rates;
    unitPrice_ = article_->valuationPrice(state_.FCodeValorisation);
    showRates();
    dbedtQuantiteChange();
}

void TfmModifierSortie::Calcul()
{
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    if (!q) {
        lblTotTTC2->clear();
        return;
    }
    // The price and rates come from the members rather than from article_, so a stored exit is
    // valued at its own price until ChangementArticle() runs.
    const StockAmounts a = roundedStockAmounts(*q, unitPrice_, rates_, state_.FNbDecimales);
    const int decimals = core::valueDecimals(state_.FNbDecimales);
    lblTVA3->setText(core::formatFixed(a.vat, decimals));
    lblTaxe3->setText(core::formatFixed(a.percentTax, decimals));
    lblTaxeM3->setText(core::formatFixed(a.amountTax, decimals));
    lblTotTTC2->setText(core::formatFixed(a.value, decimals));
}

void TfmModifierSortie::dbedtQuantiteChange()
{
    if (!article_)
        return;
    lblStock2->setText(quantityText(stockBefore()));
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    // A stock of 12.5 and a quantity of 3 show 9.5. The result may go negative while typing; the
    // refusal comes when the field is left, and again in save().
    if (q)
        lblNouvStock2->setText(quantityText(stockBefore() - *q));
    else
        lblNouvStock2->clear();
    Calcul();
}

void TfmModifierSortie::dbedtQuantiteExit()
{
    // An emptied field becomes 0, and setting the text also refreshes the stock and total.
    if (dbedtQuantite->text().trimmed().isEmpty())
        dbedtQuantite->setText(QStringLiteral("0"));
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    if (!q || !article_ || mode_ == ExitMode::View)
        return;
    if (mode_ == ExitMode::Creation) {
        // The check uses the stock read when the article was chosen; save() checks again with a
        // newer reading.
        if (purchasing::exitCreationRefusal(article_->stock, *q)) {
            forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
            dbedtQuantite->setText(QStringLiteral("0"));
        }
        return;
    }
    // A change is judged on the old and new quantities and on whether the article is still the
    // opening one. The article's current stock is passed for both stock figures.
    const purchasing::QuantityChange change { opening_.quantity, *q,
        article_->id == opening_.articleId, article_->stock, article_->stock };
    if (purchasing::exitChangeRefusal(change)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
        // A refused change goes back to the stored quantity, not to 0 as in a creation.
        dbedtQuantite->setText(core::formatFixed(opening_.quantity, 3));
    }
}

// True outside the food domain, so exits there are saved with type "1".
bool TfmModifierSortie::foodExitType() const
{
    return !foodDomain() || rdbSortieAlimentaire->isChecked();
}

void TfmModifierSortie::rdbSortieAlimentaireClick()
{
    dbedtNatureSortie->hide();
    spdNatureSortie->hide();
    dbgrdNatureSortie->hide();
    // The nature is dropped, so going back to an other exit requires choosing it again.
    dbedtNatureSortie->clear();
}

void TfmModifierSortie::rdbSortieAutreClick()
{
    dbedtNatureSortie->show();
    spdNatureSortie->show();
    if (mode_ == ExitMode::Creation)
        return;
    // The only food exit of a day whose daily sheet counted it stays a food exit.
    const purchasing::Movement& m = opening_;
    const bool plainFoodExit = m.activityId == 1 && m.type == QLatin1String("S")
        && m.exitType == QLatin1String("1") && m.onDailySheet == QLatin1String("N");
    // The database is queried only when the stored exit qualifies, and for its stored date, not
    // the one in the field. With two food exits on that day the change is allowed.
    if (plainFoodExit && dailySheetOn(dm_.STOCKDatabase, m.date)
        && foodExitsOn(dm_.STOCKDatabase, m.date) == 1) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_014")));
        // Checking the food radio fires its own handler, which hides the nature fields again and
        // clears the text.
        rdbSortieAlimentaire->setChecked(true);
    }
}

void TfmModifierSortie::spdNatureSortieClick()
{
    dbgrdNatureSortie->setVisible(!dbgrdNatureSortie->isVisible());
}

void TfmModifierSortie::spdDateClick()
{
    pickMovementDate(state_, mskDate);
}

void TfmModifierSortie::mskDateExit()
{
    movementDateExit(state_, mskDate);
}

void TfmModifierSortie::btnOKClick()
{
    save(btnOK);
}

void TfmModifierSortie::btnSuivantClick()
{
    save(btnSuivant);
}

void TfmModifierSortie::save(QPushButton* button)
{
    // Cleared first, so that a refused or failed save does not ask for a next creation.
    suivant_ = false;
    // A viewed exit closes as completed without any check or write.
    if (mode_ == ExitMode::View) {
        closeCompleted(forms::mrOk, button);
        return;
    }
    if (!fieldsValid())
        return;
    // The date's own rule, whatever the focus did.
    movementDateExit(state_, mskDate);
    if (!article_) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_007")));
        return;
    }
    // An other exit must have a nature, and blanks alone do not count as one.
    if (rdbSortieAutre->isChecked() && dbedtNatureSortie->text().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("NAT_001")));
        return;
    }
    const std::optional<double> q = quantityGiven(dbedtQuantite);
    if (!q)
        return;
    // The stock as committed now, not as it was when the article was chosen.
    const std::optional<ArticleFacts> now = articles_->read();
    // Dropping article_ makes the next OK stop at ART_007 unless an article has been chosen again.
    if (!now) {
        article_.reset();
        return;
    }
    // The fresh reading serves for the stock check alone; the exit is still saved with the price
    // and rates shown in the dialog.
    const double stockNow = now->stock;
    const bool refused = mode_ == ExitMode::Creation
        ? bool(purchasing::exitCreationRefusal(stockNow, *q))
        : bool(purchasing::exitChangeRefusal(
            { opening_.quantity, *q, article_->id == opening_.articleId, stockNow, stockNow }));
    if (refused) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
        return;
    }
    // An empty date falls back to the working date.
    const QDate day = mskDate->date().value_or(state_.dateTravail());
    if (foodDomain() && beforeLastDailySheet(dm_.STOCKDatabase, day)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_006")));
        return;
    }

    // Starting from opening_ keeps what the form does not edit, such as the id and the activity,
    // when an exit is modified.
    purchasing::Movement exit = opening_;
    exit.date = day;
    exit.articleId = article_->id;
    exit.exitType = foodExitType() ? QStringLiteral("1") : QStringLiteral("2");
    // The nature is blanked for food exits of the food domain. Elsewhere the text is kept,
    // although the type is also "1".
    exit.exitNature = foodDomain() && foodExitType() ? QString() : dbedtNatureSortie->text();
    exit.quantity = *q;
    exit.unitPrice = unitPrice_;
    exit.vatRate = rates_.vat;
    exit.taxRate = rates_.percentTax;
    exit.taxAmount = rates_.amountTax;
    exit.observation = dbedtObservation->text();
    const purchasing::EngineState engine = purchasing::engineStateOf(state_);
    std::optional<qint64> id;
    const forms::SaveOutcome outcome = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        if (mode_ == ExitMode::Creation) {
            id = purchasing::saveNewExit(save, dm_.STOCKDatabase, engine, exit);
        } else {
            purchasing::saveModifiedExit(save, dm_.STOCKDatabase, engine, exit);
            id = exit.id;
        }
    });
    // Anything but a completed save leaves the dialog open with its fields as they are, so the
    // user can try again.
    if (outcome != forms::SaveOutcome::Saved)
        return;
    // Copied after the outcome is known, because id may already have been assigned inside a save
    // that did not complete.
    saved_ = id;
    if (!foodDomain())
        state_.FDebutAnnee = QStringLiteral("N");
    // A reminder shown after the save, which it does not prevent: the day already has a daily
    // sheet, and an other exit was just saved for it in activity 1.
    if (!foodExitType() && state_.FActivite == 1 && dailySheetOn(dm_.STOCKDatabase, day))
        forms::showMessage(QStringLiteral(
            "ATTENTION : Pensez à refaire votre FCJ avant de changer la date de travail"));
    // Set after a completed save and for this button alone, so suivant() implies that an exit was
    // stored.
    suivant_ = button == btnSuivant;
    closeCompleted(forms::mrOk, button);
}

void TfmModifierSortie::btnAnnulerClick()
{
    suivant_ = false;
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmModifierSortie::btnAideClick()
{
    showHelp();
}

} // namespace stock
