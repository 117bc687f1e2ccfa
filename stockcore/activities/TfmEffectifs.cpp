/*
 * Edits the midday and evening counts of the flat-rate categories in a grid and stores them for
 * the activity held in the working state. One query feeds two datasets: the grid changes
 * `ibdsEffGrille`, while `ibdseffmodif` is left as opened and serves as the picture of the counts
 * before editing. OK stores the rows in one save, then matches the two datasets by category to see
 * whether a count moved. Both transactions stay open until `finit`, so that comparison has to come
 * before it.
 */
#include "stockcore/activities/TfmEffectifs.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "stockcore/activities/HeadcountWrites.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Every flat-rate category with its theoretical counts for the activity :act (empty when it
// has no theoretical row).
const QString kEffectifsForfait = QStringLiteral(
    "select c.cat_libelle, e.eff_nbtmidi, e.eff_nbtsoir, c.cat_code from categorie c\n"
    "left outer join effectif e\n"
    "on (c.cat_code = e.cat_code and e.eff_type = 'T' and e.act_id = :act)\n"
    "where c.cat_regime = 'F'");
} // namespace

// Each dataset is built on its transaction, and the data source on the grid's dataset, so the
// header must keep declaring them in that order: members are initialised in declaration order,
// whatever the order of this list.
TfmEffectifs::TfmEffectifs(WorkingState& state, TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , ibtEffGrille(
          dm.STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtEffGrille"))
    , ibdsEffGrille(ibtEffGrille, QStringLiteral("ibdsEffGrille"))
    , ibteffmodif(
          dm.STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibteffmodif"))
    , ibdseffmodif(ibteffmodif, QStringLiteral("ibdseffmodif"))
    , state_(state)
    , dm_(dm)
    , dsEffGrille_(ibdsEffGrille, QStringLiteral("dsEffGrille"))
{
    setObjectName(QStringLiteral("fmEffectifs"));
    setWindowTitle(
        QStringLiteral("Saisie des effectifs théoriques pour les catégories au forfait (Budget)"));
    setHelpContext(123);

    auto* layout = new QVBoxLayout(this);
    tsdbgrdLibres = new forms::EditGrid(this);
    tsdbgrdLibres->setObjectName(QStringLiteral("tsdbgrdLibres"));
    forms::GridColumn code(QStringLiteral("CAT_CODE"), QStringLiteral("CODE"), 50);
    code.readOnly = true;
    code.alignment = Qt::AlignRight | Qt::AlignVCenter;
    forms::GridColumn libelle(QStringLiteral("CAT_LIBELLE"), QStringLiteral("CATEGORIE"), 150);
    libelle.readOnly = true;
    // Both count columns take digits only, five at most: typing 12a0 leaves 120, and 99999 is the
    // largest entry.
    auto count = [](const char* field, const char* title) {
        forms::GridColumn c(QString::fromLatin1(field), QString::fromLatin1(title), 110);
        c.alignment = Qt::AlignCenter;
        c.bold = true;
        c.color = Qt::blue;
        c.maxLength = 5;
        c.keyRule = forms::digitKeys();
        return c;
    };
    tsdbgrdLibres->setDataSource(&dsEffGrille_,
        { code, libelle, count("EFF_NBTMIDI", "EFFECTIFS MIDI"),
            count("EFF_NBTSOIR", "EFFECTIFS SOIR") });
    forms::showAllColumns(tsdbgrdLibres);
    layout->addWidget(tsdbgrdLibres);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmEffectifs::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmEffectifs::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmEffectifs::btnAideClick);

    FormCreate();
}

void TfmEffectifs::FormCreate()
{
    // mrOk here means ready to be shown; mrAbort, set below, makes `forms::showIfReady` return
    // without opening the dialog.
    setModalResult(forms::mrOk);
    for (db::DataSet* ds : { &ibdseffmodif, &ibdsEffGrille }) {
        ds->setSelectSql(kEffectifsForfait);
        ds->setParam(QStringLiteral("act"), state_.FActivite);
        if (!OuvreTable(*ds, true)) {
            // One dataset may already be open when the other fails, so both transactions are
            // ended.
            finit();
            setModalResult(forms::mrAbort);
            return;
        }
    }
    // The left join keeps a category that has no theoretical row, so an empty result means that no
    // category is at the flat rate, not that counts are missing.
    if (ibdsEffGrille.isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("CAT_003")));
        finit();
        setModalResult(forms::mrAbort);
    }
}

