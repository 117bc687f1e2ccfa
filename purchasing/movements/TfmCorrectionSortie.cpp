/*
 * Corrects a stock exit already posted, or shows a correction made earlier. The constructor calls
 * build, which creates and connects the widgets, then FormCreate, which reads the movements and
 * fills one page with the exit as it stood and one with the right values. Changes of article or
 * quantity refresh the stock figures through stockBefore, which counts the wrong exit as taken
 * back. OK checks the input step by step, reads the article again and hands the corrected movement
 * to saveExitCorrection in one save. The article chosen is held in article_, and the handlers do
 * nothing or refuse while it is empty.
 */
#include "purchasing/movements/TfmCorrectionSortie.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/ExitWrites.h"
#include "purchasing/movements/MovementChecks.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

namespace
{

// Qt makes radio buttons with the same parent exclude each other. Each page is the parent of its
// own pair, so the choice on one page leaves the other page alone.
QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

// build must run before FormCreate, which writes into the widgets. An opening that fails shows
// only in the modal result, mrAbort instead of mrOk.
TfmCorrectionSortie::TfmCorrectionSortie(
    WorkingState& state, TdmMain& dm, bool view, qint64 movementId, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , view_(view)
    , movementId_(movementId)
{
    setObjectName(QStringLiteral("fmCorrectionSortie"));
    setWindowTitle(view ? QStringLiteral("Visualisation d'une correction de sortie")
                        : QStringLiteral("Création d'une nouvelle correction de sortie"));
    setHelpContext(view ? 31 : 29);
    build();
    FormCreate();
}

TfmCorrectionSortie::~TfmCorrectionSortie() = default;

// The page is created without a parent; adding it to the tab widget in build gives it its owner.
QWidget* TfmCorrectionSortie::buildCorrected()
{
    tshtACorriger = new QWidget;
    tshtACorriger->setObjectName(QStringLiteral("tshtACorriger"));
    auto* g = new QGridLayout(tshtACorriger);
    dbtextMvtNum = namedLabel(tshtACorriger, "dbtextMvtNum");
    dbtextDate = namedLabel(tshtACorriger, "dbtextDate");
    dbtextArticle = namedLabel(tshtACorriger, "dbtextArticle");
    dbtextQuantite = namedLabel(tshtACorriger, "dbtextQuantite");
    dbtextPU = namedLabel(tshtACorriger, "dbtextPU");
    rdbSortieAlimentaire
        = radio(tshtACorriger, "rdbSortieAlimentaire", QStringLiteral("Sortie Alimentaire"));
    rdbSortieAutre = radio(tshtACorriger, "rdbSortieAutre", QStringLiteral("Sortie Autre"));
    // Disabled for the user only: FormCreate can still check the right button from code.
    rdbSortieAlimentaire->setEnabled(false);
    rdbSortieAutre->setEnabled(false);
    dbtextNatureSortie = namedLabel(tshtACorriger, "dbtextNatureSortie");
    dbtextStockIni = namedLabel(tshtACorriger, "dbtextStockIni");
    lblNouvStock2 = namedLabel(tshtACorriger, "lblNouvStock2");
    int row = 0;
    addRows(g, row,
        { { "N° Mouvement :", dbtextMvtNum }, { "Date :", dbtextDate },
            { "Article :", dbtextArticle }, { "Qté mvtée :", dbtextQuantite },
            { "P.U. H.T. :", dbtextPU }, { "", rdbSortieAlimentaire }, { "", rdbSortieAutre },
            { "Nature de Sortie :", dbtextNatureSortie }, { "Qté avant mvt :", dbtextStockIni },
            { "Qté après mvt :", lblNouvStock2 } });
    return tshtACorriger;
}

QWidget* TfmCorrectionSortie::buildCorrection()
{
    tshtCorrection = new QWidget;
    tshtCorrection->setObjectName(QStringLiteral("tshtCorrection"));
    auto* g = new QGridLayout(tshtCorrection);
    rxdblkcmbCodeArt = new QComboBox(tshtCorrection);
    rxdblkcmbCodeArt->setObjectName(QStringLiteral("rxdblkcmbCodeArt"));
    rxdblkcmbLibelleArt = new QComboBox(tshtCorrection);
    rxdblkcmbLibelleArt->setObjectName(QStringLiteral("rxdblkcmbLibelleArt"));
    rdbSortieAlimentaireC
        = radio(tshtCorrection, "rdbSortieAlimentaireC", QStringLiteral("Sortie Alimentaire"));
    rdbSortieAutreC = radio(tshtCorrection, "rdbSortieAutreC", QStringLiteral("Sortie Autre"));
    // Done before build connects the toggled handlers, so none of them runs here.
    rdbSortieAlimentaireC->setChecked(true);
    rxdblkcmbNatureSortieC = new QComboBox(tshtCorrection);
    rxdblkcmbNatureSortieC->setObjectName(QStringLiteral("rxdblkcmbNatureSortieC"));
    lblNatureSortieC
        = namedLabel(tshtCorrection, "lblNatureSortieC", QStringLiteral("Nature de Sortie"));
    dbedtQuantite = new QLineEdit(tshtCorrection);
    dbedtQuantite->setObjectName(QStringLiteral("dbedtQuantite"));
    quantityKeys(dbedtQuantite);
    dbtextUniteC = namedLabel(tshtCorrection, "dbtextUniteC");
    dbedtPU = new QLineEdit(tshtCorrection);
    dbedtPU->setObjectName(QStringLiteral("dbedtPU"));
    unitPriceKeys(dbedtPU, state_.FNbDecimales);
    dbtextStockIniC = namedLabel(tshtCorrection, "dbtextStockIniC");
    lblNouvStock2C = namedLabel(tshtCorrection, "lblNouvStock2C");
    int row = 0;
    // `row` is shared by this call, the two placements below it and the second addRows, so the
    // nature line falls between the two groups. It is placed by hand because its label is a member
    // that gets hidden along with the list.
    addRows(g, row,
        { { "Article :", rxdblkcmbCodeArt }, { "", rxdblkcmbLibelleArt },
            { "", rdbSortieAlimentaireC }, { "", rdbSortieAutreC } });
    g->addWidget(lblNatureSortieC, row, 0);
    g->addWidget(rxdblkcmbNatureSortieC, row++, 1);
    addRows(g, row,
        { { "Qté réelle mvtée", dbedtQuantite }, { "Unité :", dbtextUniteC },
            { "P.U. H.T.", dbedtPU }, { "Qté avant mvt :", dbtextStockIniC },
            { "Qté après mvt :", lblNouvStock2C } });
    return tshtCorrection;
}

// The two pages are built first because the article lists and the connections below need their
// widgets.
void TfmCorrectionSortie::build()
{
    auto* layout = new QVBoxLayout(this);
    pcArticle = new QTabWidget(this);
    pcArticle->setObjectName(QStringLiteral("pcArticle"));
    pcArticle->addTab(buildCorrected(), QStringLiteral("A CORRIGER "));
    pcArticle->addTab(buildCorrection(), QStringLiteral("CORRECTION "));
    layout->addWidget(pcArticle);

    pnlDate = new QWidget(this);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    auto* g = new QGridLayout(pnlDate);
    dbedtJustificatif = new QLineEdit(pnlDate);
    dbedtJustificatif->setObjectName(QStringLiteral("dbedtJustificatif"));
    dbedtJustificatif->setMaxLength(30);
    spdJustificatif
        = forms::namedButton(pnlDate, "spdJustificatif", QStringLiteral("Justificatif"));
    dbgdrJustificatif = new QListWidget(pnlDate);
    dbgdrJustificatif->setObjectName(QStringLiteral("dbgdrJustificatif"));
    dbgdrJustificatif->hide();
    mskDate = new forms::DateEdit(pnlDate);
    mskDate->setObjectName(QStringLiteral("mskDate"));
    spdDate = forms::namedButton(pnlDate, "spdDate", QStringLiteral("..."));
    dbtextMvtNumCor = namedLabel(pnlDate, "dbtextMvtNumCor");
    g->addWidget(new QLabel(QStringLiteral("Justificatif :"), pnlDate), 0, 0);
    g->addWidget(dbedtJustificatif, 0, 1);
    g->addWidget(spdJustificatif, 0, 2);
    g->addWidget(dbgdrJustificatif, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Date :"), pnlDate), 2, 0);
    g->addWidget(mskDate, 2, 1);
    g->addWidget(spdDate, 2, 2);
    g->addWidget(dbtextMvtNumCor, 3, 1);
    layout->addWidget(pnlDate);
    forms::widenFields(this);

    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &BtnOK, "BtnOK" },
            .cancel = { &BtnAnnuler, "BtnAnnuler" },
            .help = { &BtnAide, "BtnAide" } }));

    // The id passed is ignored: the handler asks the lists for the whole article instead.
    articles_ = std::make_unique<ArticleLists>(
        rxdblkcmbCodeArt, rxdblkcmbLibelleArt, [this](qint64) { rxdblkcmbCodeArtChange(); });
    on(BtnOK, &QPushButton::clicked, &TfmCorrectionSortie::BtnOKClick);
    on(BtnAnnuler, &QPushButton::clicked, &TfmCorrectionSortie::BtnAnnulerClick);
    on(BtnAide, &QPushButton::clicked, &TfmCorrectionSortie::BtnAideClick);
    on(spdDate, &QPushButton::clicked, &TfmCorrectionSortie::spdDateClick);
    on(spdJustificatif, &QPushButton::clicked, &TfmCorrectionSortie::spdJustificatifClick);
    // textChanged also fires when code sets the text, so filling the field in FormCreate or
    // resetting it in dbedtQuantiteExit refreshes the stock figures too.
    on(dbedtQuantite, &QLineEdit::textChanged, &TfmCorrectionSortie::dbedtQuantiteChange);
    // toggled fires for the button that goes off as well as for the one that goes on; only the
    // latter may act, or both handlers would run at each switch.
    on(rdbSortieAlimentaireC, &QRadioButton::toggled, [this](bool on) {
        if (on)
            rdbSortieAlimentaireCClick();
    });
    on(rdbSortieAutreC, &QRadioButton::toggled, [this](bool on) {
        if (on)
            rdbSortieAutreCClick();
    });
    onFieldExit(mskDate, [this] { mskDateExit(); });
    onFieldExit(dbedtQuantite, [this] { dbedtQuantiteExit(); });
    onFieldExit(dbedtPU, [this] { dbedtPUExit(); });
}

