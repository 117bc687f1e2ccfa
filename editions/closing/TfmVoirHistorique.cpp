/*
 * Shows the archived movements named by a selection in a read-only grid and lets the user sort,
 * preview, print or purge them. The constructor builds the widgets, then calls FormCreate, which
 * does the first load. Each load reads the history again in a short read, keeps the values in
 * rows_ and has fill() turn them into text. The printed list is built from rows_, so it follows
 * the order on screen, while the purge works from selection_ in a save of its own. Grid columns,
 * headings and historyColumns() share one numbering.
 */
#include "editions/closing/TfmVoirHistorique.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editions/closing/TrbHistorique.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{
namespace
{

const QString kReadFailed = QStringLiteral("Problème de lecture de la table HISTORIQUE");
const QString kNoRow
    = QStringLiteral("Aucun mouvement archivé ne correspond aux critères sélectionnés");

// One heading for each entry of historyColumns(), in the same order: fill() writes field c into
// grid column c, so a field added or moved there must be added or moved here too. Onilait has to
// stay last because FormCreate hides it by position.
const QStringList kHeadings { QStringLiteral("N° Mvt"), QStringLiteral("Date"),
    QStringLiteral("Type"), QStringLiteral("Code article"), QStringLiteral("Libellé article"),
    QStringLiteral("Unité"), QStringLiteral("Prix HT"), QStringLiteral("Quantité"),
    QStringLiteral("Fournisseur"), QStringLiteral("Code marché"), QStringLiteral("Libellé marché"),
    QStringLiteral("Type corr."), QStringLiteral("Origine"), QStringLiteral("Type sortie"),
    QStringLiteral("Nature de sortie"), QStringLiteral("RRR"), QStringLiteral("Esc."),
    QStringLiteral("Onilait") };

} // namespace

