// The three pages of the article dialog: the stock (its taxes, the stock and its value, or the
// stock a new article takes over), the parameters and the statistics.
#include <array>

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DBText.h"
#include "platform/forms/KeyFilter.h"
#include "stockcore/articles/TfmModifierArticle.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The five amounts of a stock value (HT, percent tax, amount tax, VAT, value), named with
// `suffix`, as rows of a grid.
std::array<QLabel*, 5> amountRows(QGridLayout* grid, int& row, const char* suffix)
{
    // The labels are created on the grid's parent widget, so the grid must already be installed on
    // its group box when this runs. `row` is a reference, so the caller goes on with the same
    // counter below the amounts.
    std::array<QLabel*, 5> labels;
    const char* names[] = { "lblHT", "lblTaxe", "lblTaxeMontant", "lblTVA", "lblTotal" };
    // The suffix keeps the object names of the two sets apart: "" gives lblHT and "R" gives
    // lblHTR. Callers pick the labels out by index, so the order of `names`, of the captions below
    // and of the assignments in buildStockPage must change together.
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = namedLabel(grid->parentWidget(), (QByteArray(names[i]) + suffix).constData());
    addRows(grid, row,
        { { "H.T.", labels[0] }, { "Taxe en %", labels[1] }, { "Taxe en montant", labels[2] },
            { "T.V.A.", labels[3] }, { "Total", labels[4] } });
    return labels;
}

} // namespace

