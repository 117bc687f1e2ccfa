#include "stockcore/reference/TfmListeLibelles.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Messages.h"
#include "platform/forms/TDBGridSearch.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierLibelle.h"
#include "stockcore/ui/FormParts.h"
#include "stockcore/ui/ReferenceRoutines.h"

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
    grid->setColumns({ forms::GridColumn(table.labelField, table.gridTitle, 250) });
    left->addWidget(grid);
    btnLoupe = namedButton(this, qPrintable(table.searchButtonName), QStringLiteral("Rechercher"));
    left->addWidget(btnLoupe);
    layout->addLayout(left);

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

    auto* right = new QVBoxLayout;
    btnAjouter = namedButton(this, "btnAjouter", QStringLiteral("Ajou&ter"));
    btnModifier = namedButton(this, "btnModifier", QStringLiteral("&Modifier"));
    btnSupprimer = namedButton(this, "btnSupprimer", QStringLiteral("&Supprimer"));
    btnFermer = namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    btnAide = namedButton(this, qPrintable(table.helpButtonName), QStringLiteral("Aide"));
    for (QPushButton* b : { btnAjouter, btnModifier, btnSupprimer, btnFermer, btnAide })
        right->addWidget(b);
    right->addStretch();
    layout->addLayout(right);

    popup = new QMenu(this);
    popup->setObjectName(table.popupName);
    Ajouter = popup->addAction(QStringLiteral("&Ajouter"));
    Ajouter->setObjectName(QStringLiteral("Ajouter"));
    Modifier = popup->addAction(QStringLiteral("&Modifier"));
    Modifier->setObjectName(QStringLiteral("Modifier"));
    Supprimer = popup->addAction(QStringLiteral("&Supprimer"));
    Supprimer->setObjectName(QStringLiteral("Supprimer"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    on(grid, &QWidget::customContextMenuRequested,
        [this](const QPoint& at) { popup->popup(grid->viewport()->mapToGlobal(at)); });

    on(btnAjouter, &QPushButton::clicked, &TfmListeLibelles::btnAjouterClick);
    on(btnModifier, &QPushButton::clicked, &TfmListeLibelles::btnModifierClick);
    on(btnSupprimer, &QPushButton::clicked, &TfmListeLibelles::btnSupprimerClick);
    on(btnFermer, &QPushButton::clicked, &TfmListeLibelles::btnFermerClick);
    on(btnAide, &QPushButton::clicked, &TfmListeLibelles::BtnAideClick);
    on(btnLoupe, &QPushButton::clicked, &TfmListeLibelles::btnLoupeClick);
    on(Ajouter, &QAction::triggered, &TfmListeLibelles::btnAjouterClick);
    on(Modifier, &QAction::triggered, &TfmListeLibelles::btnModifierClick);
    on(Supprimer, &QAction::triggered, &TfmListeLibelles::btnSupprimerClick);
    on(grid, &forms::DBGrid::titleClicked, &TfmListeLibelles::titleClick);
    setCancelButton(btnFermer);

    FormCreate();
}

TfmListeLibelles::~TfmListeLibelles() = default;

void TfmListeLibelles::FormCreate()
{
    setModalResult(forms::mrOk);
    if (!reopenShown(ds_)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    updateButtons();
}

void TfmListeLibelles::FormShow()
{
    grid->setFocus();
}

void TfmListeLibelles::FormClose()
{
    rollbackShown(ds_.transaction());
    ds_.close();
}

void TfmListeLibelles::updateButtons()
{
    const bool rows = ds_.active() && !ds_.isEmpty();
    for (QPushButton* b : { btnModifier, btnSupprimer })
        b->setEnabled(rows);
    for (QAction* a : { Modifier, Supprimer })
        a->setEnabled(rows);
}

void TfmListeLibelles::openDialog(bool creation)
{
    std::unique_ptr<TfmModifierLibelle> dialog = createDialog(creation);
    dialog->move(pos() + QPoint(0, 145));
    forms::showIfReady(*dialog);
    dialog.reset();
    if (!globale::gSignet.empty()) {
        if (ds_.active())
            ds_.gotoBookmark(globale::gSignet);
        globale::gSignet.clear();
    }
}

void TfmListeLibelles::btnAjouterClick()
{
    FCreation = true;
    if (!openIfClosed(ds_))
        return;
    ds_.append();
    openDialog(true);
    updateButtons();
}

void TfmListeLibelles::btnModifierClick()
{
    FCreation = false;
    if (!ds_.active() || ds_.isEmpty())
        return;
    openDialog(false);
}

void TfmListeLibelles::btnSupprimerClick()
{
    if (!ds_.active() || ds_.isEmpty())
        return;
    const db::Value key = ds_.value(table_.keyField);
    try {
        db::Save save(dm_.STOCKDatabase);
        if (!table_.useCheckSql.isEmpty()
            && anyRow(save.transaction(), table_.useCheckSql, QStringLiteral("ID"), key)) {
            save.rollback();
            forms::showMessage(TexteMessage(table_.codeInUse));
            return;
        }
        if (forms::confirm(table_.deleteQuestion)) {
            ds_.deleteRecord();
            ds_.applyUpdates(save);
            save.commit();
        }
    } catch (const std::exception& e) {
        showSaveFailure(e);
    }
    reopenShown(ds_);
    updateButtons();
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
