/*
 * Drives the preview, printing and PDF export of purchase orders. Each action first turns the
 * window's choices into a selection, and nothing happens when the base window's checks refuse it.
 * Preview and print share one path: a TrbBonCommande reads the orders and builds the report,
 * printEdition outputs it, and a completed run can lead to a save that validates the lines just
 * printed. The export path handles a single order here and hands a list of orders to
 * exportPurchaseOrders, without going through that save.
 */
#include "purchasing/orders/TfmVoirBonsDeCommande.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "purchasing/orders/OrderAmounts.h"
#include "purchasing/orders/OrderWrites.h"
#include "purchasing/orders/PurchaseOrderExport.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PurchaseOrderFiles.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

TfmVoirBonsDeCommande::TfmVoirBonsDeCommande(WorkingState& state, TdmMain& dm, QWidget* parent)
    : OrderEditionWindow(state, dm, QStringLiteral("fmVoirBonsDeCommande"),
        QStringLiteral("Bons de commande"),
        { QStringLiteral("Tous les Bons de Commande"), QStringLiteral("1 seul Bon de Commande") },
        QStringLiteral("Période du "), parent)
{
    setHelpContext(91);
    rdbTous = new QRadioButton(QStringLiteral("Tous"), this);
    rdbTous->setObjectName(QStringLiteral("rdbTous"));
    rdbAttente = new QRadioButton(QStringLiteral("En attente"), this);
    rdbAttente->setObjectName(QStringLiteral("rdbAttente"));
    rdbValides = new QRadioButton(QStringLiteral("Validés"), this);
    rdbValides->setObjectName(QStringLiteral("rdbValides"));
    rdbSoldes = new QRadioButton(QStringLiteral("Soldés"), this);
    rdbSoldes->setObjectName(QStringLiteral("rdbSoldes"));
    options->addWidget(new QLabel(QStringLiteral("Sélection état"), this));
    for (QRadioButton* r : { rdbTous, rdbAttente, rdbValides, rdbSoldes })
        options->addWidget(r);
    btnFichier = forms::namedButton(this, "btnFichier", QStringLiteral("Fic&hier"));
    buttons->addWidget(btnFichier);
    on(btnApercu, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnImprimerClick);
    on(btnFichier, &QPushButton::clicked, &TfmVoirBonsDeCommande::btnFichierClick);
    // Runs last because it checks a radio button and fills in a date, so the widgets must exist by
    // then.
    FormCreate();
}

TfmVoirBonsDeCommande::~TfmVoirBonsDeCommande() = default;

void TfmVoirBonsDeCommande::FormCreate()
{
    state_.FEditionImprimee = false;
    rdbAttente->setChecked(true);
    // A working day that can't be parsed gives a null date here instead of a failure.
    mskDateFin->setDate(core::parseDate(state_.FDateJour).value_or(QDate()));
    // Called from this class's constructor and not from the base's, so a virtual call made inside
    // it, such as pickerState(), already reaches the override of this class.
    prepare();
}

// Gives the one-letter state that the order and line tables hold, or an empty string for "Tous".
// selectionClause() adds no state condition for an empty string, so empty means every state and
// not "no state".
QString TfmVoirBonsDeCommande::etat() const
{
    if (rdbAttente->isChecked())
        return QStringLiteral("A");
    if (rdbValides->isChecked())
        return QStringLiteral("V");
    return rdbSoldes->isChecked() ? QStringLiteral("S") : QString();
}

// Adds the state to what the base checks() returns. An empty result means the choices were
// refused, and callers must stop there.
std::optional<PurchaseOrderSelection> TfmVoirBonsDeCommande::selection()
{
    std::optional<PurchaseOrderSelection> s = checks();
    if (s)
        s->etat = etat();
    return s;
}

void TfmVoirBonsDeCommande::print(report::Device device)
{
    state_.FEditionImprimee = false;
    const std::optional<PurchaseOrderSelection> selection = this->selection();
    if (!selection)
        return;
    // The holder owns both the report and the list of printed lines, so it has to stay alive until
    // MAJDATE has run.
    TrbBonCommande holder(state_, dm_, *selection);
    if (holder.modalResult() == forms::mrOk) {
        holder.report().showPrintDialog = true;
        const report::PrintOutcome outcome = printEdition(holder.report(), device, state_, this);
        // With "V" or "S" chosen, the query returns no pending line, so there is nothing to
        // validate and the question isn't asked. With no state chosen, pending lines may be mixed
        // with others, and the whole list goes on to validatePrintedOrders.
        if (outcome.completed
            && (selection->etat.isEmpty() || selection->etat == QLatin1String("A")))
            MAJDATE(holder.printedLines());
    }
    fillSuppliers();
}

