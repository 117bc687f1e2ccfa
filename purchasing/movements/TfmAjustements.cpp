/*
 * Shows the plus and minus stock corrections of the current activity, with the detail of the
 * selected row, and lets the user add or remove one. The grid and the bound labels read the same
 * dataset through dsMvt2_. Loading goes through reread, which builds the query for the chosen
 * sort, reopens the dataset and selects a row. The row handler then refreshes the command states
 * and the two labels that are computed rather than bound. Additions and removals run in their own
 * save, outside the list's transaction, so the list is read again after each.
 */
#include "purchasing/movements/TfmAjustements.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DBText.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/movements/AdjustmentWrites.h"
#include "purchasing/movements/MovementFields.h"
#include "purchasing/movements/TfmAjouterAjustement.h"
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

// %1 receives one of the fixed column names chosen in reread. MVT_ID follows it so that
// corrections sharing a date or an article label keep a stable order. The outer joins keep a
// correction in the list even when its article, supplier or unit has no row.
const QString kSelect = QStringLiteral(
    "select m.*, a.art_libelle, a.art_code, f.fou_libelle, u.uni_libelle from mouvement m "
    "left outer join article a on (m.art_id = a.art_id) "
    "left outer join fournisseur f on (m.fou_id = f.fou_id) "
    "left outer join unite u on (a.uni_id = u.uni_id) "
    "where m.MVT_TYPE = 'C' and (m.MVT_TYPECORR = 'P' or m.MVT_TYPECORR = 'M') "
    "and m.ACT_ID = :ACT order by %1, m.MVT_ID");

const QString kWarning
    = QStringLiteral("ATTENTION : Une correction de type Autre doit être exceptionnelle.\n"
                     "                      Vous allez directement travailler sur le stock sans\n"
                     "                      contrôle possible du logiciel !\n");

} // namespace