TfmVoirHistorique::TfmVoirHistorique(
    WorkingState& state, TdmMain& dm, HistorySelection selection, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , selection_(std::move(selection))
{
    setObjectName(QStringLiteral("fmVoirHistorique"));
    setWindowTitle(QStringLiteral("Historique des mouvements"));
    setHelpContext(142);
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    tsDBgrdListeMouvements = new QTableWidget(0, int(kHeadings.size()), this);
    tsDBgrdListeMouvements->setObjectName(QStringLiteral("tsDBgrdListeMouvements"));
    tsDBgrdListeMouvements->setHorizontalHeaderLabels(kHeadings);
    tsDBgrdListeMouvements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tsDBgrdListeMouvements->setSelectionBehavior(QAbstractItemView::SelectRows);
    tsDBgrdListeMouvements->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(tsDBgrdListeMouvements);
    // The buttons are taken back below by position, so the order of this list and the indexes 0 to
    // 4 must change together.
    const forms::NamedButtons row = forms::buttonRow(this,
        { { "btnApercu", QStringLiteral("Aperç&u") },
            { "btnImprimer", QStringLiteral("&Imprimer") },
            { "btnPurge", QStringLiteral("&Purge des mouvements archivés") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "btnAide", QStringLiteral("&Aide") } });
    btnApercu = row.buttons[0];
    btnImprimer = row.buttons[1];
    btnPurge = row.buttons[2];
    btnFermer = row.buttons[3];
    btnAide = row.buttons[4];
    forms::keepTextClear(btnPurge);
    layout->addLayout(row.layout);
    setCancelButton(btnFermer);

    on(tsDBgrdListeMouvements->horizontalHeader(), &QHeaderView::sectionClicked,
        &TfmVoirHistorique::tsDBgrdListeMouvementsHeadingClick);
    on(btnApercu, &QPushButton::clicked, &TfmVoirHistorique::btnApercuClick);
    on(btnImprimer, &QPushButton::clicked, &TfmVoirHistorique::btnImprimerClick);
    on(btnPurge, &QPushButton::clicked, &TfmVoirHistorique::btnPurgeClick);
    on(btnFermer, &QPushButton::clicked, &TfmVoirHistorique::btnFermerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    // Comes last because it fills and sizes the grid and hides a column, which needs the widgets
    // built above.
    FormCreate();
}

void TfmVoirHistorique::FormCreate()
{
    // The first load passes no sort field. A failed read or an empty result has already been
    // reported by load() and leaves mrAbort as the form's result instead of mrOk.
    setModalResult(load(QString()) ? forms::mrOk : forms::mrAbort);
    // With 18 headings this is column 17, Onilait, shown in the food domain only.
    tsDBgrdListeMouvements->setColumnHidden(
        int(kHeadings.size()) - 1, globale::gCodeDomaine != globale::CodeDomaineAlimentaire);
    // Opens showing the whole list as far as the screen allows; a sort keeps the size.
    forms::openToShowAll(this, tsDBgrdListeMouvements);
}

// Reads the selection again, sorted by `orderField`, and refills the grid; false when the read
// failed or found nothing, after telling the user which.
bool TfmVoirHistorique::load(const QString& orderField)
{
    try {
        // rows_ is assigned only once the read has returned, so a database error leaves the
        // previous rows and the grid as they were.
        rows_ = db::inShortRead(dm_.STOCKDatabase,
            [&](db::Transaction& read) { return readHistory(read, selection_, orderField); });
    } catch (const db::Error&) {
        forms::information(kReadFailed);
        return false;
    }
    if (rows_.empty()) {
        forms::showMessage(kNoRow);
        return false;
    }
    fill();
    return true;
}

void TfmVoirHistorique::fill()
{
    const QStringList& fields = historyColumns();
    tsDBgrdListeMouvements->setRowCount(int(rows_.size()));
    for (int r = 0; r < int(rows_.size()); ++r)
        for (int c = 0; c < fields.size(); ++c) {
            // Values are found by position: each row holds them in the order of historyColumns().
            // A null gives a blank cell, and quantities and unit prices follow the formats of the
            // working state.
            const db::Value& v = rows_[size_t(r)][size_t(c)];
            QString text;
            if (v.isNull())
                text.clear();
            else if (fields[c] == QLatin1String("HIS_DATE"))
                text = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (fields[c] == QLatin1String("HIS_QUANTITE"))
                text = core::formatFloat(state_.FFormatQuantite, v.toDouble());
            else if (fields[c] == QLatin1String("HIS_PU"))
                text = core::formatFloat(state_.FFormatPU, v.toDouble());
            else if (fields[c] == QLatin1String("HIS_RRR")
                || fields[c] == QLatin1String("HIS_ESCOMPTE"))
                text = core::formatFixed(v.toDouble(), 2);
            else
                text = v.toString();
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // after a sort leaks nothing.
            tsDBgrdListeMouvements->setItem(r, c, new QTableWidgetItem(text));
        }
    tsDBgrdListeMouvements->resizeColumnsToContents();
}

void TfmVoirHistorique::tsDBgrdListeMouvementsHeadingClick(int column)
{
    // The clicked column is also the index of the field to sort by, for example column 1 sorts by
    // the field under "Date".
    if (column >= 0 && column < historyColumns().size())
        load(historyColumns()[column]);
}

void TfmVoirHistorique::print(bool preview)
{
    const QString shortDate = QStringLiteral("dd/MM/yy");
    // The holder owns the report and its rows, so it has to live until printEdition returns. The
    // period is passed as text with a two-digit year: 5 March 2024 prints as 05/03/24.
    TrbHistorique holder(state_,
        { selection_, selection_.start.toString(shortDate), selection_.end.toString(shortDate) },
        rows_);
    // Printing marks nothing and asks nothing.
    printEdition(
        holder.report(), preview ? report::Device::Screen : report::Device::Printer, state_, this);
}

void TfmVoirHistorique::btnApercuClick()
{
    print(true);
}

void TfmVoirHistorique::btnImprimerClick()
{
    print(false);
}

void TfmVoirHistorique::btnPurgeClick()
{
    if (forms::ask(QStringLiteral("Vous allez supprimer les mouvements archivés sélectionnés.\r\n"
                                  "Etes vous sûr ?"),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::No)
        return;
    // The selection is handed over, not the rows on screen, and the deletion runs inside one save.
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase }, [&](db::Save& save) { purgeHistory(save, selection_); },
        QStringLiteral("Problème de mise à jour de la table HISTORIQUE"));
    // The form closes only when the save went through; after any other outcome it stays open with
    // its list.
    if (outcome == forms::SaveOutcome::Saved)
        closeCompleted(forms::mrOk, btnPurge);
}

void TfmVoirHistorique::btnFermerClick()
{
    closeCancelled(forms::mrCancel, btnFermer);
}

} // namespace stock