// Builds both the modification and the creation page whatever the mode, so all their control
// pointers are set once it returns. pcArticle must exist beforehand, and state_.FNbDecimales must
// hold its final value, since the key rules of the prices are worked out here once.
void TfmModifierArticle::buildStockPage()
{
    // Created without a parent: the tab widget takes ownership at the addTab that ends the method.
    // The other two page builders do the same.
    tshtStock = new QWidget;
    tshtStock->setObjectName(QStringLiteral("tshtStock"));
    auto* page = new QVBoxLayout(tshtStock);
    auto* taxes = new QFormLayout;
    cbtva = new QComboBox(tshtStock);
    cbtva->setObjectName(QStringLiteral("cbtva"));
    taxes->addRow(QStringLiteral("T.V.A."), cbtva);
    cbtaxe = new QComboBox(tshtStock);
    cbtaxe->setObjectName(QStringLiteral("cbtaxe"));
    taxes->addRow(QStringLiteral("Taxe en %"), cbtaxe);
    cbtaxem = new QComboBox(tshtStock);
    cbtaxem->setObjectName(QStringLiteral("cbtaxem"));
    taxes->addRow(QStringLiteral("Taxe en montant"), cbtaxem);
    page->addLayout(taxes);

    // Only one of the stacked pages shows at a time. PageModif is added first, so it has index 0
    // and is the current page until another is selected; PageAjout has index 1.
    nbkStock = new QStackedWidget(tshtStock);
    nbkStock->setObjectName(QStringLiteral("nbkStock"));
    page->addWidget(nbkStock);

    // The article's stock and its value, with the taxes chosen.
    PageModif = new QWidget;
    PageModif->setObjectName(QStringLiteral("PageModif"));
    auto* modifLayout = new QVBoxLayout(PageModif);
    grpModif = new QGroupBox(QStringLiteral("Valorisation du stock"), PageModif);
    grpModif->setObjectName(QStringLiteral("grpModif"));
    auto* modif = new QGridLayout(grpModif);
    int row = 0;
    // These texts read the current article row through dsArticles_, so they show what the dataset
    // holds. The amounts further down are plain labels that code has to fill.
    auto dbText = [this](QWidget* parent, const char* name, const char* field) {
        return boundText(parent, name, &dsArticles_, field);
    };
    lblMarquePMP = namedLabel(grpModif, "lblMarquePMP", QStringLiteral("(x)"));
    lblMarqueDP = namedLabel(grpModif, "lblMarqueDP", QStringLiteral("(x)"));
    addRows(modif, row,
        { { "P.M.P.", dbText(grpModif, "dbtextPMP", "ART_PMP") },
            { "Stock", dbText(grpModif, "dbtextStock", "ART_STOCKQTE") },
            { "Dernier prix", dbText(grpModif, "dbtextDP", "ART_DP") } });
    // The row numbers are literal and follow the list just above: P.M.P. is row 0 and the last
    // price is row 2, with the stock between them. A row inserted there means moving these marks
    // too.
    modif->addWidget(lblMarquePMP, 0, 2);
    modif->addWidget(lblMarqueDP, 2, 2);
    const auto modifAmounts = amountRows(modif, row, "");
    lblHT = modifAmounts[0];
    lblTaxe = modifAmounts[1];
    lblTaxeMontant = modifAmounts[2];
    lblTVA = modifAmounts[3];
    lblTotal = modifAmounts[4];
    lblResteALivrer = namedLabel(grpModif, "lblResteALivrer");
    addRows(modif, row, { { "Reste à livrer", lblResteALivrer } });
    modifLayout->addWidget(grpModif);
    nbkStock->addWidget(PageModif);

    // The stock taken over by a new article.
    PageAjout = new QWidget;
    PageAjout->setObjectName(QStringLiteral("PageAjout"));
    auto* ajout = new QVBoxLayout(PageAjout);
    chkRepriseStock = new QCheckBox(QStringLiteral("Reprise de stock"), PageAjout);
    chkRepriseStock->setObjectName(QStringLiteral("chkRepriseStock"));
    ajout->addWidget(chkRepriseStock);
    grpReprise = new QGroupBox(PageAjout);
    grpReprise->setObjectName(QStringLiteral("grpReprise"));
    // Starts hidden, in step with the check box, which starts unticked.
    grpReprise->setVisible(false);
    auto* reprise = new QGridLayout(grpReprise);
    // Plain edits, not bound to the dataset: what is typed here reaches the article only through
    // code that reads the controls.
    auto lineEdit = [this](const char* name) {
        auto* e = new QLineEdit(grpReprise);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtPMP = lineEdit("edtPMP");
    edtDP = lineEdit("edtDP");
    edtStock = lineEdit("edtStock");
    lblMarquePMPR = namedLabel(grpReprise, "lblMarquePMPR", QStringLiteral("(*)"));
    lblMarqueDPR = namedLabel(grpReprise, "lblMarqueDPR", QStringLiteral("(*)"));
    // The take-over group has its own grid, so the counter shared with the previous page starts
    // again from 0.
    row = 0;
    addRows(reprise, row,
        { { "P.M.P.", edtPMP }, { "Dernier prix", edtDP }, { "Stock réel", edtStock } });
    // Here the last price is the second row, not the third as on PageModif, hence row 1 for its
    // mark.
    reprise->addWidget(lblMarquePMPR, 0, 2);
    reprise->addWidget(lblMarqueDPR, 1, 2);
    const auto takeOverAmounts = amountRows(reprise, row, "R");
    lblHTR = takeOverAmounts[0];
    lblTaxeR = takeOverAmounts[1];
    lblTaxeMontantR = takeOverAmounts[2];
    lblTVAR = takeOverAmounts[3];
    lblTotalR = takeOverAmounts[4];
    ajout->addWidget(grpReprise);
    nbkStock->addWidget(PageAjout);

    // Prices with one decimal more than the amounts (none without decimals), the stock
    // with four.
    const int nb = state_.FNbDecimales;
    // With 2 decimals for amounts the price rule gets { 3, 6 }; with 0 it gets { 0, 8 }, as the
    // extra decimal is dropped. The second figure shrinks as nb grows and would fall below zero
    // for nb above 8.
    const int priceDecimals = nb == 0 ? 0 : nb + 1;
    forms::installKeyRule(edtPMP, forms::numericKeys({ priceDecimals, 10 - nb - 2, false }));
    forms::installKeyRule(edtDP, forms::numericKeys({ priceDecimals, 10 - nb - 2, false }));
    forms::installKeyRule(edtStock, forms::numericKeys({ 4, 6, false }));
    // Each builder appends its own tab, so the order in which the three are called is the order of
    // the tabs.
    pcArticle->addTab(tshtStock, QStringLiteral("Stock "));
}

void TfmModifierArticle::buildParametersPage()
{
    tshtParametres = new QWidget;
    tshtParametres->setObjectName(QStringLiteral("tshtParametres"));
    auto* page = new QFormLayout(tshtParametres);
    QWidget* const p = tshtParametres;
    // One field name, `key`, serves for the link between the article row and the list. The parent
    // is a parameter because the Onilait choice lives inside its group box and the others directly
    // on the page.
    auto lookup = [this](const char* name, forms::DataSource* list, const char* key,
                      const char* shown, bool allowEmpty, QWidget* parent) {
        return boundLookup(parent, name, &dsArticles_, key, list, shown, allowEmpty);
    };
    // The returned layout has no parent yet; the form row it is added to takes it over. The
    // stretch of 1 gives the spare width to the choice, not to the button.
    auto withButton = [this](QWidget* w, QPushButton* b) {
        auto* line = new QHBoxLayout;
        line->addWidget(w, 1);
        if (b)
            line->addWidget(b);
        return line;
    };
    // The unit is declared as not allowing an empty choice, as is the Onilait category, whereas
    // the location and the supplier may be left empty.
    RxdblkcmbUnite = lookup("RxdblkcmbUnite", &dsUnite_, "UNI_ID", "UNI_LIBELLE", false, p);
    btnUM = forms::namedButton(tshtParametres, "btnUM", QStringLiteral("+"));
    page->addRow(QStringLiteral("Unité de mesure"), withButton(RxdblkcmbUnite, btnUM));
    RxdblkcmbLocalisation
        = lookup("RxdblkcmbLocalisation", &dsLocalisation_, "LOC_ID", "LOC_LIBELLE", true, p);
    btnLoc = forms::namedButton(tshtParametres, "btnLoc", QStringLiteral("+"));
    page->addRow(QStringLiteral("Localisation"), withButton(RxdblkcmbLocalisation, btnLoc));
    dbedtObservation
        = boundEdit(tshtParametres, "dbedtObservation", &dsArticles_, "ART_OBSERVATION");
    forms::setUpperCase(dbedtObservation);
    page->addRow(QStringLiteral("Observations"), dbedtObservation);
    dbedtStockMini = boundEdit(tshtParametres, "dbedtStockMini", &dsArticles_, "ART_STOCKMINI");
    forms::installKeyRule(dbedtStockMini, forms::numericKeys({ 2, 6, false }));
    page->addRow(QStringLiteral("Stock minimum"), dbedtStockMini);
    // Both supplier choices are bound to the same FOU_ID and the same list, one showing the code
    // and the other the label. They are two views of one value, so a change through either
    // concerns both.
    RxdblkcmbCodefou = lookup("RxdblkcmbCodefou", &dsFou_, "FOU_ID", "FOU_ID", true, p);
    RxdblkcmbLibellefou = lookup("RxdblkcmbLibellefou", &dsFou_, "FOU_ID", "FOU_LIBELLE", true, p);
    onFieldExit(RxdblkcmbLibellefou, [this] { RxdblkcmbLibellefouExit(); });
    btnDernierFou = forms::namedButton(tshtParametres, "btnDernierFou", QStringLiteral("+"));
    // Laid out by hand because withButton takes a single control, and this row holds two choices
    // and a button.
    auto* fou = new QHBoxLayout;
    fou->addWidget(RxdblkcmbCodefou);
    fou->addWidget(RxdblkcmbLibellefou, 1);
    fou->addWidget(btnDernierFou);
    page->addRow(QStringLiteral("Dernier fournisseur"), fou);
    dbedtReffou = boundEdit(tshtParametres, "dbedtReffou", &dsArticles_, "ART_REFFOU");
    forms::setUpperCase(dbedtReffou);
    page->addRow(QStringLiteral("Code article fournisseur"), dbedtReffou);

    // Not bound to a field, unlike the controls around it: its state has to be set and read by
    // code.
    chkOnilait = new QCheckBox(QStringLiteral("Onilait"), tshtParametres);
    chkOnilait->setObjectName(QStringLiteral("chkOnilait"));
    page->addRow(chkOnilait);
    grpOnilait = new QGroupBox(QStringLiteral("Catégorie Onilait"), tshtParametres);
    grpOnilait->setObjectName(QStringLiteral("grpOnilait"));
    // Hidden at first like the unticked box. The category and the equivalence are children of this
    // group, so showing or hiding it covers both.
    grpOnilait->setVisible(false);
    auto* milk = new QFormLayout(grpOnilait);
    RxdblkcmbOnilait
        = lookup("RxdblkcmbOnilait", &dsOnilait_, "LAI_ID", "LAI_CODE", false, grpOnilait);
    milk->addRow(QStringLiteral("Catégorie"), RxdblkcmbOnilait);
    dbedtEqm = boundEdit(grpOnilait, "dbedtEqm", &dsArticles_, "ART_EQM");
    forms::installKeyRule(dbedtEqm, forms::numericKeys({ 6, 3, false }));
    milk->addRow(QStringLiteral("Equivalence mesure"), dbedtEqm);
    page->addRow(grpOnilait);
    lblMarche = namedLabel(tshtParametres, "lblMarche");
    lblMarche->setVisible(false);
    page->addRow(lblMarche);
    pcArticle->addTab(tshtParametres, QStringLiteral("Paramètres "));
}

void TfmModifierArticle::buildStatisticsPage()
{
    tshtStatistiques = new QWidget;
    tshtStatistiques->setObjectName(QStringLiteral("tshtStatistiques"));
    auto* page = new QVBoxLayout(tshtStatistiques);
    // Puts one caption and its two counters on a row: this year in column 1, the previous year in
    // column 2. The caption goes through fromUtf8 because it may carry accents.
    auto counters = [this](QWidget* parent, QGridLayout* grid, int row, const char* caption,
                        const char* thisYear, const char* lastYear) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), parent), row, 0);
        // The column is chosen by comparing pointers, not text, which works because the loop runs
        // over the very pointers passed in. Object names come from the field, such as
        // dbtextART_QTEGC.
        for (const char* field : { thisYear, lastYear })
            grid->addWidget(
                boundText(parent, qPrintable(QStringLiteral("dbtext") + QLatin1String(field)),
                    &dsArticles_, field),
                row, field == thisYear ? 1 : 2);
    };
    auto* all = new QGroupBox(QStringLiteral("Quantités achetées"), tshtStatistiques);
    auto* grid = new QGridLayout(all);
    // The headings take row 0, so the counters of this group start at row 1.
    grid->addWidget(new QLabel(QStringLiteral("Cette année"), all), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Année précédente"), all), 0, 2);
    counters(all, grid, 1, "Groupement de commandes", "ART_QTEGC", "ART_AVQTEGC");
    counters(all, grid, 2, "Autres marchés", "ART_QTEAM", "ART_AVQTEAM");
    counters(all, grid, 3, "Hors marché", "ART_QTEAUTRE", "ART_AVQTEAUTRE");
    page->addWidget(all);
    grpStatOnilait = new QGroupBox(QStringLiteral("Onilait"), tshtStatistiques);
    grpStatOnilait->setObjectName(QStringLiteral("grpStatOnilait"));
    auto* milk = new QGridLayout(grpStatOnilait);
    // This grid has no headings, so its single line goes in row 0, with the years in the same
    // column order as above.
    counters(grpStatOnilait, milk, 0, "Lait", "ART_QTELAIT", "ART_AVQTELAIT");
    page->addWidget(grpStatOnilait);
    page->addStretch();
    pcArticle->addTab(tshtStatistiques, QStringLiteral("Statistiques "));
}

} // namespace stock
