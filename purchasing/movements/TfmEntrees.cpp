/*
 * Builds the window that lists stock entries and keeps its list, detail panel and buttons in step
 * with the current row. The constructor creates the widgets, connects them and ends with
 * FormCreate(), which either refuses the opening through the modal result or makes the first read.
 * Later reads also go through reread(): it joins the fixed select, the filter from whereClause()
 * and the sort order, reopens the dataset and places the cursor. tsDBgrdEntreesRowChanged() then
 * picks the detail page and the commands for that row, while SelectVide() does so for an empty
 * list. The radio buttons and sortColumn_ are the only view state, so a handler changes them first
 * and calls reread() afterwards.
 */
#include "purchasing/movements/TfmEntrees.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/TfmCorrectionEntree.h"
#include "purchasing/movements/TfmModifierSortie.h"
#include "purchasing/movements/TfmSelectLigneCde.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The outer joins keep a movement listed even when its article, supplier or unit row is missing;
// the joined columns are then null. The text ends with a space because a where clause is appended
// directly.
const QString kSelect = QStringLiteral(
    "select m.*, a.art_libelle, a.art_code, a.lai_id, a.art_pmp, f.fou_libelle, u.uni_libelle "
    "from mouvement m "
    "left outer join article a on (m.art_id=a.art_id) "
    "left outer join fournisseur f on (m.fou_id=f.fou_id) "
    "left outer join unite u on (a.uni_id=u.uni_id) ");
// The five filters below are complete where clauses, one per view. An entry belongs here only
// while both sheet flags are 'N'; a single 'O' moves it to kPrinted.
const QString kNotPrinted = QStringLiteral(
    "where MVT_TYPE = 'E' and MVT_MVT_ID is null and MVT_EDFCJ = 'N' and MVT_EDFART = 'N'");
const QString kPrinted = QStringLiteral(
    "where MVT_TYPE = 'E' and MVT_MVT_ID is null and (MVT_EDFCJ = 'O' or MVT_EDFART = 'O')");
// Ignores the sheet flags. The test on MVT_MVT_ID leaves out the 'E' rows that are linked to
// another movement.
const QString kAllEntries = QStringLiteral("where MVT_TYPE = 'E' and MVT_MVT_ID is null");
const QString kCorrections = QStringLiteral("where MVT_TYPE = 'C' and MVT_TYPECORR = 'E'");
// The union of kAllEntries and kCorrections.
const QString kEverything = QStringLiteral("where (MVT_TYPE = 'E' and MVT_MVT_ID is null) or "
                                           "(MVT_TYPE = 'C' and MVT_TYPECORR = 'E')");
QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

void TfmEntrees::EnchainementSortie(qint64 articleId, double quantity)
{
    // The exit of the entry's article and quantity, recorded or abandoned by its dialog.
    TfmModifierSortie dialog(state_, dm_, ExitMode::Creation, std::nullopt, this);
    // The dialog's result is tested before it is shown: anything but mrOk after construction means
    // there is nothing to preset or display.
    if (dialog.modalResult() != forms::mrOk)
        return;
    // Only one exit follows an entry, so the button that would chain to another is hidden.
    dialog.btnSuivant->setVisible(false);
    dialog.preset(articleId, quantity);
    forms::showIfReady(dialog);
}