// Reads the lists, then the movements, then fills the first page and last the second. Any list or
// movement missing sets mrAbort and returns with the rest unfilled.
void TfmCorrectionSortie::FormCreate()
{
    setModalResult(forms::mrOk);
    const std::optional<QStringList> natures = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("SELECT NAT_LIBELLE FROM NATURESORTIE ORDER BY NAT_LIBELLE"),
        QStringLiteral("ibdsNature"));
    // Evaluation stops at the first list that fails, so the later ones are not read for a dialog
    // that won't open.
    if (!natures || !articles_->fill(dm_.STOCKDatabase, false)
        || !fillJustifications(dm_.STOCKDatabase, dbgdrJustificatif, dbedtJustificatif)) {
        setModalResult(forms::mrAbort);
        return;
    }
    rxdblkcmbNatureSortieC->addItems(*natures);
    pcArticle->setCurrentWidget(tshtCorrection);
    // In a view movementId_ is the correction, whose linkedId leads to the corrected exit. For a
    // new correction it is the exit itself.
    if (view_) {
        const std::optional<purchasing::Movement> row
            = readMovement(dm_.STOCKDatabase, movementId_);
        if (row)
            correction_ = *row;
    }
    const qint64 correctedId = view_ ? correction_.linkedId : movementId_;
    // An id of 0 stands for no link and is not looked up; it ends in the same message as a
    // movement that can't be found.
    const std::optional<purchasing::Movement> corrected
        = correctedId == 0 ? std::nullopt : readMovement(dm_.STOCKDatabase, correctedId);
    if (!corrected) {
        forms::information(movementGoneText());
        setModalResult(forms::mrAbort);
        return;
    }
    corrected_ = *corrected;
    // The article may be missing here. The dialog still opens, with empty texts and a stock
    // counted as 0.
    correctedArticle_ = readArticle(dm_.STOCKDatabase, corrected_.articleId);
    const QString unit = correctedArticle_ ? correctedArticle_->unit : QString();
    dbtextMvtNum->setText(QString::number(corrected_.id));
    dbtextDate->setText(core::formatDate(corrected_.date));
    dbtextArticle->setText(
        correctedArticle_ ? correctedArticle_->code + u' ' + correctedArticle_->label : QString());
    dbtextQuantite->setText(quantityText(corrected_.quantity) + u' ' + unit);
    dbtextPU->setText(core::formatUnitPrice(corrected_.unitPrice, state_.FNbDecimales));
    // Only type "1" counts as a food exit; any other value selects the other button. BtnOKClick
    // writes "1" or "2".
    const bool otherExit = corrected_.exitType != QLatin1String("1");
    (otherExit ? rdbSortieAutre : rdbSortieAlimentaire)->setChecked(true);
    dbtextNatureSortie->setText(corrected_.exitNature);
    // The first page's stock before: the reversal row's in view, the article's stock now.
    double before = correctedArticle_ ? correctedArticle_->stock : 0;
    // The corrected exit's own linkedId leads to the reversal row. Without a link or a row, the
    // article's present stock stays.
    if (view_) {
        const std::optional<purchasing::Movement> reversal = corrected_.linkedId == 0
            ? std::nullopt
            : readMovement(dm_.STOCKDatabase, corrected_.linkedId);
        if (reversal)
            before = reversal->stockBefore;
    }
    dbtextStockIni->setText(quantityText(before));
    // Taking back an exit raises the stock: 30 before and an exit of 5 give 35.
    lblNouvStock2->setText(quantityText(before + corrected_.quantity));

    if (view_) {
        mskDate->setDate(correction_.date);
        dbtextMvtNumCor->setText(QString::number(correction_.id));
        articles_->select(correction_.articleId);
        article_ = readArticle(dm_.STOCKDatabase, correction_.articleId);
        // Setting this text runs dbedtQuantiteChange, which writes stocks worked out from present
        // figures. The stored stocks must therefore be set after it, as they are below.
        dbedtQuantite->setText(core::formatFixed(correction_.quantity, 3));
        dbedtPU->setText(
            core::formatFixed(correction_.unitPrice, core::valueDecimals(state_.FNbDecimales)));
        dbedtJustificatif->setText(correction_.observation);
        (correction_.exitType != QLatin1String("1") ? rdbSortieAutreC : rdbSortieAlimentaireC)
            ->setChecked(true);
        rxdblkcmbNatureSortieC->setCurrentText(correction_.exitNature);
        dbtextStockIniC->setText(quantityText(correction_.stockBefore));
        // An exit lowers the stock: 35 before and a corrected quantity of 8 give 27.
        lblNouvStock2C->setText(quantityText(correction_.stockBefore - correction_.quantity));
        // The page and the date panel are locked, but the tabs stay usable, so both pages can be
        // read. The return keeps the set-up of a new correction away from the stored values.
        tshtCorrection->setEnabled(false);
        pnlDate->setEnabled(false);
        return;
    }
    dbtextMvtNumCor->hide();
    mskDate->setDate(state_.dateTravail());
    articles_->select(corrected_.articleId);
    // Article and price are set after the selection, so that the facts and the price of the
    // corrected exit stand whatever the change handler may have put there.
    article_ = correctedArticle_;
    dbtextUniteC->setText(unit);
    dbedtPU->setText(
        core::formatFixed(corrected_.unitPrice, core::valueDecimals(state_.FNbDecimales)));
    (otherExit ? rdbSortieAutreC : rdbSortieAlimentaireC)->setChecked(true);
    rxdblkcmbNatureSortieC->setCurrentIndex(
        rxdblkcmbNatureSortieC->findText(corrected_.exitNature));
    rdbSortieAlimentaireCClick();
    if (otherExit)
        rdbSortieAutreCClick();
    dbedtQuantite->setText(core::formatFixed(corrected_.quantity, 3));
    dbedtQuantiteChange();
}

