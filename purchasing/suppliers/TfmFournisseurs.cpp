/*
 * Shows the suppliers in a sortable grid, with two lists to find one by number or by name, and
 * commands to add, change and delete. The grid displays ibdsFou, a dataset of the data module, so
 * moving its cursor moves the selection, and changing or deleting acts on its current row.
 * Refilling the lists sends that cursor back to the first row, so adding and changing locate their
 * supplier again afterwards. Deletion runs in one save that first collects the reasons against it.
 * A failed read at opening sets the modal result to mrAbort.
 */
#include "purchasing/suppliers/TfmFournisseurs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/Messages.h"
#include "purchasing/suppliers/SupplierWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The three orders of the grid, one for each column title. They differ only in their sort, so the
// grid columns stay valid whichever is in use.
const QString kParNumero = QStringLiteral("select * from fournisseur order by fou_id");
const QString kParNom
    = QStringLiteral("select * from fournisseur order by fou_libelle collate PXW_INTL");
const QString kParClient
    = QStringLiteral("select * from fournisseur order by fou_noclient collate PXW_INTL");

} // namespace

TfmFournisseurs::TfmFournisseurs(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , dsFou_(dm.ibdsFou)
{
    setObjectName(QStringLiteral("fmFournisseurs"));
    setWindowTitle(QStringLiteral("Gestion des fournisseurs"));
    setCloseQuestion({});
    setHelpContext(48);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    RxDBgrdFournisseurs = new forms::DBGrid(this);
    RxDBgrdFournisseurs->setObjectName(QStringLiteral("RxDBgrdFournisseurs"));
    RxDBgrdFournisseurs->setDataSource(&dsFou_);
    RxDBgrdFournisseurs->setColumns({
        forms::GridColumn(QStringLiteral("FOU_ID"), QStringLiteral("N°FOU"), 48),
        forms::GridColumn(
            QStringLiteral("FOU_LIBELLE"), QStringLiteral("LIBELLE FOURNISSEUR"), 280),
        forms::GridColumn(QStringLiteral("FOU_NOCLIENT"), QStringLiteral("CODE CLIENT"), 137),
    });
    left->addWidget(RxDBgrdFournisseurs);
    auto* lists = new QGridLayout;
    RxDBCmbCodeFou = new QComboBox(this);
    RxDBCmbCodeFou->setObjectName(QStringLiteral("RxDBCmbCodeFou"));
    RxDBCmbLibelleFou = new QComboBox(this);
    RxDBCmbLibelleFou->setObjectName(QStringLiteral("RxDBCmbLibelleFou"));
    lists->addWidget(new QLabel(QStringLiteral("N°"), this), 0, 0);
    lists->addWidget(RxDBCmbCodeFou, 0, 1);
    lists->addWidget(new QLabel(QStringLiteral("Libellé"), this), 0, 2);
    lists->addWidget(RxDBCmbLibelleFou, 0, 3, 1, 2);
    left->addLayout(lists);
    layout->addLayout(left);

    // Evaluated again at each update of the commands, so that changing and deleting are offered
    // only while there is a row to act on.
    const auto rows = [this] { return hasRows(); };
    // Each entry names the members that receive the button and its popup menu item, then the
    // handler they share and an optional condition. Closing and help have no menu item.
    auto* right = commands_.build(this,
        { { &mnuFournisseurs, "mnuFournisseurs", RxDBgrdFournisseurs } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter2, "Ajouter2", QStringLiteral("&Ajouter") },
                &TfmFournisseurs::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier2, "Modifier2", QStringLiteral("&Modifier") },
                &TfmFournisseurs::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer2, "Supprimer2", QStringLiteral("&Supprimer") },
                &TfmFournisseurs::btnSupprimerClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmFournisseurs::btnFermerClick },
            { { &btnAide, "btnAide", QStringLiteral("Aide") }, {}, &TfmFournisseurs::btnAideClick },
        });
    layout->addLayout(right);

    on(RxDBgrdFournisseurs, &forms::DBGrid::titleClicked,
        &TfmFournisseurs::RxDBgrdFournisseursTitleClick);
    // `activated` is emitted for a choice by the user, not for setCurrentIndex, so each handler
    // can set the other list without starting the other handler.
    on(RxDBCmbCodeFou, &QComboBox::activated, &TfmFournisseurs::RxDBCmbCodeFouChange);
    on(RxDBCmbLibelleFou, &QComboBox::activated, &TfmFournisseurs::RxDBCmbLibelleFouChange);
    // Both buttons are created by commands_.build, so this has to come after it.
    setCancelButton(btnFermer);
    setDefaultButton(btnModifier);

    // Comes last because it fills the lists and updates the commands built above.
    FormCreate();
}