// The transaction, the dataset and the data source are each built on the one before, so their
// declaration order in the class must stay as it is. FormCreate() has to remain the last step
// because it uses the radio buttons, the grid and the row follower.
TfmEntrees::TfmEntrees(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , ibtMvt2_(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtMvt2"))
    , ibdsMvt2_(ibtMvt2_, QStringLiteral("ibdsMvt2"))
    , dsMvt2_(ibdsMvt2_, QStringLiteral("dsMvt2"))
{
    setObjectName(QStringLiteral("fmEntrees"));
    setWindowTitle(QStringLiteral("Gestion des entrées"));
    setCloseQuestion({});
    setHelpContext(20);
    // reread() finds a movement again by this same column after the query has been reopened.
    ibdsMvt2_.setKeyFields({ QStringLiteral("MVT_ID") });

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    lblTitre = namedLabel(this, "lblTitre", QStringLiteral("Liste des entrées"));
    left->addWidget(lblTitre);
    tsDBgrdEntrees = new forms::DBGrid(this);
    tsDBgrdEntrees->setObjectName(QStringLiteral("tsDBgrdEntrees"));
    tsDBgrdEntrees->setDataSource(&dsMvt2_);
    // The column positions matter elsewhere: positions 0 to 2 match the sort orders of reread()
    // and are the sortable ones, and FormCreate() hides position 3. Reordering the columns means
    // changing those places too.
    tsDBgrdEntrees->setColumns({ forms::GridColumn(
                                     QStringLiteral("MVT_ID"), QStringLiteral("N° MVT"), 60),
        forms::GridColumn(QStringLiteral("MVT_DATE"), QStringLiteral("DATE"), 80),
        forms::GridColumn(QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"), 220),
        forms::GridColumn(QStringLiteral("MVT_EDFCJ"), QStringLiteral("FCJ"), 40),
        forms::GridColumn(
            QStringLiteral("MVT_OBSERVATION"), QStringLiteral("OBSERVATIONS"), 180) });
    forms::showAllColumns(tsDBgrdEntrees);
    left->addWidget(tsDBgrdEntrees, 1);

    pcDetail = new QStackedWidget(this);
    pcDetail->setObjectName(QStringLiteral("pcDetail"));
    PageEntree = new QWidget(pcDetail);
    PageEntree->setObjectName(QStringLiteral("PageEntree"));
    grpDetail = new QGroupBox(QStringLiteral("Détail de l'entrée sélectionnée"), PageEntree);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    auto* detail = new QGridLayout(grpDetail);
    int row = 0;
    lblArticle = namedLabel(grpDetail, "lblArticle");
    lblFournisseur = namedLabel(grpDetail, "lblFournisseur");
    lblQuantite = namedLabel(grpDetail, "lblQuantite");
    lblReferences = namedLabel(grpDetail, "lblReferences");
    lblPU = namedLabel(grpDetail, "lblPU");
    addRows(detail, row,
        { { "Article : ", lblArticle }, { "Fournisseur : ", lblFournisseur },
            { "Qté mvtée :", lblQuantite }, { "Références :", lblReferences },
            { "Prix unitaire H.T. :", lblPU } });
    (new QVBoxLayout(PageEntree))->addWidget(grpDetail);
    PageCorrection = new QWidget(pcDetail);
    PageCorrection->setObjectName(QStringLiteral("PageCorrection"));
    auto* corr = new QGridLayout(PageCorrection);
    corr->addWidget(
        new QLabel(QStringLiteral("Détail de l'entrée corrigée sélectionnée"), PageCorrection), 0,
        0, 1, 3);
    corr->addWidget(new QLabel(QStringLiteral("A corriger"), PageCorrection), 1, 1);
    corr->addWidget(new QLabel(QStringLiteral("Correction"), PageCorrection), 1, 2);
    // Each line holds the addresses of two label members, so the loop below can create the widgets
    // and store them in the class. The first label shows the corrected movement, the second the
    // correction.
    const std::pair<const char*, std::pair<QLabel**, QLabel**>> lines[] = {
        { "Article ", { &lblArticleC1, &lblArticleC2 } },
        { "Fournisseur ", { &lblFournisseurC1, &lblFournisseurC2 } },
        { "Qté mvtée ", { &lblQuantiteC1, &lblQuantiteC2 } },
        { "P.U. H.T.", { &lblPUC1, &lblPUC2 } },
    };
    // Row 0 holds the title and row 1 the two column headings, so the lines start at row 2.
    int r = 2;
    for (const auto& [caption, labels] : lines) {
        corr->addWidget(new QLabel(QString::fromUtf8(caption), PageCorrection), r, 0);
        // Object names come from the caption without its dots and spaces, not from the member
        // names: "Article " gives lblArticleC1 and lblArticleC2, while "P.U. H.T." gives lblPUHTC1
        // and lblPUHTC2.
        const QString base = QStringLiteral("lbl%1C").arg(
            QString::fromUtf8(caption).simplified().remove(u'.').remove(u' '));
        *labels.first = new QLabel(PageCorrection);
        (*labels.first)->setObjectName(base + u'1');
        *labels.second = new QLabel(PageCorrection);
        (*labels.second)->setObjectName(base + u'2');
        corr->addWidget(*labels.first, r, 1);
        // The row number advances only here, after the caption and both labels have been placed on
        // the same row.
        corr->addWidget(*labels.second, r++, 2);
    }
    pcDetail->addWidget(PageEntree);
    pcDetail->addWidget(PageCorrection);
    left->addWidget(pcDetail);
    layout->addLayout(left, 1);

    grpOptions = new QGroupBox(QStringLiteral("Options de sélection"), this);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto* options = new QVBoxLayout(grpOptions);
    rdbEntrees = radio(grpOptions, "rdbEntrees", QStringLiteral("ENTREES"));
    // Radio buttons exclude each other only within one parent. The separate widget therefore makes
    // the three sheet choices a second group, which keeps its own selection beside the three main
    // choices, and lets the handlers hide them together.
    auto* sub = new QWidget(grpOptions);
    auto* subLayout = new QVBoxLayout(sub);
    rdbToutes = radio(sub, "rdbToutes", QStringLiteral("Toutes"));
    rdbEditees = radio(sub, "rdbEditees", QStringLiteral("Editées"));
    rdbNonediteees = radio(sub, "rdbNonediteees", QStringLiteral("Non éditées"));
    for (QRadioButton* b : { rdbToutes, rdbEditees, rdbNonediteees })
        subLayout->addWidget(b);
    rdbCorrectionsentrees
        = radio(grpOptions, "rdbCorrectionsentrees", QStringLiteral("ENTREES CORRIGEES"));
    rdbEetEC = radio(grpOptions, "rdbEetEC", QStringLiteral("TOUTES"));
    options->addWidget(rdbEntrees);
    options->addWidget(sub);
    options->addWidget(rdbCorrectionsentrees);
    options->addWidget(rdbEetEC);
    // One button is checked in each group. whereClause() reads the main group first, so this pair
    // selects kNotPrinted.
    rdbEntrees->setChecked(true);
    rdbNonediteees->setChecked(true);
    // The pop-up menu offers Corriger before Modifier.
    auto* right = forms::ListCommands().build(this,
        { { &mnuEntrees, "mnuEntrees", tsDBgrdEntrees,
            { "Ajouter", "Corriger", "Modifier", "Visualiser", "Supprimer" } } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") }, &TfmEntrees::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier, "Modifier", QStringLiteral("&Modifier") },
                &TfmEntrees::btnModifierClick },
            { { &btnCorriger, "btnCorriger", QStringLiteral("&Corriger") },
                { &Corriger, "Corriger", QStringLiteral("&Corriger") },
                &TfmEntrees::btnCorrigerClick },
            { { &btnVisualiser, "btnVisualiser", QStringLiteral("&Visualiser") },
                { &Visualiser, "Visualiser", QStringLiteral("&Visualiser") },
                &TfmEntrees::btnVisualiserClick },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") },
                &TfmEntrees::btnSupprimerClick },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmEntrees::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmEntrees::BtnAideClick },
        });
    right->insertWidget(0, grpOptions);
    layout->addLayout(right);

    // The handlers hang on clicked, which Qt does not emit for setChecked(). They can thus check a
    // button of the other group without starting a second read.
    on(rdbEntrees, &QRadioButton::clicked, &TfmEntrees::rdbEntreesClick);
    on(rdbToutes, &QRadioButton::clicked, &TfmEntrees::rdbToutesClick);
    on(rdbEditees, &QRadioButton::clicked, &TfmEntrees::rdbEditeesClick);
    on(rdbNonediteees, &QRadioButton::clicked, &TfmEntrees::rdbNonediteesClick);
    on(rdbCorrectionsentrees, &QRadioButton::clicked, &TfmEntrees::rdbCorrectionsentreesClick);
    on(rdbEetEC, &QRadioButton::clicked, &TfmEntrees::rdbEetECClick);
    on(tsDBgrdEntrees, &forms::DBGrid::titleClicked, &TfmEntrees::tsDBgrdEntreesHeadingClick);
    setCancelButton(btnFermer);

    // Moving to another row refreshes the detail and the buttons. The follower is declared after
    // dsMvt2_, so it is destroyed before the data source it watches.
    follower_ = std::make_unique<forms::RowFollower>(
        dsMvt2_, [this] { forms::runHandler([this] { tsDBgrdEntreesRowChanged(); }); });
    FormCreate();
}

