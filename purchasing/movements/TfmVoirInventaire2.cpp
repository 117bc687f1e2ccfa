/*
 * Has the stored article values computed again, shows the rows of an inventory edition in a grid,
 * and previews or prints that edition. The constructor builds the widgets and FormCreate() runs
 * the save before it reads a TrbInventaire, because the reading takes ART_TOTAL as stored. If
 * either step fails, modalResult() becomes mrAbort and the grid stays empty. Each print reads the
 * articles again through a new TrbInventaire but does not recompute the values, and a completed
 * inventory by article leads to MAJDATE().
 */
#include "purchasing/movements/TfmVoirInventaire2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "platform/report/Report.h"
#include "purchasing/movements/TrbInventaire.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

TfmVoirInventaire2::TfmVoirInventaire2(
    WorkingState& state, TdmMain& dm, const InventoryChoice& choice, QWidget* parent)
    : forms::Form(parent)
    , FTypeEdition(choice.kind)
    , state_(state)
    , dm_(dm)
    , choice_(choice)
{
    setObjectName(QStringLiteral("fmVoirInventaire2"));
    // close() deletes the window, so it must be created on the heap and no smart pointer may still
    // own it at that moment.
    setAttribute(Qt::WA_DeleteOnClose);
    setCloseQuestion({});
    setWindowTitle(choice.kind == u'C' ? QStringLiteral("Contrôle stock")
            : choice.kind == u'L'      ? QStringLiteral("Inventaire par localisation")
                                       : QStringLiteral("Inventaire par article"));
    setHelpContext(choice.kind == u'C' ? 81 : choice.kind == u'L' ? 80 : 79);
    auto* layout = new QVBoxLayout(this);
    // The control sheet has no entry and exit columns, hence 5 instead of 7. The count, the titles
    // below and the fields in FormCreate() must agree in number and order.
    grdArticles = new QTableWidget(0, choice.kind == u'C' ? 5 : 7, this);
    grdArticles->setObjectName(QStringLiteral("grdArticles"));
    QStringList titles { QStringLiteral("CODE"), QStringLiteral("LIBELLE ARTICLE") };
    if (choice.kind != u'C')
        titles << QStringLiteral("QTES Entrées") << QStringLiteral("QTES Sorties");
    titles << QStringLiteral("Stock réel") << QStringLiteral("Prix HT")
           << QStringLiteral("Montant TTC");
    grdArticles->setHorizontalHeaderLabels(titles);
    grdArticles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdArticles->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdArticles->setMinimumSize(700, 260);
    layout->addWidget(grdArticles);
    auto* total = new QHBoxLayout;
    total->addWidget(
        new QLabel(QStringLiteral("Valeur totale recalculée en fonction de la sélection :"), this));
    lblTotal = namedLabel(this, "lblTotal");
    total->addWidget(lblTotal);
    total->addStretch();
    layout->addLayout(total);
    auto* buttons = new QHBoxLayout;
    btnApercu = forms::namedButton(this, "btnApercu", QStringLiteral("Aperç&u"));
    btnImprimer = forms::namedButton(this, "btnImprimer", QStringLiteral("&Imprimer"));
    btnFermer = forms::namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    buttons->addStretch();
    for (QPushButton* b : { btnApercu, btnImprimer, btnFermer })
        buttons->addWidget(b);
    layout->addLayout(buttons);
    on(btnApercu, &QPushButton::clicked, &TfmVoirInventaire2::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirInventaire2::btnImprimerClick);
    on(btnFermer, &QPushButton::clicked, &TfmVoirInventaire2::btnFermerClick);
    FormCreate();
}

TfmVoirInventaire2::~TfmVoirInventaire2() = default;

void TfmVoirInventaire2::FormCreate()
{
    // Starts as Ok; the two failing steps below replace it with Abort and return before the grid
    // is filled.
    setModalResult(forms::mrOk);
    if (runStockSave({ &dm_.STOCKDatabase },
            [&](db::Save& save) {
                recomputeArticleTotals(save, dm_.STOCKDatabase, state_.FCodeValorisation);
            })
        != forms::SaveOutcome::Saved) {
        setModalResult(forms::mrAbort);
        return;
    }
    // rows below refers to the pipeline inside this local holder, so it is valid only within this
    // method; the grid keeps its own texts.
    TrbInventaire reading(state_, dm_, choice_);
    if (reading.modalResult() != forms::mrOk) {
        setModalResult(forms::mrAbort);
        return;
    }
    // The grid shows what the edition prints.
    const report::Pipeline& rows = *reading.report().pipeline();
    QStringList fields { QStringLiteral("ART_CODE"), QStringLiteral("ART_LIBELLE") };
    if (choice_.kind != u'C')
        fields << QStringLiteral("ART_QTEENTREE") << QStringLiteral("ART_QTESORTIE");
    fields << QStringLiteral("ART_STOCKQTE") << QStringLiteral("PRIX")
           << QStringLiteral("ART_TOTAL");
    // Prices and amounts show one decimal more than the setting, except that 0 stays 0: a setting
    // of 2 gives 3 decimals.
    const int d = state_.FNbDecimales == 0 ? 0 : state_.FNbDecimales + 1;
    grdArticles->setRowCount(rows.recordCount());
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            const db::Value v = rows.valueAt(r, rows.fieldIndex(fields[c]));
            // The first two columns are plain text and the last two are price and amount, whatever
            // the edition: c = 5 and 6 of 7 fields, or 3 and 4 of 5. A null price or amount stays
            // blank, and the columns between take the quantity format.
            const QString text = c < 2 ? v.toString()
                : c + 2 >= fields.size()
                ? (v.isNull() ? QString() : core::formatFixed(v.toDouble(), d))
                : core::formatFloat(state_.FFormatQuantite, v.toDouble());
            auto* item = new QTableWidgetItem(text);
            // Quantities and amounts right-aligned, as in every grid.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdArticles->setItem(r, c, item);
        }
    lblTotal->setText(core::formatFixed(reading.total(), d));
}

void TfmVoirInventaire2::print(bool printer)
{
    // Cleared first, so a return for lack of articles leaves it false.
    state_.FEditionImprimee = false;
    // A new reading, so the print follows the articles as they are now in the database, which may
    // differ from the grid.
    TrbInventaire holder(state_, dm_, choice_);
    if (holder.modalResult() != forms::mrOk)
        return;
    const report::PrintOutcome outcome = printEdition(
        holder.report(), printer ? report::Device::Printer : report::Device::Screen, state_, this);
    // Tests the outcome and not the device, so a preview that reports itself completed asks for
    // the date as well.
    if (choice_.kind == u'A' && outcome.completed)
        MAJDATE();
}

void TfmVoirInventaire2::MAJDATE()
{
    // An answer of 0 confirms the edition; any other leaves the inventory date as it was.
    if (TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DE L'INVENTAIRE"),
            QStringLiteral("L'EDITION DE L'INVENTAIRE EST-ELLE CORRECTE ?"))
        != 0)
        return;
    runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { stampInventoryDate(save, dm_.STOCKDatabase, state_.dateTravail()); });
}

void TfmVoirInventaire2::btnApercuClick()
{
    print(false);
}

void TfmVoirInventaire2::btnImprimerClick()
{
    print(true);
}

void TfmVoirInventaire2::btnFermerClick()
{
    close();
}

} // namespace stock