TfmFournisseurs::~TfmFournisseurs() = default;

// Success is assumed first and replaced by mrAbort if the suppliers cannot be read; the lists then
// stay empty. The commands are updated after the reopening because their condition looks at the
// dataset.
void TfmFournisseurs::FormCreate()
{
    setModalResult(forms::mrOk);
    if (!reopenShown(dm_.ibdsFou)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    commands_.updateEnabled();
    RemplitListesFournisseurs();
}

void TfmFournisseurs::FormShow()
{
    RxDBgrdFournisseurs->setFocus();
}

// ibdsFou belongs to the data module, not to this window, and may still carry the select of a
// title click. The transactions and the dataset are ended before ReinitSQLDmMain runs.
void TfmFournisseurs::FormClose()
{
    endFamilies({ &dm_.ibtFou, &dm_.ibTransaction1 }, { &dm_.ibdsFou });
    ReinitSQLDmMain(dm_);
}

// A closed dataset counts as having no rows.
bool TfmFournisseurs::hasRows() const
{
    return dm_.ibdsFou.active() && !dm_.ibdsFou.isEmpty();
}

// The two lists are sorted separately, one by number and one by name, so the same index does not
// mean the same supplier in both. That is why the change handlers look the other value up in the
// database.
void TfmFournisseurs::RemplitListesFournisseurs()
{
    RxDBCmbCodeFou->clear();
    RxDBCmbLibelleFou->clear();
    const std::optional<QStringList> numbers = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_id from fournisseur order by fou_id"),
        QStringLiteral("ibqryfou"));
    // Names are read only if the numbers were, so testing `names` below covers both results.
    const std::optional<QStringList> names = numbers
        ? readTextsShown(dm_.STOCKDatabase,
            QStringLiteral("select fou_libelle from fournisseur order by fou_libelle collate "
                           "PXW_INTL"),
            QStringLiteral("ibqryfou"))
        : std::nullopt;
    if (!names) {
        setModalResult(forms::mrAbort);
        return;
    }
    RxDBCmbCodeFou->addItems(*numbers);
    RxDBCmbLibelleFou->addItems(*names);
    // Qt selects the first item added to an empty list; -1 leaves both without a choice.
    RxDBCmbCodeFou->setCurrentIndex(-1);
    RxDBCmbLibelleFou->setCurrentIndex(-1);
    // Any earlier position is lost here, so a caller that wants to keep a supplier must locate it
    // after this call.
    if (dm_.ibdsFou.active())
        dm_.ibdsFou.first();
}

// Searches the rows in the grid's present order and stops at the first whose field begins with the
// text. The cursor stays where it was when the dataset is closed or no row matches.
void TfmFournisseurs::goToFirst(const QString& field, const QString& text)
{
    db::DataSet& fou = dm_.ibdsFou;
    if (!fou.active())
        return;
    for (int row = 0; row < fou.recordCount(); ++row)
        if (fou.valueAt(row, field).toString().startsWith(text)) {
            fou.moveTo(row);
            return;
        }
}

void TfmFournisseurs::RxDBCmbCodeFouChange(int index)
{
    if (index < 0)
        return;
    const QString number = RxDBCmbCodeFou->itemText(index);
    const std::optional<QStringList> name = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_libelle from fournisseur where fou_id = :fou"),
        QStringLiteral("ibqryfou"), QStringLiteral("fou"), db::Value(number.toLongLong()));
    // No value means the read failed, an empty list that no supplier has this number any more;
    // both leave the grid alone.
    if (!name || name->isEmpty())
        return;
    // A name that is not in the list, for example one changed since it was filled, gives -1 and
    // shows no choice.
    RxDBCmbLibelleFou->setCurrentIndex(RxDBCmbLibelleFou->findText(name->first()));
    goToFirst(QStringLiteral("FOU_LIBELLE"), name->first());
}

