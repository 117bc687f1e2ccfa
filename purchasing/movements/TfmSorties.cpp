/*
 * Lists the stock exits of one activity, with their corrections, and starts the actions on them.
 * reread() turns the filter radios and the sort column into one query on ibdsMvt2, and
 * tsDBgrdSortiesRowChanged() then fits the detail page and the buttons to the current row. Actions
 * on an existing movement take it from that row, pass it to a dialog or a save, and end with
 * reread() so that the list shows the outcome. The filters and the corrections belong to the food
 * domain; elsewhere the list holds all the exits under a single condition.
 */
#include "purchasing/movements/TfmSorties.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBText.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/ExitWrites.h"
#include "purchasing/movements/MovementFields.h"
#include "purchasing/movements/TfmCorrectionSortie.h"
#include "purchasing/movements/TfmModifierSortie.h"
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

// %1 takes the text of condition() and %2 the sort column. MVT_ID as the last key gives rows with
// the same label or date a fixed order. The outer joins keep a movement listed even when its
// article or unit is not found.
const QString kSelect = QStringLiteral(
    "select m.*, a.art_libelle, a.art_code, u.uni_libelle from mouvement m "
    "left outer join article a on (m.art_id = a.art_id) "
    "left outer join unite u on (a.uni_id = u.uni_id) where %1 order by %2, m.MVT_ID");
// An exit that points to another movement through MVT_MVT_ID is left out of the list.
const QString kExits = QStringLiteral("m.MVT_TYPE = 'S' and m.MVT_MVT_ID is null");
const QString kCorrections = QStringLiteral("m.MVT_TYPE = 'C' and m.MVT_TYPECORR = 'S'");

bool foodDomain()
{
    return globale::gCodeDomaine == globale::CodeDomaineAlimentaire;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// An exit already on a confirmed sheet, or counted by a daily sheet.
bool printedOrCounted(const purchasing::Movement& m)
{
    // One 'O' or one real daily sheet date is enough. 30 December 1899, day zero of OLE-style
    // dates, counts as no date: with three 'N' flags, that date gives false, while 14 March 2006
    // gives true.
    return m.onDailySheet == QLatin1String("O") || m.onOtherExitsSheet == QLatin1String("O")
        || m.onArticleSheet == QLatin1String("O")
        || (m.dailySheetDate.isValid() && m.dailySheetDate != QDate(1899, 12, 30));
}

} // namespace