void TfmEffectifs::FormShow()
{
    tsdbgrdLibres->setFocus();
}

// Shared by the ways out: a failed opening, OK, cancel and `abandon`. The rows must not be needed
// any more when it is called.
void TfmEffectifs::finit()
{
    endFamilies({ &ibtEffGrille, &ibteffmodif });
}

void TfmEffectifs::btnOKClick()
{
    // The cell being typed, then the row being edited, must reach the dataset first, because the
    // save reads the rows with `valueAt`.
    tsdbgrdLibres->endEdit();
    if (ibdsEffGrille.state() != db::DataSetState::Browse)
        ibdsEffGrille.post();

    const db::Value act = state_.FActivite;
    const QDate travail = state_.dateTravail();
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            // Rows are passed on whether they changed or not; one that fails undoes those stored
            // before it.
            for (int r = 0; r < ibdsEffGrille.recordCount(); ++r)
                storeHeadcount(save, dm_.STOCKDatabase, act,
                    ibdsEffGrille.valueAt(r, QStringLiteral("CAT_CODE")),
                    ibdsEffGrille.valueAt(r, QStringLiteral("EFF_NBTMIDI")),
                    ibdsEffGrille.valueAt(r, QStringLiteral("EFF_NBTSOIR")), travail);
        },
        TexteMessage(QStringLiteral("G_003")));

    if (outcome == forms::SaveOutcome::Saved) {
        // Counts before editing, by category code. `compte` is applied on both sides, so an empty
        // count left empty compares equal.
        QHash<qint64, std::pair<qint64, qint64>> avant;
        for (int r = 0; r < ibdseffmodif.recordCount(); ++r)
            avant.insert(ibdseffmodif.valueAt(r, QStringLiteral("CAT_CODE")).toInt64(),
                { compte(ibdseffmodif.valueAt(r, QStringLiteral("EFF_NBTMIDI"))),
                    compte(ibdseffmodif.valueAt(r, QStringLiteral("EFF_NBTSOIR"))) });
        bool change = false;
        // One difference is enough, so the loop stops there: category 2 going from 100/40 to
        // 120/40 compares {100, 40} with {120, 40} and sets `change`. A code absent from `avant`
        // would count as 0/0.
        for (int r = 0; r < ibdsEffGrille.recordCount() && !change; ++r) {
            const std::pair<qint64, qint64> apres
                = { compte(ibdsEffGrille.valueAt(r, QStringLiteral("EFF_NBTMIDI"))),
                      compte(ibdsEffGrille.valueAt(r, QStringLiteral("EFF_NBTSOIR"))) };
            change = avant.value(ibdsEffGrille.valueAt(r, QStringLiteral("CAT_CODE")).toInt64())
                != apres;
        }
        // Everything is saved: the message only warns about the forecast.
        if (change)
            forms::showMessage(TexteMessage(QStringLiteral("CAT_004")));
    }
    // Done after a failed save as well: the dialog then closes with mrAbort and the typed counts
    // are dropped.
    finit();
    closeCompleted(outcome == forms::SaveOutcome::Saved ? forms::mrOk : forms::mrAbort, btnOK);
}

void TfmEffectifs::btnAnnulerClick()
{
    finit();
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmEffectifs::btnAideClick()
{
    showHelp();
}

void TfmEffectifs::abandon()
{
    finit();
}

} // namespace stock