void TfmFournisseurs::RxDBCmbLibelleFouChange(int index)
{
    if (index < 0)
        return;
    const QString name = RxDBCmbLibelleFou->itemText(index);
    // Several suppliers may share a name. The sort makes the lowest number win: with 3 and 8 under
    // the same name, 3 is shown.
    const std::optional<QStringList> number = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_id from fournisseur where fou_libelle = :nom order by fou_id"),
        QStringLiteral("ibqryfou"), QStringLiteral("nom"), db::Value(name));
    if (!number || number->isEmpty())
        return;
    RxDBCmbCodeFou->setCurrentIndex(RxDBCmbCodeFou->findText(number->first()));
    goToFirst(QStringLiteral("FOU_ID"), number->first());
}

// Column indexes follow setColumns: 1 is the name, 2 the client code, and any other sorts by
// number. The dataset is closed before its select is replaced, then reopened with the new order.
void TfmFournisseurs::RxDBgrdFournisseursTitleClick(int column)
{
    db::DataSet& fou = dm_.ibdsFou;
    fou.close();
    fou.setSelectSql(column == 1 ? kParNom : column == 2 ? kParClient : kParNumero);
    reopenShown(fou);
}

void TfmFournisseurs::btnAjouterClick()
{
    // The dialog appends the row, saves it and leaves ibdsFou on the new supplier.
    const std::optional<qint64> created = TfmModifierFournisseur::creation(state_, dm_, this);
    // Done even when the dialog returns no supplier. It moves the cursor off the new row, hence
    // the locate below.
    RemplitListesFournisseurs();
    if (!dm_.ibdsFou.active())
        reopenShown(dm_.ibdsFou);
    if (created)
        dm_.ibdsFou.locate(QStringLiteral("FOU_ID"), db::Value(*created));
    globale::gSignetFournisseur.clear();
    // Adding the first supplier makes changing and deleting available.
    commands_.updateEnabled();
}

void TfmFournisseurs::btnModifierClick()
{
    if (!hasRows())
        return;
    // Read before the dialog, since refilling the lists afterwards moves the cursor to the first
    // row.
    const db::Value key = dm_.ibdsFou.value(QStringLiteral("FOU_ID"));
    TfmModifierFournisseur::modification(state_, dm_, this);
    RemplitListesFournisseurs();
    if (!dm_.ibdsFou.active())
        reopenShown(dm_.ibdsFou);
    dm_.ibdsFou.locate(QStringLiteral("FOU_ID"), key);
    globale::gSignetFournisseur.clear();
}

void TfmFournisseurs::btnSupprimerClick()
{
    state_.FModeFournisseur = u'S';
    if (hasRows()
        && forms::confirm(QStringLiteral("Voulez-vous vraiment supprimer ce fournisseur ?\n"))) {
        // Taken from the current row before the save starts, so the check and the deletion work on
        // the same supplier.
        const qint64 fouId = dm_.ibdsFou.value(QStringLiteral("FOU_ID")).toInt64();
        QStringList reasons;
        const forms::SaveOutcome outcome
            = runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
                  reasons = supplierReferences(save, dm_.STOCKDatabase, fouId);
                  // A single reason is enough to keep the supplier; the save then ends without
                  // deleting anything.
                  if (reasons.isEmpty())
                      deleteSupplier(save, dm_.STOCKDatabase, fouId);
              });
        // The reasons are shown once the save is over, so the supplier's row is not kept locked
        // while the user reads them. They are passed over if the save did not succeed.
        if (outcome == forms::SaveOutcome::Saved)
            for (const QString& code : reasons)
                forms::showMessage(TexteMessage(code));
        // Reopened whatever the outcome, so that the grid also shows what other workstations
        // changed.
        reopenShown(dm_.ibdsFou);
    }
    commands_.updateEnabled();
    RemplitListesFournisseurs();
}

void TfmFournisseurs::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmFournisseurs::btnAideClick()
{
    showHelp();
}

} // namespace stock