// Members are initialised in the order the class declares them: the transaction, then the data set
// that runs in it, then the data source on that set. Moving a declaration would hand one of them
// an object not yet built.
TfmSorties::TfmSorties(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , ibtMvt2(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtMvt2"))
    , ibdsMvt2(ibtMvt2, QStringLiteral("ibdsMvt2"))
    , state_(state)
    , dm_(dm)
    , dsMvt2_(ibdsMvt2, QStringLiteral("dsMvt2"))
{
    setObjectName(QStringLiteral("fmSorties"));
    setWindowTitle(QStringLiteral("Gestion des sorties"));
    setCloseQuestion({});
    setHelpContext(26);
    build();
    // Created after build() because its callback uses the widgets made there, and before
    // FormCreate(), which does the first read.
    follower_
        = std::make_unique<forms::RowFollower>(dsMvt2_, [this] { tsDBgrdSortiesRowChanged(); });
    FormCreate();
}

TfmSorties::~TfmSorties()
{
    // Dropped first, so that no row change can call back into a form being destroyed, wherever
    // follower_ stands among the members.
    follower_.reset();
}

// Makes the two pages that tsDBgrdSortiesRowChanged() and SelectVide() switch between. The page
// for plain exits is bound to the current row throughout. The page for corrections is mixed: its
// lower half is bound to the current row, which is the correction, and its upper half shows
// another movement, the one corrected.
QWidget* TfmSorties::buildDetail()
{
    ntbDetail = new QStackedWidget(this);
    ntbDetail->setObjectName(QStringLiteral("ntbDetail"));
    PageSortie = new QWidget(ntbDetail);
    PageSortie->setObjectName(QStringLiteral("PageSortie"));
    auto* p1 = new QVBoxLayout(PageSortie);
    grpDetail = new QGroupBox(QStringLiteral("Détail de la sortie sélectionnée"), PageSortie);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    auto* d1 = new QFormLayout(grpDetail);
    auto text = [this](QWidget* parent, const char* name, const char* field) {
        return boundText(parent, name, &dsMvt2_, QString::fromLatin1(field));
    };
    auto pair = [](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(b, 1);
        return h;
    };
    d1->addRow(QStringLiteral("Article : "),
        pair(text(grpDetail, "dbtextCodeArt", "ART_CODE"),
            text(grpDetail, "dbtextLibelleArt", "ART_LIBELLE")));
    d1->addRow(QStringLiteral("Qté mvtée :"),
        pair(text(grpDetail, "dbtextQuantite", "MVT_QUANTITE"),
            text(grpDetail, "dbtextUnite", "UNI_LIBELLE")));
    d1->addRow(QStringLiteral("Prix unitaire H.T. :"), text(grpDetail, "dbtextPU", "MVT_PU"));
    d1->addRow(
        QStringLiteral("Références :"), text(grpDetail, "dbtextObservation", "MVT_OBSERVATION"));
    p1->addWidget(grpDetail);

    PageCorrection = new QWidget(ntbDetail);
    PageCorrection->setObjectName(QStringLiteral("PageCorrection"));
    auto* p2 = new QVBoxLayout(PageCorrection);
    grpDetail2 = new QGroupBox(
        QStringLiteral("Détail de la sortie corrigée sélectionnée"), PageCorrection);
    grpDetail2->setObjectName(QStringLiteral("grpDetail2"));
    auto* d2 = new QFormLayout(grpDetail2);
    // Plain labels, since the corrected movement is not the row the data source stands on;
    // tsDBgrdSortiesRowChanged() fills them with separate reads.
    lblCorrigeArticle = namedLabel(grpDetail2, "lblCorrigeArticle");
    lblCorrigeQuantite = namedLabel(grpDetail2, "lblCorrigeQuantite");
    lblCorrigePU = namedLabel(grpDetail2, "lblCorrigePU");
    d2->addRow(new QLabel(QStringLiteral("A corriger"), grpDetail2));
    d2->addRow(QStringLiteral("Article : "), lblCorrigeArticle);
    d2->addRow(QStringLiteral("Qté mvtée :"), lblCorrigeQuantite);
    d2->addRow(QStringLiteral("Prix unitaire H.T. :"), lblCorrigePU);
    d2->addRow(new QLabel(QStringLiteral("Correction"), grpDetail2));
    d2->addRow(QStringLiteral("Article : "), text(grpDetail2, "dbtextLibelleArtC", "ART_LIBELLE"));
    d2->addRow(QStringLiteral("Qté mvtée :"),
        pair(text(grpDetail2, "dbtextQuantiteC", "MVT_QUANTITE"),
            text(grpDetail2, "dbtextUniteC", "UNI_LIBELLE")));
    d2->addRow(QStringLiteral("Prix unitaire H.T. :"), text(grpDetail2, "dbtextPUC", "MVT_PU"));
    p2->addWidget(grpDetail2);
    ntbDetail->addWidget(PageSortie);
    ntbDetail->addWidget(PageCorrection);
    return ntbDetail;
}

void TfmSorties::build()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    lblTitre1 = namedLabel(this, "lblTitre1", QStringLiteral("Liste des sorties"));
    left->addWidget(lblTitre1);
    tsDBgrdSorties = new forms::DBGrid(this);
    tsDBgrdSorties->setObjectName(QStringLiteral("tsDBgrdSorties"));
    tsDBgrdSorties->setDataSource(&dsMvt2_);
    // Positions matter here: tsDBgrdSortiesHeadingClick() sorts on columns 0 to 2, and
    // FormCreate() hides columns 3 and 4 outside the food domain.
    tsDBgrdSorties->setColumns({
        forms::GridColumn(QStringLiteral("MVT_ID"), QStringLiteral("N° MVT"), 60),
        forms::GridColumn(QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"), 249),
        forms::GridColumn(QStringLiteral("MVT_DATE"), QStringLiteral("DATE")),
        forms::GridColumn(QStringLiteral("MVT_EDFCJ"), QStringLiteral("FCJ"), 44),
        forms::GridColumn(QStringLiteral("MVT_NATURESORTIE"), QStringLiteral("NATURE SORTIE"), 110),
        forms::GridColumn(QStringLiteral("MVT_OBSERVATION"), QStringLiteral("OBSERVATIONS"), 192),
    });
    forms::showAllColumns(tsDBgrdSorties);
    left->addWidget(tsDBgrdSorties, 1);
    left->addWidget(buildDetail());
    layout->addLayout(left, 1);

    grpSelection = new QGroupBox(QStringLiteral("Options de sélection"), this);
    grpSelection->setObjectName(QStringLiteral("grpSelection"));
    auto* sel = new QVBoxLayout(grpSelection);
    rdbSorties = radio(grpSelection, "rdbSorties", QStringLiteral("SORTIES"));
    rdbSorties->setChecked(true);
    rdbCorrectionsSorties
        = radio(grpSelection, "rdbCorrectionsSorties", QStringLiteral("SORTIES CORRIGEES"));
    rdbEetEC = radio(grpSelection, "rdbEetEC", QStringLiteral("TOUTES"));
    // Qt makes radio buttons exclusive among those with the same parent. This panel gives the
    // three print-state radios a group of their own, so choosing one does not uncheck rdbSorties.
    pnlOptions = new QWidget(grpSelection);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    auto* opts = new QVBoxLayout(pnlOptions);
    rdbNoneditees = radio(pnlOptions, "rdbNoneditees", QStringLiteral("Non éditées"));
    rdbNoneditees->setChecked(true);
    rdbEditees = radio(pnlOptions, "rdbEditees", QStringLiteral("Editées"));
    rdbToutes = radio(pnlOptions, "rdbToutes", QStringLiteral("Toutes"));
    for (QRadioButton* r : { rdbNoneditees, rdbEditees, rdbToutes })
        opts->addWidget(r);
    for (QWidget* w :
        std::initializer_list<QWidget*> { rdbSorties, pnlOptions, rdbCorrectionsSorties, rdbEetEC })
        sel->addWidget(w);
    // Commands with a second entry exist both as a button and as an action of the grid's menu, and
    // offer() shows or hides the two together. Close and help have a button only.
    auto* right = forms::ListCommands().build(this,
        { { &mnuSorties, "mnuSorties", tsDBgrdSorties } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") }, &TfmSorties::btnAjouterClick },
            { { &btnCorriger, "btnCorriger", QStringLiteral("&Corriger") },
                { &Corriger, "Corriger", QStringLiteral("&Corriger") },
                &TfmSorties::btnCorrigerClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier, "Modifier", QStringLiteral("&Modifier") },
                &TfmSorties::btnModifierClick },
            { { &btnVisualiser, "btnVisualiser", QStringLiteral("&Visualiser") },
                { &Visualiser, "Visualiser", QStringLiteral("&Visualiser") },
                &TfmSorties::btnVisualiserClick },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") },
                &TfmSorties::btnSupprimerClick },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmSorties::btnFermerClick },
            { { &BtnAide, "BtnAide", QStringLiteral("Aide") }, {}, &TfmSorties::BtnAideClick },
        });
    right->insertWidget(0, grpSelection);
    layout->addLayout(right);

    // The radios are wired to clicked, which setChecked() does not emit. FormCreate() and
    // rdbSortiesClick() can therefore set them in code without starting an extra read.
    on(rdbSorties, &QRadioButton::clicked, &TfmSorties::rdbSortiesClick);
    on(rdbCorrectionsSorties, &QRadioButton::clicked, &TfmSorties::rdbCorrectionsSortiesClick);
    on(rdbEetEC, &QRadioButton::clicked, &TfmSorties::rdbEetECClick);
    for (QRadioButton* r : { rdbNoneditees, rdbEditees, rdbToutes })
        on(r, &QRadioButton::clicked, [this] { reread(); });
    on(tsDBgrdSorties, &forms::DBGrid::titleClicked, &TfmSorties::tsDBgrdSortiesHeadingClick);
    setDefaultButton(btnModifier);
    setCancelButton(btnFermer);
}