// A correction mostly concerns the quantity field, which gets the focus; in a view its page is
// disabled.
void TfmCorrectionSortie::FormShow()
{
    if (!view_)
        dbedtQuantite->setFocus();
}

// The stock as if the wrong exit had not taken place. For the corrected article its quantity is
// added back to the stock read on opening: 30 in stock and an exit of 5 give 35. Another article
// keeps its own stock, and no article gives 0.
double TfmCorrectionSortie::stockBefore() const
{
    if (!article_)
        return 0;
    if (article_->id == corrected_.articleId)
        return (correctedArticle_ ? correctedArticle_->stock : 0) + corrected_.quantity;
    return article_->stock;
}

// When the lists give no article, the unit and price on screen stay, but article_ is empty and
// BtnOKClick refuses with ART_007.
void TfmCorrectionSortie::rxdblkcmbCodeArtChange()
{
    article_ = articles_->read();
    if (!article_)
        return;
    dbtextUniteC->setText(article_->unit);
    // A new article brings its own price, chosen by the valuation code, and overwrites one typed
    // before.
    dbedtPU->setText(core::formatFixed(article_->valuationPrice(state_.FCodeValorisation),
        core::valueDecimals(state_.FNbDecimales)));
    dbedtQuantiteChange();
}

// Shows the stock before and after. With 35 before and 8 typed, the second figure is 27. Text that
// isn't a number clears it, so that no figure from an earlier quantity stays on screen.
void TfmCorrectionSortie::dbedtQuantiteChange()
{
    if (!article_)
        return;
    dbtextStockIniC->setText(quantityText(stockBefore()));
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    if (q)
        lblNouvStock2C->setText(quantityText(stockBefore() - *q));
    else
        lblNouvStock2C->clear();
}

