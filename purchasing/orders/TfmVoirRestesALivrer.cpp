/*
 * Previews or prints the report of what is still to be delivered. Both buttons go through print(),
 * which takes the selection from the base window's checks(), builds a TrbRestesALivrer with the
 * chosen sort order and sends its report to the device.
 */
#include "purchasing/orders/TfmVoirRestesALivrer.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "purchasing/orders/TrbRestesALivrer.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{

TfmVoirRestesALivrer::TfmVoirRestesALivrer(WorkingState& state, TdmMain& dm, QWidget* parent)
    : OrderEditionWindow(state, dm, QStringLiteral("fmVoirRestesALivrer"),
        QStringLiteral("Restes à livrer"),
        { QStringLiteral("Pour Tous les Bons de Commande"),
            QStringLiteral("Pour 1 seul Bon de Commande") },
        QStringLiteral("Période de la commande"), parent)
{
    setHelpContext(92);
    grpTri = new QGroupBox(QStringLiteral("Tri par"), this);
    grpTri->setObjectName(QStringLiteral("grpTri"));
    auto* tri = new QHBoxLayout(grpTri);
    rdbFournisseur = new QRadioButton(QStringLiteral("Fournisseur"), grpTri);
    rdbFournisseur->setObjectName(QStringLiteral("rdbFournisseur"));
    rdbDate = new QRadioButton(QStringLiteral("Date de commande"), grpTri);
    rdbDate->setObjectName(QStringLiteral("rdbDate"));
    tri->addWidget(rdbFournisseur);
    tri->addWidget(rdbDate);
    options->addWidget(grpTri);
    on(btnApercu, &QPushButton::clicked, &TfmVoirRestesALivrer::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirRestesALivrer::btnImprimerClick);
    // A sort order matters only when several orders are listed, so the group is hidden for a
    // single one. Its choice is kept and still passed to the report.
    on(lstListeeditions, &QListWidget::currentRowChanged,
        [this](int) { grpTri->setVisible(!oneOrder()); });
    // Qt gives index -1 when nothing is selected; it is turned into 0 and not used to look up an
    // item.
    on(RxDBCmbCodeFou, &QComboBox::currentIndexChanged, [this](int i) {
        FFournisseurFiltre = i < 0 ? 0 : RxDBCmbCodeFou->itemData(i).toLongLong();
    });
    // Runs after the signals are connected, so changes that prepare() makes to the list or the
    // supplier box can reach the handlers above.
    FormCreate();
}

TfmVoirRestesALivrer::~TfmVoirRestesALivrer() = default;

void TfmVoirRestesALivrer::FormCreate()
{
    state_.FEditionImprimee = false;
    rdbDate->setChecked(true);
    prepare();
}

void TfmVoirRestesALivrer::print(report::Device device)
{
    const std::optional<PurchaseOrderSelection> selection = checks();
    if (!selection)
        return;
    {
        // The inner block destroys the holder and its report before the supplier list is filled
        // again.
        TrbRestesALivrer holder(state_, dm_, *selection, rdbFournisseur->isChecked());
        if (holder.modalResult() == forms::mrOk)
            printEdition(holder.report(), device, state_, this);
    }
    fillSuppliers();
}

void TfmVoirRestesALivrer::btnApercuClick()
{
    print(report::Device::Screen);
}

void TfmVoirRestesALivrer::btnImprimerClick()
{
    print(report::Device::Printer);
}

} // namespace stock