// Runs inside the constructor, so it cannot return a refusal; it leaves mrAbort as the modal
// result instead. That happens when the food domain's FDebutAnnee is not "N", before the list is
// read, and when the first read fails.
void TfmSorties::FormCreate()
{
    setModalResult(forms::mrOk);
    if (foodDomain() && state_.FDebutAnnee.trimmed() != QLatin1String("N")) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_008")));
        setModalResult(forms::mrAbort);
        return;
    }
    // Outside the food domain the filter group is hidden and condition() ignores the radios. They
    // are still set to their widest choice, so that their state agrees with the list shown.
    if (!foodDomain()) {
        hideColumns(tsDBgrdSorties, { 3, 4 });
        rdbEetEC->setChecked(true);
        rdbToutes->setChecked(true);
        grpSelection->hide();
        lblTitre1->setText(QStringLiteral("Liste des sorties"));
    }
    if (!reread()) {
        setModalResult(forms::mrAbort);
        return;
    }
}

void TfmSorties::FormClose()
{
    endFamilies({ &ibtMvt2 });
}

// Builds the where clause from the radios. In the food domain, rdbSorties with rdbEditees gives
// type 'S', no linked movement, at least one of the three flags at 'O', and the activity. "Non
// éditées" asks for 'N' in all three, so an exit with one null flag and two 'N' meets neither test
// and shows only when the print state is not filtered.
QString TfmSorties::condition() const
{
    QString exits = kExits;
    if (foodDomain() && rdbNoneditees->isChecked())
        exits += QStringLiteral(
            " and m.MVT_EDFCJ = 'N' and m.MVT_EDFCA = 'N' and m.MVT_EDFART = 'N'");
    else if (foodDomain() && rdbEditees->isChecked())
        exits += QStringLiteral(
            " and (m.MVT_EDFCJ = 'O' or m.MVT_EDFCA = 'O' or m.MVT_EDFART = 'O')");
    QString rows;
    if (!foodDomain())
        rows = kExits;
    else if (rdbSorties->isChecked())
        rows = exits;
    else if (rdbCorrectionsSorties->isChecked())
        rows = kCorrections;
    else
        rows = QStringLiteral("((%1) or (%2))").arg(kExits, kCorrections);
    // The pair of alternatives above carries its own outer parentheses because "and" binds tighter
    // than "or" in SQL. Without them the activity test added here would hold for the corrections
    // only, and exits of other activities would be listed.
    return rows + QStringLiteral(" and m.ACT_ID = :ACT");
}

