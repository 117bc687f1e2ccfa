/*
 * Prints the supplier list, or the suppliers' delivery days, for the suppliers ticked in a
 * checklist. The constructor builds the controls and fills the checklist from the database, and
 * gives mrAbort when that read fails. checkRequest requires at least one tick, and runEdition
 * turns the ticks into the list of names given to the report holder, where an empty list means no
 * restriction.
 */
#include "editions/lists/TfmVoirListeFournisseurs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editions/lists/TrbListeFournisseurs.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

TfmVoirListeFournisseurs::TfmVoirListeFournisseurs(
    WorkingState& state, TdmMain& dm, QWidget* parent)
    : EditionViewer(state, dm, QStringLiteral("fmVoirListeFournisseurs"),
        QStringLiteral("Liste des fournisseurs"), parent)
{
    setHelpContext(90);
    // The final false goes with rdbTri2, by name, being the button chosen at start.
    addSortGroup(QStringLiteral("par Code Fournisseur"), QStringLiteral("par Libellé Fournisseur"),
        rdbTri1, rdbTri2, false);
    auto* group = new QGroupBox(QStringLiteral("Critère de sélection"), this);
    group->setObjectName(QStringLiteral("grpFouSel"));
    auto* layout = new QVBoxLayout(group);
    chklstListeFou = new QListWidget(group);
    chklstListeFou->setObjectName(QStringLiteral("chklstListeFou"));
    layout->addWidget(chklstListeFou);
    auto* row = new QHBoxLayout;
    btnTous = new QPushButton(QStringLiteral("&Tous"), group);
    btnTous->setObjectName(QStringLiteral("btnTous"));
    btnAucun = new QPushButton(QStringLiteral("A&ucun"), group);
    btnAucun->setObjectName(QStringLiteral("btnAucun"));
    row->addWidget(btnTous);
    row->addWidget(btnAucun);
    layout->addLayout(row);
    options()->addWidget(group);
    on(btnTous, &QPushButton::clicked, [this] { tick(true); });
    on(btnAucun, &QPushButton::clicked, [this] { tick(false); });

    // Provisional: the result turns to mrAbort below if the names cannot be read.
    setModalResult(forms::mrOk);
    setEditions({ QStringLiteral("Liste des fournisseurs"),
        QStringLiteral("Liste des jours de livraison des fournisseurs") });
    const auto names = readTextsShown(dm_.STOCKDatabase,
        QStringLiteral("select fou_libelle from fournisseur order by fou_libelle"),
        QStringLiteral("ibqryFou"));
    if (!names) {
        setModalResult(forms::mrAbort);
        return;
    }
    for (const QString& name : *names) {
        auto* item = new QListWidgetItem(name, chklstListeFou);
        // The flag lets the user change the tick; the check state set next is what makes the box
        // appear.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TfmVoirListeFournisseurs::tick(bool all)
{
    for (int i = 0; i < chklstListeFou->count(); ++i)
        chklstListeFou->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
}

bool TfmVoirListeFournisseurs::checkRequest()
{
    // One ticked supplier is enough, so the search stops at the first. An empty checklist ends in
    // the message too, having no row to tick.
    for (int i = 0; i < chklstListeFou->count(); ++i)
        if (chklstListeFou->item(i)->checkState() == Qt::Checked)
            return true;
    forms::showMessage(QStringLiteral("Aucun Fournisseur sélectionné ..."));
    return false;
}

void TfmVoirListeFournisseurs::runEdition(report::Device device)
{
    // Every supplier when all are ticked, else the ticked names in list order.
    QStringList names;
    for (int i = 0; i < chklstListeFou->count(); ++i)
        if (chklstListeFou->item(i)->checkState() == Qt::Checked)
            names << chklstListeFou->item(i)->text();
    // An empty list stands for every supplier. With 40 suppliers, 40 ticks give an empty list and
    // 39 ticks give 39 names. No tick at all would give the same empty list as all of them, which
    // is why checkRequest must refuse that case beforehand.
    if (names.size() == chklstListeFou->count())
        names.clear();
    // Index 1 asks for the delivery days; any other index gives the supplier list.
    TrbListeFournisseurs holder(state_, dm_, edition() == 1, rdbTri1->isChecked(), names);
    if (holder.modalResult() == forms::mrOk)
        printEdition(holder.report(), device, state_, this);
    // Reached whether or not the report was printed, so the holder's reading is ended in both
    // cases.
    holder.annule();
}

void TfmVoirListeFournisseurs::FormClose()
{
    AnnuleTransactions(dm_);
}

} // namespace stock