// Asks whether the printout is right and goes on only when the answer is 0. The lines come from
// the read that fed the report and are not queried again, so a line added to an order in the
// meantime is not in the list.
void TfmVoirBonsDeCommande::MAJDATE(const std::vector<PrintedLine>& lines)
{
    if (TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DES BONS DE COMMANDE"),
            QStringLiteral("L'EDITION DES BONS DE COMMANDE EST-ELLE CORRECTE ?"))
        != 0)
        return;
    runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { validatePrintedOrders(save, dm_.STOCKDatabase, lines); });
}

void TfmVoirBonsDeCommande::btnApercuClick()
{
    print(report::Device::Screen);
}

void TfmVoirBonsDeCommande::btnImprimerClick()
{
    print(report::Device::Printer);
}

void TfmVoirBonsDeCommande::btnFichierClick()
{
    const std::optional<PurchaseOrderSelection> selection = this->selection();
    if (!selection)
        return;
    // A missing folder is not reported at once: each branch below tests it and shows its own
    // message, naming the order when there is just one.
    const std::optional<QString> folder = dossierFichiersPdf(globale::gFicAide);
    if (oneOrder()) {
        const QString refused = QStringLiteral("L'EXPORTATION DE LA COMMANDE N°")
            + QString::number(selection->cdeId) + QStringLiteral(" N'A PAS ABOUTI.");
        // Built before the file name is worked out, so a failed read or an empty order ends the
        // export before any message about the file.
        TrbBonCommande holder(state_, dm_, *selection);
        if (holder.modalResult() != forms::mrOk)
            return;
        const std::optional<QString> file = folder
            ? fichierBonCommande(*folder, globale::gUAJ, globale::gCodeDomaine, selection->cdeId)
            : std::nullopt;
        if (!file) {
            forms::showMessage(refused);
            return;
        }
        forms::showMessage(
            QStringLiteral(
                "EXPORTATION de l'édition des BONS DE COMMANDE dans un fichier PDF sous ")
            + *file);
        if (!holder.report().exportPdf(*file))
            forms::showMessage(refused);
        fillSuppliers();
        return;
    }
    // Uses the same clause as the report, so an order is listed only if at least one of its lines
    // matches the selection.
    const std::vector<qint64> numbers = TrbBonCommande::orderNumbers(dm_.STOCKDatabase, *selection);
    if (numbers.empty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        return;
    }
    const QString refused = QStringLiteral("L' EXPORTATION DES COMMANDES N'A PAS ABOUTI.");
    if (!folder) {
        forms::showMessage(refused);
        return;
    }
    const auto progress = forms::progressWindow(
        this, windowTitle(), int(numbers.size()), true, QStringLiteral("dlgProgression"));
    forms::showStep(progress.get(), QStringLiteral("Exportation des bons de commande"));
    // The callback gets a position that counts from 0: for n = 0 of 12 it shows "Bon de commande 1
    // sur 12" with the bar still at 0. Returning false tells the export that the user cancelled.
    const ExportOutcome outcome = exportPurchaseOrders(state_, dm_, numbers, selection->etat,
        *folder, globale::gUAJ, globale::gCodeDomaine, [&](int n, int count) {
            forms::showStep(progress.get(),
                QStringLiteral("Bon de commande %1 sur %2").arg(n + 1).arg(count), n);
            return !forms::cancelled(progress.get());
        });
    // Closed before the result is shown, so the message doesn't appear over a progress window that
    // has finished.
    progress->close();
    // A failure takes precedence over a cancellation, and a cancellation alone ends without a
    // message.
    if (outcome.failed)
        forms::showMessage(refused);
    else if (!outcome.cancelled)
        forms::showMessage(
            QStringLiteral("EXPORTATION de l'édition des BONS DE COMMANDE dans des fichiers PDF "
                           "sous ")
            + *folder + QStringLiteral(" et dont le nom des fichiers commence par \"")
            + globale::gUAJ + QStringLiteral("_") + globale::gCodeDomaine
            + QStringLiteral("_bc\" suivi du n° de la commande."));
    fillSuppliers();
}

} // namespace stock