// Closes the set, gives it the new query and opens it again. It returns false when the opening
// fails, before any format or row is touched; FormCreate() acts on that result, while the click
// handlers do not look at it.
bool TfmSorties::reread(qint64 id)
{
    const QString order = sortColumn_ == 2 ? QStringLiteral("a.ART_LIBELLE")
        : sortColumn_ == 3                 ? QStringLiteral("m.MVT_DATE")
                                           : QStringLiteral("m.MVT_ID");
    ibdsMvt2.close();
    ibdsMvt2.setSelectSql(kSelect.arg(condition(), order));
    ibdsMvt2.setParam(QStringLiteral("ACT"), state_.FActivite);
    if (!reopenShown(ibdsMvt2))
        return false;
    // Set after each opening, from the formats held in the working state.
    ibdsMvt2.fieldInfo(QStringLiteral("MVT_QUANTITE")).displayFormat = state_.FFormatQuantite;
    ibdsMvt2.fieldInfo(QStringLiteral("MVT_PU")).displayFormat = state_.FFormatPU;
    showAgain(dsMvt2_);
    // Zero means there is no movement to look for. A movement that the current filter no longer
    // shows, such as an exit that has just been printed under "Non éditées", also leads to the
    // last row.
    if (id == 0 || !ibdsMvt2.locate(QStringLiteral("MVT_ID"), id))
        ibdsMvt2.last();
    // Called directly so that an empty list also gets its buttons set, through SelectVide().
    tsDBgrdSortiesRowChanged();
    return true;
}