// Members are built in declaration order: the transaction, the dataset that uses it, then the data
// source over the dataset. The transaction takes the parameter dm because the reference dm_ is not
// bound yet at that point.
TfmAjustements::TfmAjustements(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , ibtMvt2(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("ibtMvt2"))
    , ibdsMvt2(ibtMvt2, QStringLiteral("ibdsMvt2"))
    , state_(state)
    , dm_(dm)
    , dsMvt2_(ibdsMvt2, QStringLiteral("dsMvt2"))
{
    setObjectName(QStringLiteral("fmAjustements"));
    setWindowTitle(QStringLiteral("Ajustement du stock d'un article"));
    setCloseQuestion({});
    setHelpContext(32);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* list = new QGroupBox(QStringLiteral("Liste des Corrections de stock"), this);
    auto* listLayout = new QVBoxLayout(list);
    tsDBgrdCorrectionsStock = new forms::DBGrid(list);
    tsDBgrdCorrectionsStock->setObjectName(QStringLiteral("tsDBgrdCorrectionsStock"));
    tsDBgrdCorrectionsStock->setDataSource(&dsMvt2_);
    // Positions matter here: the heading click sorts on columns 0 to 2, and FormCreate hides
    // column 3 by its index. Moving a column means changing both.
    tsDBgrdCorrectionsStock->setColumns({
        forms::GridColumn(QStringLiteral("MVT_ID"), QStringLiteral("N° MVT"), 60),
        forms::GridColumn(QStringLiteral("ART_LIBELLE"), QStringLiteral("LIBELLE ARTICLE"), 249),
        forms::GridColumn(QStringLiteral("MVT_DATE"), QStringLiteral("DATE")),
        forms::GridColumn(QStringLiteral("MVT_EDFCJ"), QStringLiteral("FCJ"), 44),
        forms::GridColumn(QStringLiteral("MVT_OBSERVATION"), QStringLiteral("OBSERVATIONS"), 192),
    });
    forms::showAllColumns(tsDBgrdCorrectionsStock);
    listLayout->addWidget(tsDBgrdCorrectionsStock);
    left->addWidget(list, 1);

    auto* detail = new QGroupBox(QStringLiteral("Détail de la correction de stock"), this);
    detail->setObjectName(QStringLiteral("grpDetail"));
    auto* form = new QFormLayout(detail);
    auto text = [&](const char* name, const char* field) {
        return boundText(detail, name, &dsMvt2_, QString::fromLatin1(field));
    };
    auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch();
        return h;
    };
    // These two labels are not bound to a field; tsDBgrdCorrectionsStockRowChanged computes their
    // text for each row.
    lblSigne = namedLabel(detail, "lblSigne");
    lblStockApres2 = namedLabel(detail, "lblStockApres2");
    form->addRow(QStringLiteral("Justificatif :"), text("dbtextJustificatif", "MVT_OBSERVATION"));
    form->addRow(QStringLiteral("Article corrigé :"),
        row({ text("dbtextCodeArt", "ART_CODE"), text("dbtextLibelleArt", "ART_LIBELLE") }));
    form->addRow(QStringLiteral("Qtée réelle mvtée : "),
        row({ lblSigne, text("dbtextQuantite", "MVT_QUANTITE"),
            text("dbtextUnite", "UNI_LIBELLE") }));
    form->addRow(QStringLiteral("Nouveau P.U. HT :"), text("dbtextPU", "MVT_PU"));
    form->addRow(QStringLiteral("Quantité avant mvt :"), text("dbtextStockAvant", "MVT_STOCKINI"));
    form->addRow(QStringLiteral("Quantité après mvt :"), lblStockApres2);
    left->addWidget(detail);
    layout->addLayout(left, 1);

    // Each entry ties a button, and a popup menu action where one is named, to a single handler.
    // The extra function given for the removal is its enabling condition, so it is unavailable
    // while the list is closed or empty.
    auto* right = commands_.build(this,
        { { &mnuAjustements, "mnuAjustements", tsDBgrdCorrectionsStock } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") },
                &TfmAjustements::btnAjouterClick },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") },
                &TfmAjustements::btnSupprimerClick,
                [this] { return ibdsMvt2.active() && !ibdsMvt2.isEmpty(); } },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmAjustements::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmAjustements::btnAideClick },
        });
    layout->addLayout(right);

    on(tsDBgrdCorrectionsStock, &forms::DBGrid::titleClicked,
        &TfmAjustements::tsDBgrdCorrectionsStockHeadingClick);
    setCancelButton(btnFermer);
    // Created after the labels and the commands, since its callback writes to both.
    follower_ = std::make_unique<forms::RowFollower>(
        dsMvt2_, [this] { tsDBgrdCorrectionsStockRowChanged(); });
    FormCreate();
}

TfmAjustements::~TfmAjustements()
{
    // The follower goes first, so that no row change calls back into the form while its other
    // members are being destroyed.
    follower_.reset();
}

void TfmAjustements::FormCreate()
{
    setModalResult(forms::mrOk);
    lblSigne->clear();
    lblStockApres2->clear();
    const bool food = globale::gCodeDomaine == globale::CodeDomaineAlimentaire;
    // In the food domain the window opens only when FDebutAnnee, once trimmed, is "N". Any other
    // value, a blank one included, shows MVT_008 and aborts before the list is queried.
    if (food && state_.FDebutAnnee.trimmed() != QLatin1String("N")) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_008")));
        setModalResult(forms::mrAbort);
        return;
    }
    // Outside the food domain the FCJ column, index 3, is hidden.
    if (!food)
        hideColumns(tsDBgrdCorrectionsStock, { 3 });
    if (!reread())
        setModalResult(forms::mrAbort);
}

void TfmAjustements::FormClose()
{
    endFamilies({ &ibtMvt2 });
}

