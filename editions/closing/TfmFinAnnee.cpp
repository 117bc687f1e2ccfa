/*
 * Carries out the year-end processing. FormCreate() reads which editions are still pending and
 * shows them as boxes; btnOKClick() then runs a fixed sequence: confirmations, a check that nobody
 * else is attached, the stock totals valued again, the last editions, and the rollover to the new
 * year. calculeta() and maj() are separate saves, so stopping between them keeps the new totals
 * but leaves the year open. The working state moves to the new year only after the rollover has
 * committed.
 */
#include "editions/closing/TfmFinAnnee.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

#include "editions/closing/YearEndWrites.h"
#include "editions/sheets/TfmVoirVarStocks.h"
#include "editions/sheets/TrbFCorrE.h"
#include "platform/db/Attachments.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Progress.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PurchaseOrderFiles.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace stock
{
namespace
{

const QString kBusy = QStringLiteral("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...");

// The box only displays a state: it lets mouse events through and takes no focus, so the user
// cannot toggle it, yet it keeps its normal colours, which a disabled box would lose.
QCheckBox* editionRow(
    QWidget* parent, QGridLayout* grid, const char* name, const QString& text, bool mandatory)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    if (mandatory) {
        QFont f = box->font();
        f.setBold(true);
        box->setFont(f);
        box->setStyleSheet(QStringLiteral("color: red"));
    }
    // rowCount() lies past the last row used, so each call appends below the one before.
    grid->addWidget(box, grid->rowCount(), 0);
    return box;
}

// Any answer other than Yes, closing the question included, counts as a refusal.
bool confirmed(const QString& code)
{
    return forms::ask(TexteMessage(code), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

} // namespace

TfmFinAnnee::TfmFinAnnee(
    WorkingState& state, TdmMain& dm, std::function<void()> refreshMain, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , refreshMain_(std::move(refreshMain))
{
    setObjectName(QStringLiteral("fmFinAnnee"));
    setWindowTitle(QStringLiteral("Traitement de FIN D'ANNEE"));
    setHelpContext(140);
    setCloseQuestion(QString());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Liste des éditions non faites et à effectuer "), this));
    layout->addWidget(new QLabel(QStringLiteral("avant le traitement de Fin d'année"), this));
    auto* grid = new QGridLayout;
    cbFCJ = editionRow(
        this, grid, "cbFCJ", QStringLiteral("Feuille de Consommation Journalière"), true);
    cbFCA = editionRow(this, grid, "cbFCA",
        QStringLiteral("Feuille de Consommation Autre (pour toutes les activités) "), true);
    cbInventaire = editionRow(this, grid, "cbInventaire", QStringLiteral("Inventaire  "), true);
    cbFicheArticle
        = editionRow(this, grid, "cbFicheArticle", QStringLiteral("Fiche Article "), false);
    cbFicheFou = editionRow(this, grid, "cbFicheFou", QStringLiteral("Fiche Fournisseur"), false);
    cbFeuilleCorrection = editionRow(
        this, grid, "cbFeuilleCorrection", QStringLiteral("Feuille de correction"), false);
    cbListeEffectifsNourris = editionRow(this, grid, "cbListeEffectifsNourris",
        QStringLiteral("Liste des effectifs nourris"), false);
    layout->addLayout(grid);
    auto* legend
        = new QLabel(QStringLiteral("Case cochée : Edition(s) non faite(s)     Case vide : "
                                    "Edition(s) faite(s)"),
            this);
    layout->addWidget(legend);
    auto* red = new QLabel(QStringLiteral("En rouge, éditions obligatoires"), this);
    red->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(red);

    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));
    StatusBar1 = addStatusBar(this, layout);

    on(btnOK, &QPushButton::clicked, &TfmFinAnnee::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmFinAnnee::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    FormCreate();
}

void TfmFinAnnee::FormCreate()
{
    // Set first, and replaced by mrAbort if the pending editions cannot be read.
    setModalResult(forms::mrOk);
    food_ = globale::gCodeDomaine == globale::CodeDomaineAlimentaire;
    // cbInventaire is left out on purpose of this list: outside the food domain it is the one row
    // that stays visible.
    for (QCheckBox* b :
        { cbFCJ, cbFCA, cbFicheArticle, cbFicheFou, cbFeuilleCorrection, cbListeEffectifsNourris })
        b->setVisible(food_);
    try {
        // Read once, when the form is created. btnOKClick() and lastEditions() decide on this
        // result and do not read it again.
        pending_ = db::inShortRead(
            dm_.STOCKDatabase, [&](db::Transaction& read) { return pendingEditions(read, food_); });
    } catch (const db::Error&) {
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la table ibdsMouvement"));
        setModalResult(forms::mrAbort);
        return;
    }
    // Checked means still to be done, as the legend under the boxes says.
    cbFCJ->setChecked(pending_.fcj);
    cbFCA->setChecked(pending_.fca);
    cbInventaire->setChecked(pending_.inventaire);
    cbFicheArticle->setChecked(pending_.ficheArticle);
    cbFicheFou->setChecked(pending_.ficheFou);
    cbFeuilleCorrection->setChecked(pending_.correction);
    cbListeEffectifsNourris->setChecked(pending_.effectifs);
}

bool TfmFinAnnee::othersAttached()
{
    if (db::otherAttachments(dm_.STOCKDatabase).empty())
        return false;
    forms::showMessage(kOthersAttachedText);
    return true;
}

void TfmFinAnnee::btnOKClick()
{
    // A pending mandatory edition stops the run outright, whereas a pending optional one can be
    // waived through FIN_002 below.
    if (pending_.anyMandatory()) {
        forms::showMessage(TexteMessage(QStringLiteral("FIN_001")));
        return;
    }
    if (food_) {
        // FIN_002 is asked only when an optional edition is pending; FIN_003 is asked in every
        // food run that gets this far.
        if (pending_.anyOptional() && !confirmed(QStringLiteral("FIN_002")))
            return;
        if (!confirmed(QStringLiteral("FIN_003")))
            return;
    } else if (!confirmed(QStringLiteral("FIN_008"))) {
        return;
    }
    if (othersAttached())
        return;
    // Unlike the questions before it, a No here skips only the recap and the run goes on. annule()
    // is called on the form whether or not it was ready to print.
    if (food_ && pending_.recap && confirmed(QStringLiteral("FIN_004"))) {
        TrbFCorrE recap(state_, dm_);
        if (recap.modalResult() == forms::mrOk)
            printEdition(recap.report(), report::Device::Printer, state_, this);
        recap.annule();
    }
    // The totals the last editions print are those of the stock valued again.
    if (!calculeta())
        return;
    // Has to come before maj(): startNewYear() switches state_, which these editions are given,
    // over to the new year.
    lastEditions();
    if (!maj())
        return;
    forms::showMessage(TexteMessage(QStringLiteral("FIN_007")));
    closeCompleted(forms::mrOk, btnOK);
}

// True only when the save committed. On false btnOKClick() ends there, before any of the last
// editions is printed.
bool TfmFinAnnee::calculeta()
{
    const auto progress
        = forms::progressWindow(this, windowTitle(), 0, false, { StatusBar1, kBusy });
    forms::showStep(progress.get(), QStringLiteral("Valorisation du stock de chaque article"));
    return runStockSave(
               { &dm_.STOCKDatabase }, [](db::Save& save) { recomputeStockTotals(save); },
               TexteMessage(QStringLiteral("G_003")))
        == forms::SaveOutcome::Saved;
}

void TfmFinAnnee::lastEditions()
{
    if (food_) {
        // Without a last sheet, FDateCN keeps the value it had.
        if (pending_.lastSheet)
            state_.FDateCN = *pending_.lastSheet;
        forms::showMessage(TexteMessage(QStringLiteral("FIN_005")));
        // The printer may be unset, hence the test; the run then continues with the stock
        // variation table.
        if (const FoodCreditPrinter& print = foodCreditPrinter())
            print(state_, dm_, pending_.creditZero, this);
    }
    QStringList lines { QString(), QString(), QString(), QString() };
    TfmVoirVarStocks input(lines, this);
    forms::showIfReady(input);
    forms::showMessage(TexteMessage(QStringLiteral("FIN_006")));
    TrbVariationStocks table(state_, dm_, lines);
    if (table.modalResult() == forms::mrOk)
        printEdition(table.report(), report::Device::Printer, state_, this);
    table.annule();
}

// Performs the rollover; true once it has committed. Everything after the save relies on that
// commit, so a failed or cancelled save returns before the generators, the order files or the
// working state are touched.
bool TfmFinAnnee::maj()
{
    // Checked a second time because the dialogs and printing since the first check leave time for
    // someone to connect.
    if (othersAttached())
        return false;
    YearEnd y;
    y.oldYear = state_.FAnneeExercice.toInt();
    y.food = food_;
    // Holds because othersAttached() has just found no other attachment.
    y.alone = true;
    // The question comes up only if the old year has validated orders; without any, keepOrders is
    // false and nothing is asked.
    y.keepOrders
        = hasValidatedOrders(dm_.STOCKDatabase, y.oldYear) && confirmed(QStringLiteral("FIN_009"));
    AnnuleTransactions(dm_);

    auto progress = forms::progressWindow(this, windowTitle(), 0, true, { StatusBar1, kBusy });
    const forms::SaveOutcome outcome = runStockSave(
        { &dm_.STOCKDatabase },
        [&](db::Save& save) {
            // The callback runs at the steps rollOverYear() reports, so a cancel takes effect at
            // the next one. The exception leaves the save's function before its end.
            rollOverYear(save, y, [&](const QString& step) {
                // Giving up before the commit leaves the year as it was.
                if (progress->wasCanceled())
                    throw forms::Abort();
                forms::showStep(progress.get(), step);
            });
            // From here wasCanceled() is not tested any more, so the button goes away instead of
            // offering a cancel that would have no effect.
            progress->setCancelButton(nullptr);
            forms::showStep(progress.get(), QStringLiteral("Enregistrement de la nouvelle année"));
        },
        TexteMessage(QStringLiteral("G_003")));
    // Only now, since the function given to runStockSave() uses the window by reference.
    progress.reset();
    if (outcome != forms::SaveOutcome::Saved)
        return false;
    setYearEndGenerators(dm_.STOCKDatabase, y);
    startNewYear(y.newYear());
    return true;
}

// Called after the commit, to bring the order files, the working state and the menus in line with
// the year now stored.
void TfmFinAnnee::startNewYear(int newYear)
{
    // The order files of the orders kept stay beside their orders.
    QList<qint64> kept;
    // COMMANDE is read after the rollover, so these are the ids of the orders it left in place.
    for (const QString& id :
        readTexts(dm_.STOCKDatabase, QStringLiteral("SELECT CDE_ID FROM COMMANDE")))
        kept << id.toLongLong();
    // Without a folder no file is deleted and the user is told so, but the change of year still
    // goes on.
    if (const std::optional<QString> folder = dossierFichiersPdf(globale::gFicAide))
        deleteOrderFiles(*folder, globale::gUAJ, globale::gCodeDomaine, kept);
    else
        forms::information(
            QStringLiteral("LA SUPPRESSION DES FICHIERS PDF (BONS DE CDES) N'A PAS ABOUTI."));

    // For a new year 2025, the working date and the start of period 1 become 01/01/2025, and the
    // end of period 3 becomes 31/12/2025.
    const QString start = QDate(newYear, 1, 1).toString(QStringLiteral("dd/MM/yyyy"));
    state_.FAnneeExercice = QString::number(newYear);
    state_.FDateTravail = start;
    state_.FPeriode1Debut = start;
    state_.FPeriode3Fin = QDate(newYear, 12, 31).toString(QStringLiteral("dd/MM/yyyy"));
    state_.FDebutAnnee = QStringLiteral("O");
    state_.FPrevisionRecette = QStringLiteral("N");
    // The establishment works in the food activity again, and so does the run.
    const QStringList label = readTexts(
        dm_.STOCKDatabase, QStringLiteral("SELECT ACT_LIBELLE FROM ACTIVITE WHERE ACT_ID = 1"));
    // first() must not be called on an empty list, so a missing activity row gives an empty label.
    state_.backToFoodActivity(label.isEmpty() ? QString() : label.first());
    AnnuleTransactions(dm_);
    // Comes last, so that the refresh finds the state already on the new year. The callback is
    // optional.
    if (refreshMain_)
        refreshMain_();
}

void TfmFinAnnee::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

} // namespace stock