void TfmSorties::offer(bool add, bool modify, bool view, bool correct, bool remove)
{
    // Both arrays are read with the same index, in the order of the parameters. Another action
    // needs an entry in each and a higher loop bound.
    const std::pair<QPushButton*, QAction*> controls[]
        = { { btnAjouter, Ajouter }, { btnModifier, Modifier }, { btnVisualiser, Visualiser },
              { btnCorriger, Corriger }, { btnSupprimer, Supprimer } };
    const bool shown[] = { add, modify, view, correct, remove };
    for (int i = 0; i < 5; ++i) {
        controls[i].first->setVisible(shown[i]);
        controls[i].second->setVisible(shown[i]);
    }
}

// Chooses the detail page and the commands by the state of the current movement. A correction can
// be viewed or removed. A printed or counted exit can be viewed, corrected or removed in the food
// domain, but modified or removed elsewhere. An exit in neither state can be modified or removed,
// and this is the case where adding is offered.
void TfmSorties::tsDBgrdSortiesRowChanged()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty()) {
        SelectVide();
        return;
    }
    const purchasing::Movement m = movementOfRow(ibdsMvt2);
    if (m.type == QLatin1String("C")) {
        ntbDetail->setCurrentWidget(PageCorrection);
        // Either read may find nothing. With no corrected movement the three labels are emptied;
        // with a movement but no article, the quantity and price still show, without label or
        // unit.
        const std::optional<purchasing::Movement> corrected
            = readMovement(dm_.STOCKDatabase, m.linkedId);
        const std::optional<ArticleFacts> article
            = corrected ? readArticle(dm_.STOCKDatabase, corrected->articleId) : std::nullopt;
        lblCorrigeArticle->setText(article ? article->label : QString());
        lblCorrigeQuantite->setText(corrected
                ? core::formatFloat(state_.FFormatQuantite, corrected->quantity) + u' '
                    + (article ? article->unit : QString())
                : QString());
        lblCorrigePU->setText(
            corrected ? core::formatFloat(state_.FFormatPU, corrected->unitPrice) : QString());
        offer(false, false, true, false, true);
        return;
    }
    ntbDetail->setCurrentWidget(PageSortie);
    if (printedOrCounted(m)) {
        if (foodDomain())
            offer(false, false, true, true, true);
        else
            offer(false, true, false, false, true);
        return;
    }
    offer(true, true, false, false, true);
}

// With no row to judge by, the filter decides: the commands are those its rows would normally get.
// View, correct, modify and remove may be visible here, but their handlers return at once on an
// empty list, whereas adding still works.
void TfmSorties::SelectVide()
{
    if (foodDomain() && rdbCorrectionsSorties->isChecked()) {
        ntbDetail->setCurrentWidget(PageCorrection);
        lblCorrigeArticle->clear();
        lblCorrigeQuantite->clear();
        lblCorrigePU->clear();
        offer(false, false, true, false, true);
        return;
    }
    ntbDetail->setCurrentWidget(PageSortie);
    if (foodDomain() && rdbSorties->isChecked() && rdbEditees->isChecked())
        offer(false, false, true, true, true);
    else
        offer(true, true, false, false, true);
}

void TfmSorties::rdbSortiesClick()
{
    pnlOptions->show();
    lblTitre1->setText(QStringLiteral("Liste des sorties"));
    // Going back to the exits resets the print state to "Non éditées"; as this emits no clicked
    // signal, the list is read once, by the call below.
    rdbNoneditees->setChecked(true);
    reread();
}

void TfmSorties::rdbCorrectionsSortiesClick()
{
    // The hidden radios keep their state, but condition() does not use them for this filter.
    pnlOptions->hide();
    lblTitre1->setText(QStringLiteral("Liste des sorties corrigées"));
    reread();
}

