/*
 * Prints the purchases planned under the contracts and flags the contracts of a confirmed list.
 * FormCreate fills the editions and the contract combo, checkRequest refuses a one-contract list
 * without a choice, and runEdition keeps the contract ids of the printed report in printed_, which
 * MAJDATE hands to markContractsEdited. Edition index 3, the list of one contract, is treated
 * apart in the combo's visibility, in the check and in the marking.
 */
#include "editions/lists/TfmVoirListeAchatsMarche.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editions/lists/ListWrites.h"
#include "editions/lists/TrbListeAchatsMarche.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

TfmVoirListeAchatsMarche::TfmVoirListeAchatsMarche(
    WorkingState& state, TdmMain& dm, QWidget* parent)
    : EditionViewer(state, dm, QStringLiteral("fmVoirListeAchatsMarche"),
        QStringLiteral("Liste des Achats au Marché"), parent)
{
    setHelpContext(93);
    grpMarcheparticulier = new QGroupBox(QStringLiteral("Critères de sélection"), this);
    grpMarcheparticulier->setObjectName(QStringLiteral("grpMarcheparticulier"));
    auto* row = new QHBoxLayout(grpMarcheparticulier);
    row->addWidget(namedLabel(grpMarcheparticulier, "lblMarche", QStringLiteral("Marché")));
    cbMarche = new QComboBox(grpMarcheparticulier);
    cbMarche->setObjectName(QStringLiteral("cbMarche"));
    row->addWidget(cbMarche, 1);
    options()->addWidget(grpMarcheparticulier);
    grpMarcheparticulier->hide();
    addSortGroup(QStringLiteral("Code marché, libellé fournisseur et libellé article"),
        QStringLiteral("Code marché, libellé fournisseur et ordre de saisie des articles"), rdbTri1,
        rdbTri2);
    // Connected before FormCreate fills the list, so a row selected during the filling also sets
    // the combo's visibility.
    on(lstListeeditions, &QListWidget::currentRowChanged,
        &TfmVoirListeAchatsMarche::lstListeeditionsClick);
    FormCreate();
}

void TfmVoirListeAchatsMarche::FormCreate()
{
    // A failed read of the contracts below is only reported and the result stays mrOk: editions 0
    // to 2 do not need the combo.
    setModalResult(forms::mrOk);
    resetEditionImprimee(state_);
    setEditions(TrbListeAchatsMarche::editions());
    // One line per contract: its key, code, label, type and dates, each followed by a blank.
    try {
        cbMarche->clear();
        db::readEachRow(dm_.STOCKDatabase,
            QStringLiteral("select mar_id, mar_code, mar_libelle, mar_type, mar_debut, mar_fin "
                           "from marche order by mar_id"),
            {}, [&](const db::Query& q) {
                QString line;
                for (int i = 0; i < 6; ++i) {
                    const db::Value v = q.field(i);
                    line += (i >= 4 ? core::formatDate(v.toDate()) : v.toString())
                        + QLatin1Char(' ');
                }
                // The contract's id goes in as item data, which runEdition reads back through
                // currentData.
                cbMarche->addItem(line, q.field(0).toInt());
            });
        // Qt selects the first item added to an empty combo. Clearing that selection makes the
        // user choose, and checkRequest relies on it.
        cbMarche->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        forms::error(QString::fromUtf8(e.what()));
    }
}

void TfmVoirListeAchatsMarche::lstListeeditionsClick()
{
    grpMarcheparticulier->setVisible(edition() == 3);
}

bool TfmVoirListeAchatsMarche::checkRequest()
{
    if (edition() == 3 && cbMarche->currentIndex() < 0) {
        forms::showMessage(TexteMessage(QStringLiteral("MAR_001")));
        return false;
    }
    return true;
}

void TfmVoirListeAchatsMarche::runEdition(report::Device device)
{
    // Emptied first, so that a request that prints nothing does not leave the ids of an earlier
    // list for MAJDATE.
    printed_.clear();
    // Without a selection the contract is passed as 0, which the holder ignores except for edition
    // 3.
    TrbListeAchatsMarche holder(
        state_, dm_, edition(), cbMarche->currentData().toInt(), rdbTri1->isChecked());
    if (holder.modalResult() == forms::mrOk) {
        printEdition(holder.report(), device, state_, this);
        printed_ = holder.contracts();
    }
    holder.annule();
}

void TfmVoirListeAchatsMarche::MAJDATE()
{
    // Any answer other than 0 leaves the contracts unmarked.
    if (TfmVoirListeEntrees2::ask(QStringLiteral("Edition de la liste des achats au marché"),
            QStringLiteral("L'édition de la liste des achats au marché est-elle correcte ?"))
        != 0)
        return;
    // The list of one contract marks it; a list of all contracts marks only those of them
    // that end on the working date, the others being listed again until their end.
    const std::optional<QDate> endingOn
        = edition() == 3 ? std::nullopt : std::optional<QDate>(state_.dateTravail());
    // With a working date of 30 June, a list of all contracts marks those whose MAR_FIN is 30 June
    // and leaves one ending on 31 July; the list of one contract marks it whatever its end.
    runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { markContractsEdited(save, printed_, endingOn); });
}

void TfmVoirListeAchatsMarche::FormClose()
{
    AnnuleTransactions(dm_);
}

} // namespace stock
