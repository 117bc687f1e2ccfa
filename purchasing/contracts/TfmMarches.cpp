/*
 * Lists the contracts and starts their renewal, creation, change and deletion. The grid shows
 * dm_.ibdsMarche, a dataset that belongs to the data module and not to this window: FormCreate
 * gives it a query and opens it, each sort replaces that query, and FormClose closes it. An action
 * sets FMode, and a renewal the F...Reconduit fields too, before openDialog hands this window to
 * the dialog, with globale::gSignet as the shared bookmark. Afterwards the action reopens the
 * dataset, goes back to a row and updates the commands.
 */
#include "purchasing/contracts/TfmMarches.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Messages.h"
#include "platform/forms/TDBGridSearch.h"
#include "purchasing/contracts/ContractChecks.h"
#include "purchasing/contracts/ContractWrites.h"
#include "purchasing/contracts/TfmModifierMarche.h"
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

// mar_debut as second key puts the periods of one code in date order.
const QString kParCode
    = QStringLiteral("select * from marche order by mar_code collate PXW_INTL, mar_debut");

// The index follows the grid's columns: 1 is the label, 2 the type, 3 the start date. Any other
// value, the code column 0 included, gives the code order.
QString sortOf(int column)
{
    switch (column) {
    case 1:
        return QStringLiteral(
            "select * from Marche order by mar_libelle collate PXW_INTL, mar_debut");
    case 2:
        return QStringLiteral("select * from Marche order by mar_type");
    case 3:
        return QStringLiteral("select * from Marche order by mar_debut");
    default:
        return kParCode;
    }
}

} // namespace

TfmMarches::TfmMarches(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsMarche_(dm.ibdsMarche)
{
    setObjectName(QStringLiteral("fmMarches"));
    setWindowTitle(QStringLiteral("Gestion des marchés"));
    setCloseQuestion({});
    setHelpContext(51);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    RxDBgrdMarche = new forms::DBGrid(this);
    RxDBgrdMarche->setObjectName(QStringLiteral("RxDBgrdMarche"));
    RxDBgrdMarche->setDataSource(&dsMarche_);
    RxDBgrdMarche->setColumns({
        forms::GridColumn(QStringLiteral("MAR_CODE"), QStringLiteral("CODE"), 50),
        forms::GridColumn(QStringLiteral("MAR_LIBELLE"), QStringLiteral("LIBELLE"), 230),
        forms::GridColumn(QStringLiteral("MAR_TYPE"), QStringLiteral("TYPE"), 50),
        forms::GridColumn(QStringLiteral("MAR_DEBUT"), QStringLiteral("DATE DEBUT"), 90),
        forms::GridColumn(QStringLiteral("MAR_FIN"), QStringLiteral("DATE FIN"), 90),
    });
    left->addWidget(RxDBgrdMarche);
    auto* searches = new QHBoxLayout;
    SpeedButtonCode = forms::namedButton(this, "SpeedButtonCode", QStringLiteral("Code"));
    SpeedButtonLibelle = forms::namedButton(this, "SpeedButtonLibelle", QStringLiteral("Libellé"));
    searches->addWidget(SpeedButtonCode);
    searches->addWidget(SpeedButtonLibelle);
    searches->addStretch();
    left->addLayout(searches);
    layout->addLayout(left);
    // The panel is in no layout; search places it by hand each time.
    pnlRecherche = new QFrame(this);
    pnlRecherche->setObjectName(QStringLiteral("pnlRecherche"));
    pnlRecherche->setAutoFillBackground(true);
    pnlRecherche->setStyleSheet(QStringLiteral("background-color: #ffffc0"));
    pnlRecherche->hide();
    DBGridSearch = new forms::TDBGridSearch(this);
    DBGridSearch->setObjectName(QStringLiteral("DBGridSearch"));
    DBGridSearch->setCaseInsensitive(true);
    DBGridSearch->setDataField(QStringLiteral("MAR_LIBELLE"));
    DBGridSearch->setDBGrid(RxDBgrdMarche);

    const auto rows = [this] { return hasRows(); };
    auto* right = commands_.build(this, { { &mnuMarches, "mnuMarches", RxDBgrdMarche } },
        {
            { { &btnReconduire, "btnReconduire", QStringLiteral("&Reconduire") },
                { &Reconduire1, "Reconduire1", QStringLiteral("&Reconduire") },
                &TfmMarches::btnReconduireClick, rows },
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter1, "Ajouter1", QStringLiteral("&Ajouter") },
                &TfmMarches::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier1, "Modifier1", QStringLiteral("&Modifier") },
                &TfmMarches::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer1, "Supprimer1", QStringLiteral("&Supprimer") },
                &TfmMarches::btnSupprimerClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmMarches::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmMarches::btnAideClick },
        });
    for (QPushButton* b :
        { btnReconduire, btnAjouter, btnModifier, btnSupprimer, btnFermer, btnAide })
        b->setMinimumWidth(100);
    layout->addLayout(right);

    on(SpeedButtonCode, &QPushButton::clicked, &TfmMarches::SpeedButtonCodeClick);
    on(SpeedButtonLibelle, &QPushButton::clicked, &TfmMarches::SpeedButtonLibelleClick);
    on(RxDBgrdMarche, &forms::DBGrid::titleClicked, &TfmMarches::RxDBgrdMarcheTitleClick);
    setCancelButton(btnFermer);

    FormCreate();
}

