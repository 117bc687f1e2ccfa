/*
 * Runs a list form for any small reference table from its LabelTable, which supplies the dataset,
 * texts, optional controls and delete rules. The constructor builds the controls and then calls
 * FormCreate, which opens the data and reports through the modal result whether the form can be
 * shown. Adding and modifying go through a dialog supplied by the derived class and working on the
 * same dataset, after which the list returns to the saved row. Deleting is done here, in a stock
 * save, and the datasets are then read again.
 */
#include "stockcore/reference/TfmListeLibelles.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Messages.h"
#include "platform/forms/TDBGridSearch.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierLibelle.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
TfmListeLibelles::TfmListeLibelles(
    const LabelTable& table, WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , table_(table)
    , ds_(table.dataSet(dm))
    , source_(table.dataSet(dm))
{
    setObjectName(table.listName);
    setWindowTitle(table.listCaption);
    setCloseQuestion({});
    setHelpContext(table.helpContext);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    grid = new forms::DBGrid(this);
    grid->setObjectName(table.gridName);
    grid->setDataSource(&source_);
    std::vector<forms::GridColumn> columns { forms::GridColumn(
        table.labelField, table.gridTitle, table.labelWidth) };
    if (!table.rateField.isEmpty())
        columns.emplace_back(table.rateField, table.rateTitle, table.rateWidth);
    grid->setColumns(columns);
    left->addWidget(grid);
    layout->addLayout(left);
    // Without a search button the search objects are not created, and btnLoupeClick relies on
    // gridSearch to tell.
    if (!table.searchButtonName.isEmpty()) {
        btnLoupe = forms::namedButton(
            this, qPrintable(table.searchButtonName), QStringLiteral("Rechercher"));
        left->addWidget(btnLoupe);
        // The coloured panel that lies under the grid while the search pop-up is open.
        pnlLoupe = new QFrame(this);
        pnlLoupe->setObjectName(QStringLiteral("pnlLoupe"));
        pnlLoupe->setAutoFillBackground(true);
        pnlLoupe->setStyleSheet(QStringLiteral("background-color: #ffffc0"));
        pnlLoupe->hide();
        gridSearch = new forms::TDBGridSearch(this);
        gridSearch->setObjectName(table.searchName);
        gridSearch->setCaseInsensitive(true);
        gridSearch->setDataField(table.labelField);
        gridSearch->setHotKey(1);
        gridSearch->setDBGrid(grid);
        on(btnLoupe, &QPushButton::clicked, &TfmListeLibelles::btnLoupeClick);
    }

    // Decides whether Modify and Delete are enabled; it is evaluated again at each updateEnabled,
    // so that call is needed after the row count may have changed.
    const auto rows = [this] { return table_.keepsARow || (ds_.active() && !ds_.isEmpty()); };
    auto* right = commands_.build(this, { { &popup, qPrintable(table.popupName), grid } },
        {
            { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") },
                &TfmListeLibelles::btnAjouterClick },
            { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                { &Modifier, "Modifier", QStringLiteral("&Modifier") },
                &TfmListeLibelles::btnModifierClick, rows },
            { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") },
                &TfmListeLibelles::btnSupprimerClick, rows },
            { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                &TfmListeLibelles::btnFermerClick },
            { { &btnAide, qPrintable(table.helpButtonName), QStringLiteral("Aide") }, {},
                &TfmListeLibelles::BtnAideClick },
        });
    layout->addLayout(right);

    on(grid, &forms::DBGrid::titleClicked, &TfmListeLibelles::titleClick);
    setCancelButton(btnFermer);

    // Has to come last: it uses the source and the commands set up above.
    FormCreate();
}

TfmListeLibelles::~TfmListeLibelles() = default;

// Starts from mrOk and turns to mrAbort if a dataset cannot be opened, in which case the
// transactions are cancelled. PARAMETRE is tried first, and only for tables that read it.
void TfmListeLibelles::FormCreate()
{
    setModalResult(forms::mrOk);
    if ((table_.readsParameters && !reopenShown(dm_.ibdsparam)) || !reopenShown(ds_)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    if (!table_.rateFormat.isEmpty()) {
        ds_.fieldInfo(table_.rateField).displayFormat = table_.rateFormat;
        showAgain(source_);
    }
    commands_.updateEnabled();
}

void TfmListeLibelles::FormShow()
{
    grid->setFocus();
}

void TfmListeLibelles::FormClose()
{
    if (table_.readsParameters)
        endFamilies({ &dm_.ibtParam }, { &dm_.ibdsparam });
    endFamilies({ &ds_.transaction() }, { &ds_ });
}

void TfmListeLibelles::openDialog(bool creation)
{
    std::unique_ptr<forms::Form> dialog = createDialog(creation);
    dialog->move(pos() + QPoint(0, 145));
    forms::showIfReady(*dialog);
    // Destroys the dialog before the list is repositioned, so that it is gone when the dataset
    // moves.
    dialog.reset();
    returnToSaved(ds_, globale::gSignet);
}

void TfmListeLibelles::btnAjouterClick()
{
    FCreation = true;
    if (!openIfClosed(ds_))
        return;
    // The new row is appended before the dialog opens, so the dialog finds it as the current row.
    ds_.append();
    openDialog(true);
    commands_.updateEnabled();
}

void TfmListeLibelles::btnModifierClick()
{
    FCreation = false;
    // Still needed although the button follows the rows: with keepsARow it is enabled even when
    // the dataset is empty.
    if (!ds_.active() || ds_.isEmpty())
        return;
    openDialog(false);
}

// Runs in the transaction it is given, so the check made during a delete belongs to the same save
// as the delete. A table without a use check is never in use.
bool TfmListeLibelles::inUse(db::Transaction& transaction, const db::Value& key) const
{
    return !table_.useCheckSql.isEmpty()
        && anyRow(transaction, table_.useCheckSql, QStringLiteral("ID"), key);
}

void TfmListeLibelles::btnSupprimerClick()
{
    if (!ds_.active() || ds_.isEmpty())
        return;
    // Copied now because afterDelete needs the key when the row is already gone.
    const db::Value key = ds_.value(table_.keyField);
    if (!table_.permanentKey.isNull() && key.toInt64() == table_.permanentKey.toInt64()) {
        forms::showMessage(TexteMessage(table_.codePermanent));
        return;
    }
    // A row in use is refused before anything is asked; the delete checks it again, so that
    // no article can take it up between the question and the delete.
    bool used = false;
    // If this check itself fails, the outcome is not Saved: no question is asked and the code goes
    // straight to reading the rows again.
    const forms::SaveOutcome checked = runStockSave(
        { &dm_.STOCKDatabase }, [&](db::Save& save) { used = inUse(save.transaction(), key); });
    if (checked == forms::SaveOutcome::Saved && used) {
        forms::showMessage(TexteMessage(table_.codeInUse));
        commands_.updateEnabled();
        return;
    }
    if (checked == forms::SaveOutcome::Saved && forms::confirm(table_.deleteQuestion)) {
        runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
            // Throwing here leaves the save before deleteRecord, so the row is not touched.
            if (inUse(save.transaction(), key))
                throw forms::SaveRefused(TexteMessage(table_.codeInUse));
            ds_.deleteRecord();
            // The row's delete goes to the database first and afterDelete follows in the same
            // save, so that both are kept or neither is.
            ds_.applyUpdates(save);
            if (table_.afterDelete)
                table_.afterDelete(save, key);
        });
    }
    // Also reached after a No or a failed save, so the list shows what the database holds and not
    // a delete that was not kept.
    reopenShown(ds_);
    if (table_.readsParameters)
        reopenShown(dm_.ibdsparam);
    commands_.updateEnabled();
}

void TfmListeLibelles::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmListeLibelles::BtnAideClick()
{
    showHelp();
}

void TfmListeLibelles::btnLoupeClick()
{
    if (!gridSearch)
        return;
    // Overlaps the bottom of the grid by 5 pixels: for a grid at y 10 with height 200, the panel
    // starts at 205 and ends at 239.
    pnlLoupe->setGeometry(grid->x(), grid->y() + grid->height() - 5, grid->width(), 34);
    pnlLoupe->show();
    pnlLoupe->raise();
    gridSearch->Execute();
    pnlLoupe->hide();
}

void TfmListeLibelles::titleClick()
{
    if (table_.titleClickReloads)
        reopenShown(ds_);
}

} // namespace stock