TfmEntrees::~TfmEntrees() = default;

// Decides whether the window may open: the result starts as mrOk and becomes mrAbort on a refusal
// or a failed first read. In the food domain the opening depends on PAR_DEBUTANNEE; elsewhere the
// view choices are withdrawn.
void TfmEntrees::FormCreate()
{
    setModalResult(forms::mrOk);
    sortColumn_ = 1;
    const bool gal = globale::domaineAlimentaire();
    if (gal) {
        const QStringList debut
            = readTexts(dm_.STOCKDatabase, QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE"));
        // Opening needs an explicit 'N': a missing parameter row refuses it just as another value
        // does. The return comes before any read, so the dataset stays closed.
        if (debut.isEmpty() || debut.front().trimmed() != QLatin1String("N")) {
            forms::showMessage(TexteMessage(QStringLiteral("MVT_008")));
            setModalResult(forms::mrAbort);
            return;
        }
    } else {
        // Position 3 is the FCJ column. With the options hidden as well, checking rdbToutes
        // unchecks rdbNonediteees, and the list stays on all entries whatever their sheet flags.
        tsDBgrdEntrees->setColumnHidden(3, true);
        grpOptions->setVisible(false);
        rdbToutes->setChecked(true);
    }
    if (!reread()) {
        setModalResult(forms::mrAbort);
        return;
    }
}

void TfmEntrees::FormClose()
{
    // The dataset reads through ibtMvt2_, so it is closed before that transaction is ended.
    ibdsMvt2_.close();
    endFamilies({ &ibtMvt2_ });
}

// The main choices are tested first because a sheet choice stays checked while its group is
// hidden. With rdbCorrectionsentrees and rdbEditees both checked, for example, the result is
// kCorrections.
QString TfmEntrees::whereClause() const
{
    if (rdbCorrectionsentrees->isChecked())
        return kCorrections;
    if (rdbEetEC->isChecked())
        return kEverything;
    if (rdbToutes->isChecked())
        return kAllEntries;
    if (rdbEditees->isChecked())
        return kPrinted;
    return kNotPrinted;
}

// Returns false when the list could not be reopened, and then leaves the cursor, the page and the
// buttons alone. An `at` of 0 asks for the last row.
bool TfmEntrees::reread(qint64 at)
{
    // Indexed by sortColumn_ minus 1. Dates and labels can repeat, so MVT_ID settles the order of
    // equal rows and keeps it the same from one read to the next.
    static const char* const orders[]
        = { "order by MVT_ID", "order by MVT_DATE, MVT_ID", "order by ART_LIBELLE, MVT_ID" };
    // The clamp keeps the index within the array: a sortColumn_ of 3 gives index 2, the article
    // label, and 0 would give index 0, the number.
    ibdsMvt2_.setSelectSql(kSelect + whereClause() + u' '
        + QString::fromLatin1(orders[std::clamp(sortColumn_, 1, 3) - 1]));
    if (!reopenShown(ibdsMvt2_))
        return false;
    // A movement that has left the view, such as one printed in the meantime, is not found, and
    // the cursor goes to the last row.
    if (at == 0 || !ibdsMvt2_.locate(QStringLiteral("MVT_ID"), db::Value(at)))
        ibdsMvt2_.last();
    if (ibdsMvt2_.isEmpty())
        SelectVide();
    // Called directly so that the detail is rebuilt even when the cursor is back on the same
    // movement with changed values. On an empty list it returns at once and what SelectVide() set
    // stands.
    tsDBgrdEntreesRowChanged();
    return true;
}

// Gives 0 for a closed dataset as well as for no current row, which lets the click handlers use 0
// as their single test for having nothing to act on.
qint64 TfmEntrees::currentId() const
{
    if (!ibdsMvt2_.active() || ibdsMvt2_.recNo() < 0)
        return 0;
    return ibdsMvt2_.value(QStringLiteral("MVT_ID")).toInt64();
}

// Sets each button and its menu action together, so that the pop-up menu never offers a command
// whose button is hidden.
void TfmEntrees::showButtons(bool add, bool modify, bool correct, bool view, bool remove)
{
    btnAjouter->setVisible(add);
    Ajouter->setVisible(add);
    btnModifier->setVisible(modify);
    Modifier->setVisible(modify);
    btnCorriger->setVisible(correct);
    Corriger->setVisible(correct);
    btnVisualiser->setVisible(view);
    Visualiser->setVisible(view);
    btnSupprimer->setVisible(remove);
    Supprimer->setVisible(remove);
}

// Chooses the page and the commands from the view, since there is no row to read them from.
// Commands left visible here do nothing that needs a row: their handlers return when currentId()
// is 0.
void TfmEntrees::SelectVide()
{
    const bool gal = globale::domaineAlimentaire();
    if (rdbCorrectionsentrees->isChecked()) {
        pcDetail->setCurrentWidget(PageCorrection);
        return;
    }
    pcDetail->setCurrentWidget(PageEntree);
    const bool printedView = gal && rdbEditees->isChecked();
    // In the food domain's printed view this hides adding and modifying and shows correcting and
    // viewing; in the other cases it is the reverse. Removal stays visible in both.
    showButtons(!printedView, !printedView, printedView, printedView, true);
}

// Chooses the page and the commands from the row's own type and flags, not from the view, because
// kEverything mixes entries and corrections. Without a current row it changes nothing.
void TfmEntrees::tsDBgrdEntreesRowChanged()
{
    if (currentId() == 0)
        return;
    const QString type = ibdsMvt2_.value(QStringLiteral("MVT_TYPE")).toString();
    const bool gal = globale::domaineAlimentaire();
    if (type == QLatin1String("C")) {
        pcDetail->setCurrentWidget(PageCorrection);
        // A correction can be viewed or removed, but neither modified nor corrected again from
        // here.
        showButtons(false, false, false, true, true);
    } else if (ibdsMvt2_.value(QStringLiteral("MVT_EDFCJ")).toString() == QLatin1String("O")
        || ibdsMvt2_.value(QStringLiteral("MVT_EDFART")).toString() == QLatin1String("O")) {
        pcDetail->setCurrentWidget(PageEntree);
        // One 'O' flag is enough to reach this branch. In the food domain such an entry is
        // corrected or viewed instead of modified; elsewhere it can still be modified.
        showButtons(false, !gal, gal, gal, true);
    } else {
        pcDetail->setCurrentWidget(PageEntree);
        showButtons(true, true, false, false, true);
    }
    showDetail();
}

} // namespace stock