// Reloads the list and selects the movement `id`, or the last row when `id` is 0 or not found.
// Returns false when the dataset could not be reopened, which FormCreate turns into an abort.
bool TfmAjustements::reread(qint64 id)
{
    // sortColumn_ counts from 1: 2 sorts by article label, 3 by date, and anything else by
    // movement number, which is also the initial order.
    const QString order = sortColumn_ == 2 ? QStringLiteral("a.ART_LIBELLE")
        : sortColumn_ == 3                 ? QStringLiteral("m.MVT_DATE")
                                           : QStringLiteral("m.MVT_ID");
    // The order counts: the SQL is replaced while the dataset is closed, and the activity is given
    // to the new statement before it is opened.
    ibdsMvt2.close();
    ibdsMvt2.setSelectSql(kSelect.arg(order));
    ibdsMvt2.setParam(QStringLiteral("ACT"), state_.FActivite);
    if (!reopenShown(ibdsMvt2))
        return false;
    // The formats come from the working state and are applied after each reopening, before the
    // rows are shown again.
    for (const char* f : { "MVT_QUANTITE", "MVT_STOCKINI" })
        ibdsMvt2.fieldInfo(QString::fromLatin1(f)).displayFormat = state_.FFormatQuantite;
    ibdsMvt2.fieldInfo(QStringLiteral("MVT_PU")).displayFormat = state_.FFormatPU;
    showAgain(dsMvt2_);
    // In the initial order the last row is the correction with the highest number. After a
    // removal, too, the selection lands on the last row.
    if (id == 0 || !ibdsMvt2.locate(QStringLiteral("MVT_ID"), id))
        ibdsMvt2.last();
    // Called directly so that the labels and buttons are right even if the positioning above
    // signalled no row change, as with an empty list.
    tsDBgrdCorrectionsStockRowChanged();
    return true;
}

void TfmAjustements::tsDBgrdCorrectionsStockRowChanged()
{
    const bool rows = ibdsMvt2.active() && !ibdsMvt2.isEmpty();
    // Comes before the early return, because an empty list must disable the removal as well.
    commands_.updateEnabled();
    if (!rows) {
        lblSigne->clear();
        lblStockApres2->clear();
        return;
    }
    const purchasing::Movement m = movementOfRow(ibdsMvt2);
    // The direction is held by the correction type and not by the quantity. With 10 in stock
    // before and a quantity of 3, type M shows "-" and 7, and type P shows a blank sign and 13.
    const bool minus = m.correctionType == QLatin1String("M");
    lblSigne->setText(minus ? QStringLiteral("-") : QStringLiteral(" "));
    lblStockApres2->setText(quantityText(m.stockBefore + (minus ? -m.quantity : m.quantity)));
}

void TfmAjustements::tsDBgrdCorrectionsStockHeadingClick(int column)
{
    // Only the first three columns have a sort order; a click on another heading changes nothing.
    // Index 2, the date, becomes sortColumn_ 3.
    if (column < 0 || column > 2)
        return;
    sortColumn_ = column + 1;
    reread();
}

void TfmAjustements::btnAjouterClick()
{
    if (!forms::confirm(kWarning))
        return;
    // The id is copied out because the dialog is destroyed at the end of the inner block, before
    // the list is read again.
    std::optional<qint64> saved;
    {
        TfmAjouterAjustement dialog(state_, dm_, this);
        forms::showIfReady(dialog);
        saved = dialog.saved();
    }
    // A cancelled dialog leaves no id, so 0 is passed and the last row is selected; otherwise the
    // new correction is.
    reread(saved.value_or(0));
}

void TfmAjustements::btnSupprimerClick()
{
    if (!ibdsMvt2.active() || ibdsMvt2.isEmpty())
        return;
    const purchasing::Movement m = movementOfRow(ibdsMvt2);
    // A correction already marked "O" on the article sheet or on the daily sheet is refused with
    // MVT_001, before the user is asked to confirm.
    if (m.onArticleSheet == QLatin1String("O") || m.onDailySheet == QLatin1String("O")) {
        forms::showMessage(TexteMessage(QStringLiteral("MVT_001")));
        return;
    }
    if (!forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer ce mouvement ?\n")))
        return;
    const purchasing::EngineState engine = purchasing::engineStateOf(state_);
    // The outcome is not tested here: whether the row was removed or the save was refused, the
    // reread below shows what the database holds.
    runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
        purchasing::removeAdjustmentRow(save, dm_.STOCKDatabase, engine, m.id);
    });
    reread();
}

void TfmAjustements::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmAjustements::btnAideClick()
{
    showHelp();
}

} // namespace stock