// An empty field becomes 0 and is then tested like any other number. Text that isn't a number is
// left as it is.
void TfmCorrectionSortie::dbedtQuantiteExit()
{
    if (dbedtQuantite->text().trimmed().isEmpty())
        dbedtQuantite->setText(QStringLiteral("0"));
    const std::optional<double> q = fieldNumber(dbedtQuantite);
    if (!q || !article_ || view_)
        return;
    // The chosen article's stock fills both stock values; the third value says whether that is the
    // corrected article.
    if (purchasing::exitChangeRefusal({ corrected_.quantity, *q,
            article_->id == corrected_.articleId, article_->stock, article_->stock })) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
        // Goes back to the quantity of the corrected exit, not to the last one typed.
        dbedtQuantite->setText(core::formatFixed(corrected_.quantity, 3));
    }
}

// Only a warning: the price stays in the field and the user may go on.
void TfmCorrectionSortie::dbedtPUExit()
{
    const std::optional<double> price = fieldNumber(dbedtPU);
    if (!price || !article_ || view_)
        return;
    if (const auto code = purchasing::priceWarning(*price,
            purchasing::ArticlePrices { article_->dp, article_->pmp }, state_.FCodeValorisation))
        forms::showMessage(TexteMessage(*code));
}

// Clears the nature as well as hiding it, so that a choice made earlier can't stay behind unseen.
// After a switch back to the other kind it must be chosen again.
void TfmCorrectionSortie::rdbSortieAlimentaireCClick()
{
    lblNatureSortieC->hide();
    rxdblkcmbNatureSortieC->hide();
    rxdblkcmbNatureSortieC->setCurrentIndex(-1);
}