TfmMarches::~TfmMarches() = default;

void TfmMarches::FormCreate()
{
    // mrOk stands unless the list cannot be opened; then mrAbort replaces it and the commands are
    // not updated.
    setModalResult(forms::mrOk);
    dm_.ibdsMarche.close();
    dm_.ibdsMarche.setSelectSql(kParCode);
    if (!reopenShown(dm_.ibdsMarche)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    commands_.updateEnabled();
}

void TfmMarches::FormShow()
{
    RxDBgrdMarche->setFocus();
}

void TfmMarches::FormClose()
{
    AnnuleTransactions(dm_);
    // The dataset outlives this window, so it is closed here instead of staying open behind it.
    dm_.ibdsMarche.close();
    ReinitSQLDmMain(dm_);
}

bool TfmMarches::hasRows() const
{
    // active is tested first, because a failed reopen can leave the dataset closed.
    return dm_.ibdsMarche.active() && !dm_.ibdsMarche.isEmpty();
}

void TfmMarches::RxDBgrdMarcheTitleClick(int column)
{
    dm_.ibdsMarche.close();
    dm_.ibdsMarche.setSelectSql(sortOf(column));
    reopenShown(dm_.ibdsMarche);
}

void TfmMarches::search(int column, const QString& field, int panelHeight)
{
    // The list is sorted by the field searched, through the same path as a click on its title. The
    // panel then overlaps the grid's lower edge by 5 pixels: with the grid at y 10 and 300 high,
    // it starts at 305. It is shown only while Execute runs.
    DBGridSearch->setDataField(field);
    RxDBgrdMarcheTitleClick(column);
    pnlRecherche->setGeometry(RxDBgrdMarche->x(), RxDBgrdMarche->y() + RxDBgrdMarche->height() - 5,
        RxDBgrdMarche->width(), panelHeight);
    pnlRecherche->show();
    pnlRecherche->raise();
    DBGridSearch->Execute();
    pnlRecherche->hide();
}

void TfmMarches::SpeedButtonCodeClick()
{
    // The first argument is a column number for sortOf and must match the field name beside it, so
    // that the order fits the search.
    search(0, QStringLiteral("MAR_CODE"), 68);
}

void TfmMarches::SpeedButtonLibelleClick()
{
    search(1, QStringLiteral("MAR_LIBELLE"), 250);
}

void TfmMarches::openDialog()
{
    // The dialog reads FMode and the renewal fields through the reference to this window, so
    // callers set them first. It is placed 100 pixels below the top of the list.
    TfmModifierMarche dialog(*this, state_, dm_, this);
    dialog.move(pos() + QPoint(0, 100));
    forms::showIfReady(dialog);
}

void TfmMarches::btnAjouterClick()
{
    FMode = QStringLiteral("A");
    // Cleared first, so that a bookmark left by an earlier action is not taken for the new
    // contract's when returnToSaved runs.
    globale::gSignet.clear();
    openDialog();
    reopenShown(dm_.ibdsMarche);
    returnToSaved(dm_.ibdsMarche, globale::gSignet);
    commands_.updateEnabled();
}

void TfmMarches::btnModifierClick()
{
    if (!hasRows())
        return;
    FMode = QStringLiteral("M");
    globale::gSignet = dm_.ibdsMarche.bookmark();
    // The local copy keeps the row to return to, whatever happens to the global bookmark while the
    // dialog is open.
    const db::Bookmark current = globale::gSignet;
    openDialog();
    reopenShown(dm_.ibdsMarche);
    dm_.ibdsMarche.gotoBookmark(current);
    globale::gSignet.clear();
    commands_.updateEnabled();
}

void TfmMarches::btnReconduireClick()
{
    if (!hasRows())
        return;
    FMode = QStringLiteral("R");
    if (!forms::confirm(
            QStringLiteral("Souhaitez-vous reconduire le marché existant sélectionné ?\n")))
        return;
    // The renewal always starts from the newest contract of the family.
    const QString code = dm_.ibdsMarche.value(QStringLiteral("MAR_CODE")).toString();
    // With contracts of 2021, 2022 and 2023 under one code, renewing from the 2021 row starts from
    // 2023. This rests on familyPeriods giving the newest period last, as family.back() is taken.
    // An empty family, or a contract that can no longer be read, ends the action without a dialog.
    const std::optional<ContractRow> newest = db::inShortRead(
        dm_.STOCKDatabase, [&](db::Transaction& read) {
            const std::vector<ContractPeriod> family = familyPeriods(read, dm_.STOCKDatabase, code);
            return family.empty() ? std::optional<ContractRow>()
                                  : readContract(read, dm_.STOCKDatabase, family.back().id);
        });
    if (!newest)
        return;
    FCodeReconduit = newest->code;
    FLibelleReconduit = newest->libelle;
    FTypeReconduit = newest->type;
    FFinReconduit = core::formatDate(newest->fin);
    FIdReconduit = newest->id;
    globale::gSignet.clear();
    openDialog();
    reopenShown(dm_.ibdsMarche);
    returnToSaved(dm_.ibdsMarche, globale::gSignet);
    commands_.updateEnabled();
}

void TfmMarches::btnSupprimerClick()
{
    if (!hasRows())
        return;
    FMode = QStringLiteral("S");
    db::DataSet& marche = dm_.ibdsMarche;
    const qint64 id = marche.value(QStringLiteral("MAR_ID")).toInt64();
    const QDate fin = marche.value(QStringLiteral("MAR_FIN")).toDate();
    // This message does not end the action; the tests and the question below still follow.
    if (marcheEchu(fin, state_.dateTravail())
        && marche.value(QStringLiteral("MAR_ED")).toString() != QLatin1String("O"))
        forms::showMessage(TexteMessage(QStringLiteral("MAR_002")));
    // A contract that ended in an earlier year goes whatever its planned purchases.
    const bool checkUse = fin.year() >= state_.FAnneeExercice.toInt();
    bool used = false;
    // When checkUse is false the && stops before the save and used stays false. A lookup that does
    // not end as Saved stops the deletion, since used would then prove nothing.
    if (checkUse && runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
            used = contractInUse(save.transaction(), dm_.STOCKDatabase, id);
        }) != forms::SaveOutcome::Saved)
        return;
    if (used) {
        forms::showMessage(TexteMessage(QStringLiteral("MAR_003")));
        return;
    }
    if (!forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer ce marché ?\n")))
        return;
    // Use is tested again in the save that deletes, since a purchase may have been recorded while
    // the question was on screen. The throw comes before deleteContract, so a refusal deletes
    // nothing.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        if (checkUse && contractInUse(save.transaction(), dm_.STOCKDatabase, id))
            throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_003")));
        deleteContract(save, dm_.STOCKDatabase, id);
    });
    // The list returns to code order whatever title was clicked before, and is read again even
    // when the deletion was refused.
    marche.close();
    marche.setSelectSql(kParCode);
    reopenShown(marche);
    commands_.updateEnabled();
}

void TfmMarches::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmMarches::btnAideClick()
{
    showHelp();
}

} // namespace stock