void TfmSorties::rdbEetECClick()
{
    pnlOptions->hide();
    lblTitre1->setText(foodDomain() ? QStringLiteral("Liste des sorties et des sorties corrigées")
                                    : QStringLiteral("Liste des sorties"));
    reread();
}

void TfmSorties::tsDBgrdSortiesHeadingClick(int column)
{
    if (column < 0 || column > 2)
        return;
    // Grid columns count from 0 and sortColumn_ from 1: a click on DATE, column 2, stores 3, which
    // reread() turns into m.MVT_DATE. Clicks further right change nothing. The order is ascending
    // each time, and a second click does not reverse it.
    sortColumn_ = column + 1;
    reread();
}

// Opens a new dialog for each exit for as long as suivant() asks for another. The id of the latest
// save is kept, so if two exits are saved and the third dialog is left without saving, the list
// comes back on the second. If nothing was saved, the id stays 0 and the last row is selected.
void TfmSorties::btnAjouterClick()
{
    bool chain = true;
    qint64 last = 0;
    while (chain) {
        TfmModifierSortie dialog(state_, dm_, ExitMode::Creation, std::nullopt, this);
        forms::showIfReady(dialog);
        chain = dialog.suivant();
        if (dialog.saved())
            last = *dialog.saved();
    }
    reread(last);
}

void TfmSorties::btnModifierClick()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty())
        return;
    // The id is taken before the dialog opens, as reread() closes the data set and needs it to
    // find the row again. The inner scope destroys the dialog before that read.
    const qint64 id = movementOfRow(ibdsMvt2).id;
    {
        TfmModifierSortie dialog(state_, dm_, ExitMode::Modification, id, this);
        forms::showIfReady(dialog);
    }
    reread(id);
}

void TfmSorties::btnVisualiserClick()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty())
        return;
    const purchasing::Movement m = movementOfRow(ibdsMvt2);
    // The list can mix exits and corrections under "TOUTES", so the type of the row picks the
    // dialog. A correction is opened with true and its own id, whereas btnCorrigerClick() passes
    // false and the id of the exit.
    if (m.type == QLatin1String("C")) {
        TfmCorrectionSortie dialog(state_, dm_, true, m.id, this);
        forms::showIfReady(dialog);
    } else {
        TfmModifierSortie dialog(state_, dm_, ExitMode::View, m.id, this);
        forms::showIfReady(dialog);
    }
    reread(m.id);
}

void TfmSorties::btnCorrigerClick()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty())
        return;
    const qint64 id = movementOfRow(ibdsMvt2).id;
    {
        TfmCorrectionSortie dialog(state_, dm_, false, id, this);
        forms::showIfReady(dialog);
    }
    // This is the id of the exit, not of a correction entered in the dialog, so the list returns
    // to the exit if the filter still shows it.
    reread(id);
}

// Removes the current movement after two gates: the refusals, then the user's confirmation.
// Nothing is written before both are passed.
void TfmSorties::btnSupprimerClick()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty())
        return;
    const purchasing::Movement m = movementOfRow(ibdsMvt2);
    const int year = state_.FAnneeExercice.toInt();
    // The date of the last daily sheet is read only for a working year before 2007: 2006 reads it,
    // 2007 passes no date. A year that is not a number becomes 0 and so reads it too.
    const QStringList refusals = purchasing::exitRemovalRefusals(
        m, year, year < 2007 ? lastDailySheetDate(dm_.STOCKDatabase) : std::optional<QDate>());
    // Shows each reason before giving up, so the user learns of all the obstacles in one attempt.
    for (const QString& text : refusals)
        forms::showMessage(text);
    if (!refusals.isEmpty())
        return;
    if (!forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer ce mouvement ?\n")))
        return;
    const purchasing::EngineState engine = purchasing::engineStateOf(state_);
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        purchasing::removeExitRow(save, dm_.STOCKDatabase, engine, m.id, year);
    });
    // Runs whatever the outcome of the save, so the list shows what the database holds. No id is
    // passed because the row should be gone, and the last row becomes current.
    reread();
}

void TfmSorties::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmSorties::BtnAideClick()
{
    showHelp();
}

} // namespace stock