// Only shows the list and selects nothing; BtnOKClick refuses an empty nature.
void TfmCorrectionSortie::rdbSortieAutreCClick()
{
    lblNatureSortieC->show();
    rxdblkcmbNatureSortieC->show();
}

void TfmCorrectionSortie::mskDateExit()
{
    movementDateExit(state_, mskDate);
}

void TfmCorrectionSortie::spdDateClick()
{
    pickMovementDate(state_, mskDate);
}

// A second click closes the list again without a choice.
void TfmCorrectionSortie::spdJustificatifClick()
{
    dbgdrJustificatif->setVisible(!dbgdrJustificatif->isVisible());
}

// In a view OK simply closes. Otherwise the tests run in order and the first refusal returns with
// the dialog open, so the user can put the input right and try again.
void TfmCorrectionSortie::BtnOKClick()
{
    if (view_) {
        closeCompleted(forms::mrOk, BtnOK);
        return;
    }
    if (!fieldsValid())
        return;
    movementDateExit(state_, mskDate);
    if (dbedtJustificatif->text().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_010")));
        return;
    }
    // The steps below dereference article_, so this test has to come before them.
    if (!article_) {
        forms::showMessage(TexteMessage(QStringLiteral("ART_007")));
        return;
    }
    const bool other = rdbSortieAutreC->isChecked();
    if (other && rxdblkcmbNatureSortieC->currentText().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("NAT_001")));
        return;
    }
    if (dbedtPU->text().trimmed().isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_011")));
        return;
    }
    const double q = fieldNumber(dbedtQuantite).value_or(0);
    // Compared after rounding to three decimals: 0.0004 counts as nil and brings up the question,
    // 0.0006 rounds to 0.001 and does not.
    if (core::roundValue(q, 3) == 0
        && !forms::confirm(
            QStringLiteral("Quantité corrigée nulle\n\nVOULEZ-VOUS VALIDER CE MOUVEMENT ?\n")))
        return;
    // The article is read again, so that the stock test and the tax rates don't rest on facts held
    // since it was chosen. If nothing comes back, article_ is emptied and the next OK asks for an
    // article.
    const std::optional<ArticleFacts> now = articles_->read();
    if (!now) {
        article_.reset();
        return;
    }
    const double stockNow = now->stock;
    // Repeats the test of the quantity field against the stock just read, which may differ from
    // the one the field was tested with.
    if (purchasing::exitChangeRefusal(
            { corrected_.quantity, q, article_->id == corrected_.articleId, stockNow, stockNow })) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_009")));
        return;
    }
    // An empty date falls back to the working date. The same value serves the test, the movement
    // and the reminder after the save.
    const QDate day = mskDate->date().value_or(state_.dateTravail());
    if (beforeLastDailySheet(dm_.STOCKDatabase, day)) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_006")));
        return;
    }
    // Holds only the right values; the exit they replace is passed by its id. The nature is left
    // empty for type "1".
    purchasing::Movement correction;
    correction.date = day;
    correction.articleId = article_->id;
    correction.exitType = other ? QStringLiteral("2") : QStringLiteral("1");
    correction.exitNature = other ? rxdblkcmbNatureSortieC->currentText() : QString();
    correction.quantity = q;
    correction.unitPrice = fieldNumber(dbedtPU).value_or(0);
    // The rates are those of the article now, not those stored on the corrected exit.
    const TaxRates rates = now->rates;
    correction.vatRate = rates.vat;
    correction.taxRate = rates.percentTax;
    correction.taxAmount = rates.amountTax;
    correction.observation = dbedtJustificatif->text();
    const purchasing::EngineState engine = purchasing::engineStateOf(state_);
    const qint64 correctedId = corrected_.id;
    // Any outcome but Saved leaves the dialog open with the input kept.
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) {
                purchasing::saveExitCorrection(
                    save, dm_.STOCKDatabase, engine, correctedId, correction);
            })
        != forms::SaveOutcome::Saved)
        return;
    // Comes after the save, so it only reminds and undoes nothing. It needs an exit of the other
    // kind, FActivite equal to 1 and a daily sheet on the day saved.
    if (other && state_.FActivite == 1 && dailySheetOn(dm_.STOCKDatabase, day))
        forms::showMessage(QStringLiteral(
            "ATTENTION : Pensez à refaire votre FCJ avant de changer la date de travail"));
    closeCompleted(forms::mrOk, BtnOK);
}

void TfmCorrectionSortie::BtnAnnulerClick()
{
    closeCancelled(forms::mrCancel, BtnAnnuler);
}

// The help context was set in the constructor: 31 for a view, 29 for a new correction.
void TfmCorrectionSortie::BtnAideClick()
{
    showHelp();
}

} // namespace stock
