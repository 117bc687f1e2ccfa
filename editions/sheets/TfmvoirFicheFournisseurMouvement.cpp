/*
 * Shows a supplier's movements of a period as a check list and returns the ticked ids through two
 * references owned by the caller. The constructor builds and connects the widgets, turns the
 * choice on, then reads the rows. countTicked keeps the displayed count in step with the ticks. OK
 * rewrites the ids, while Annuler turns the flag off. Both the flag and the vector must outlive
 * the form.
 */
#include "editions/sheets/TfmvoirFicheFournisseurMouvement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Buttons.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

TfmvoirFicheFournisseurMouvement::TfmvoirFicheFournisseurMouvement(WorkingState& state, TdmMain& dm,
    int supplier, const QString& supplierLabel, const QDate& start, const QDate& end, bool newSheet,
    bool& choosing, std::vector<qint64>& chosen, QWidget* parent)
    : forms::Form(parent)
    , choosing_(choosing)
    , chosen_(chosen)
{
    setObjectName(QStringLiteral("fmvoirFicheFournisseurMouvement"));
    setWindowTitle(QStringLiteral("Sélection des mouvements"));
    setHelpContext(82);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(namedLabel(this, "lblFournisseur",
        QStringLiteral("Fournisseur : %1 %2").arg(supplier).arg(supplierLabel)));
    chklstListemvts = new QListWidget(this);
    chklstListemvts->setObjectName(QStringLiteral("chklstListemvts"));
    layout->addWidget(chklstListemvts);
    auto* row = new QHBoxLayout;
    btnTous = new QPushButton(QStringLiteral("&Tous"), this);
    btnTous->setObjectName(QStringLiteral("btnTous"));
    btnAucun = new QPushButton(QStringLiteral("A&ucun"), this);
    btnAucun->setObjectName(QStringLiteral("btnAucun"));
    row->addWidget(btnTous);
    row->addWidget(btnAucun);
    row->addWidget(namedLabel(this, "lblSelectionnes", QStringLiteral("Sélectionnés : ")));
    lblnbmvt = namedLabel(this, "lblnbmvt", QStringLiteral("0"));
    row->addWidget(lblnbmvt);
    layout->addLayout(row);
    const forms::NamedButtons buttons = forms::buttonRow(
        this, { { "btnOK", QStringLiteral("OK") }, { "btnAnnuler", QStringLiteral("Annuler") } });
    // The buttons come back in the order of the list given above: 0 is OK, 1 is Annuler.
    btnOK = buttons.buttons[0];
    btnAnnuler = buttons.buttons[1];
    layout->addLayout(buttons.layout);
    setDefaultButton(btnOK);
    setCloseQuestion(
        QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer vos modifications ?"));

    // No count is needed here: each item that changes state emits itemChanged, which runs
    // countTicked.
    on(btnTous, &QPushButton::clicked, [this] {
        for (int i = 0; i < chklstListemvts->count(); ++i)
            chklstListemvts->item(i)->setCheckState(Qt::Checked);
    });
    on(btnAucun, &QPushButton::clicked, [this] {
        for (int i = 0; i < chklstListemvts->count(); ++i)
            chklstListemvts->item(i)->setCheckState(Qt::Unchecked);
    });
    on(chklstListemvts, &QListWidget::itemChanged, &TfmvoirFicheFournisseurMouvement::countTicked);
    on(btnOK, &QPushButton::clicked, &TfmvoirFicheFournisseurMouvement::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmvoirFicheFournisseurMouvement::btnAnnulerClick);

    // The choice is on from here; each item: number, date, article, quantity, unit price and
    // amount before taxes, three blanks apart.
    choosing_ = true;
    setModalResult(forms::mrOk);
    const int decimals = core::valueDecimals(state.FNbDecimales);
    // Setting up an item also emits itemChanged, which would recount the whole list for each row.
    // The signals stay blocked until the constructor ends; the label's initial "0" is right
    // because the items start unticked.
    const QSignalBlocker quiet(chklstListemvts);
    const QString gap = QStringLiteral("   ");
    // Both ends of the period are included. A null mvt_edffou equals neither 'N' nor 'O', so such
    // a movement is in neither list. The id in the sort gives movements of the same date a fixed
    // order.
    db::readEachRow(dm.STOCKDatabase,
        QStringLiteral("select m.mvt_id, m.mvt_date, a.art_libelle, m.mvt_quantite, m.mvt_pu, "
                       "m.mvt_quantite * m.mvt_pu as montantht from mouvement m "
                       "inner join article a on (a.art_id = m.art_id) "
                       "where m.fou_id = :fou and m.mvt_date >= :debut and m.mvt_date <= :fin "
                       "and m.mvt_edffou = :edf order by m.mvt_date, m.mvt_id"),
        { { QStringLiteral("fou"), supplier }, { QStringLiteral("debut"), start },
            { QStringLiteral("fin"), end },
            { QStringLiteral("edf"), newSheet ? QStringLiteral("N") : QStringLiteral("O") } },
        [&](const db::Query& q) {
            const QString text = q.field(0).toString() + gap + core::formatDate(q.field(1).toDate())
                + gap + q.field(2).toString() + gap + core::formatFixed(q.field(3).toDouble(), 3)
                + gap + core::formatFixed(q.field(4).toDouble(), decimals) + gap
                + core::formatFixed(q.field(5).toDouble(), decimals);
            auto* item = new QListWidgetItem(text, chklstListemvts);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            // The id is kept as data beside the text, so btnOKClick doesn't have to parse it out
            // of the displayed line.
            item->setData(Qt::UserRole, q.field(0).toInt64());
        });
}

void TfmvoirFicheFournisseurMouvement::countTicked()
{
    // Counts from zero at each change, so it doesn't matter which item changed or whether its
    // state really differs.
    int ticked = 0;
    for (int i = 0; i < chklstListemvts->count(); ++i)
        ticked += chklstListemvts->item(i)->checkState() == Qt::Checked ? 1 : 0;
    lblnbmvt->setText(QString::number(ticked));
}

void TfmvoirFicheFournisseurMouvement::btnOKClick()
{
    // Ids from an earlier choice are dropped first, or they would be added to the new ones. With
    // nothing ticked the vector ends empty while the choice stays on.
    chosen_.clear();
    for (int i = 0; i < chklstListemvts->count(); ++i)
        if (chklstListemvts->item(i)->checkState() == Qt::Checked)
            chosen_.push_back(chklstListemvts->item(i)->data(Qt::UserRole).toLongLong());
    closeCompleted(forms::mrOk, btnOK);
}

void TfmvoirFicheFournisseurMouvement::btnAnnulerClick()
{
    // chosen_ keeps its content here, so the flag, not an empty vector, is what tells the caller
    // that the choice was given up.
    choosing_ = false;
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
