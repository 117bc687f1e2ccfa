#include "stockcore/reference/TfmTaxes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TfmModifierTaxe.h"
#include "stockcore/ui/FormParts.h"
#include "stockcore/ui/ReferenceRoutines.h"

namespace stock
{
namespace
{

db::DataSet& modeDataSet(const WorkingState& state, TdmMain& dm)
{
    return state.FModeTaxe == u'M' ? dm.ibdsTaxeM : dm.ibdstaxe;
}

} // namespace

TfmTaxes::TfmTaxes(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , ds_(modeDataSet(state, dm))
    , source_(modeDataSet(state, dm))
{
    setObjectName(QStringLiteral("fmTaxes"));
    setWindowTitle(percentMode() ? QStringLiteral("Gestion des taxes en pourcentage")
                                 : QStringLiteral("Gestion des taxes en montant"));
    setCloseQuestion({});
    setHelpContext(percentMode() ? 124 : 125);

    auto* layout = new QHBoxLayout(this);
    RxdbgrdTaxes = new forms::DBGrid(this);
    RxdbgrdTaxes->setObjectName(QStringLiteral("RxdbgrdTaxes"));
    RxdbgrdTaxes->setDataSource(&source_);
    const QString prefix = percentMode() ? QStringLiteral("TAX_") : QStringLiteral("TXM_");
    RxdbgrdTaxes->setColumns({ forms::GridColumn(prefix + QStringLiteral("LIBELLE"),
                                   QStringLiteral("LIBELLE TAXE"), 150),
        forms::GridColumn(prefix + QStringLiteral("TAUX"), QStringLiteral("TAUX"), 90) });
    layout->addWidget(RxdbgrdTaxes);

    auto* right = new QVBoxLayout;
    btnAjouter = namedButton(this, "btnAjouter", QStringLiteral("Ajou&ter"));
    btnModifier = namedButton(this, "btnModifier", QStringLiteral("&Modifier"));
    btnSupprimer = namedButton(this, "btnSupprimer", QStringLiteral("&Supprimer"));
    btnFermer = namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    BtnAide = namedButton(this, "BtnAide", QStringLiteral("Aide"));
    for (QPushButton* b : { btnAjouter, btnModifier, btnSupprimer, btnFermer, BtnAide })
        right->addWidget(b);
    right->addStretch();
    layout->addLayout(right);

    mnuTaxes = new QMenu(this);
    mnuTaxes->setObjectName(QStringLiteral("mnuTaxes"));
    Ajouter = mnuTaxes->addAction(QStringLiteral("&Ajouter"));
    Ajouter->setObjectName(QStringLiteral("Ajouter"));
    Modifier = mnuTaxes->addAction(QStringLiteral("&Modifier"));
    Modifier->setObjectName(QStringLiteral("Modifier"));
    Supprimer = mnuTaxes->addAction(QStringLiteral("&Supprimer"));
    Supprimer->setObjectName(QStringLiteral("Supprimer"));
    RxdbgrdTaxes->setContextMenuPolicy(Qt::CustomContextMenu);
    on(RxdbgrdTaxes, &QWidget::customContextMenuRequested,
        [this](const QPoint& at) { mnuTaxes->popup(RxdbgrdTaxes->viewport()->mapToGlobal(at)); });

    on(btnAjouter, &QPushButton::clicked, &TfmTaxes::btnAjouterClick);
    on(btnModifier, &QPushButton::clicked, &TfmTaxes::btnModifierClick);
    on(btnSupprimer, &QPushButton::clicked, &TfmTaxes::btnSupprimerClick);
    on(btnFermer, &QPushButton::clicked, &TfmTaxes::btnFermerClick);
    on(BtnAide, &QPushButton::clicked, &TfmTaxes::BtnAideClick);
    on(Ajouter, &QAction::triggered, &TfmTaxes::btnAjouterClick);
    on(Modifier, &QAction::triggered, &TfmTaxes::btnModifierClick);
    on(Supprimer, &QAction::triggered, &TfmTaxes::btnSupprimerClick);
    setCancelButton(btnFermer);

    FormCreate();
}

TfmTaxes::~TfmTaxes() = default;

bool TfmTaxes::percentMode() const
{
    return state_.FModeTaxe != u'M';
}

void TfmTaxes::FormCreate()
{
    setModalResult(forms::mrOk);
    if (!reopenShown(dm_.ibdsparam) || !reopenShown(ds_)) {
        setModalResult(forms::mrAbort);
        AnnuleTransactions(dm_);
        return;
    }
    ds_.fieldInfo(percentMode() ? QStringLiteral("TAX_TAUX") : QStringLiteral("TXM_TAUX"))
        .displayFormat
        = percentMode() ? QStringLiteral("##0.00") : QStringLiteral("##0.0000");
    showAgain(source_);
    updateButtons();
}

void TfmTaxes::FormShow()
{
    RxdbgrdTaxes->setFocus();
}

void TfmTaxes::FormClose()
{
    rollbackShown(dm_.ibtParam);
    dm_.ibdsparam.close();
    rollbackShown(ds_.transaction());
    ds_.close();
}

void TfmTaxes::updateButtons()
{
    // The percent taxes always hold the permanent tax 1.
    const bool enabled = percentMode() || (ds_.active() && !ds_.isEmpty());
    for (QPushButton* b : { btnModifier, btnSupprimer })
        b->setEnabled(enabled);
    for (QAction* a : { Modifier, Supprimer })
        a->setEnabled(enabled);
}

void TfmTaxes::openDialog(bool creation)
{
    auto dialog = std::make_unique<TfmModifierTaxe>(state_, dm_, creation, this);
    dialog->move(pos() + QPoint(0, 145));
    forms::showIfReady(*dialog);
    dialog.reset();
    if (!globale::gSignet.empty()) {
        if (ds_.active())
            ds_.gotoBookmark(globale::gSignet);
        globale::gSignet.clear();
    }
}

void TfmTaxes::btnAjouterClick()
{
    FCreation = true;
    if (!openIfClosed(ds_))
        return;
    ds_.append();
    openDialog(true);
    updateButtons();
}

void TfmTaxes::btnModifierClick()
{
    if (!ds_.active() || ds_.isEmpty())
        return;
    globale::gSignet = ds_.bookmark();
    FCreation = false;
    openDialog(false);
}

void TfmTaxes::btnSupprimerClick()
{
    if (!ds_.active() || ds_.isEmpty())
        return;
    const QString keyField = percentMode() ? QStringLiteral("TAX_ID") : QStringLiteral("TXM_ID");
    const db::Value key = ds_.value(keyField);
    if (percentMode() && key.toInt64() == 1) {
        forms::showMessage(TexteMessage(QStringLiteral("TAX_005")));
        return;
    }
    try {
        db::Save save(dm_.STOCKDatabase);
        const QString useCheck = percentMode()
            ? QStringLiteral(
                "SELECT FIRST 1 ART_ID FROM ARTICLE WHERE TVA_ID = :ID OR TAX_ID = :ID")
            : QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTICLE WHERE TXM_ID = :ID");
        if (anyRow(save.transaction(), useCheck, QStringLiteral("ID"), key)) {
            save.rollback();
            forms::showMessage(TexteMessage(QStringLiteral("TAX_003")));
            updateButtons();
            return;
        }
        if (forms::confirm(QStringLiteral("Voulez-vous supprimer cette taxe ?"))) {
            ds_.deleteRecord();
            ds_.applyUpdates(save);
            if (percentMode()) {
                // The default VAT of new articles falls back on the permanent tax.
                db::Query q(save.transaction(),
                    QStringLiteral("UPDATE PARAMETRE SET TVA_ID = 1 WHERE TVA_ID = :ID"),
                    QStringLiteral("ibdsparam"));
                q.setParam(QStringLiteral("ID"), key);
                q.execute();
            }
            save.commit();
        }
    } catch (const std::exception& e) {
        showSaveFailure(e);
    }
    reopenShown(ds_);
    reopenShown(dm_.ibdsparam);
    updateButtons();
}

void TfmTaxes::btnFermerClick()
{
    closeCompleted(forms::mrOk, btnFermer);
}

void TfmTaxes::BtnAideClick()
{
    showHelp();
}

} // namespace stock
