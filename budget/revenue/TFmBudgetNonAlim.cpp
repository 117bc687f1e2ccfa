/*
 * Lets the user enter the single forecast amount of a stock other than food, next to the total of
 * entries and what remains available. The constructor builds and connects the widgets, then
 * FormCreate loads the figures in a read transaction that ends before the dialog is used; a failed
 * read leaves mrAbort as modal result. Each edit updates FMontant and the available total, while
 * OK parses the text again and stores it through storeOtherDomainForecast. FTexteEnregistre keeps
 * the text last loaded or saved, and the close question depends on comparing the edit with it.
 */
#include "budget/revenue/TFmBudgetNonAlim.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "budget/data/RevenueFigures.h"
#include "budget/revenue/RevenueWrites.h"
#include "budget/revenue/TRbBudgetAutreStock.h"
#include "platform/db/Query.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"

namespace budget
{
namespace
{

// The edit holds at most 12 characters: the separator and FNbDecimales decimals leave the
// rest to the integer part (11, 9 or 8 digits for 0, 2 or 3 decimals).
constexpr int kLongueur = 12;

// Works on a copy of the label's palette, so its other colours stay as they were.
void setColour(QLabel* label, Qt::GlobalColor colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// Both queries are built on IbTBudget, so the transaction has to be declared before them in the
// class: members are initialised in the order of declaration, not in the order of this list.
TFmBudgetNonAlim::TFmBudgetNonAlim(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , IbTBudget(dm.STOCKDatabase, db::TransactionOptions::freshRead(), QStringLiteral("IbTBudget"))
    , IBQryBudget(IbTBudget, QStringLiteral("SELECT * FROM BUDGET WHERE BUD_NUM = 0"),
          QStringLiteral("IBQryBudget"))
    , IBQryEtablissement(IbTBudget, QStringLiteral("SELECT * FROM ETABLISSEMENT"),
          QStringLiteral("IBQryEtablissement"))
{
    setObjectName(QStringLiteral("FmBudgetNonAlim"));
    setWindowTitle(QStringLiteral("Prévisions de recette pour ") + globale::gNomDomaine);
    setHelpContext(60);
    setCloseQuestion(
        QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer les modifications ?"));

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    lblMontantBudget = new QLineEdit(this);
    lblMontantBudget->setObjectName(QStringLiteral("lblMontantBudget"));
    lblMontantBudget->setMaxLength(kLongueur);
    lblMontantBudget->setAlignment(Qt::AlignRight);
    const int nbDec = state_.FNbDecimales;
    forms::installKeyRule(
        lblMontantBudget, forms::numericKeys({ nbDec, kLongueur - nbDec - 1, false }));
    // Routes the edit's mouse events to eventFilter, which selects the amount on a click.
    lblMontantBudget->installEventFilter(this);
    fields->addRow(QStringLiteral("Montant des prévisions de recette :"), lblMontantBudget);
    LblCumul = new QLabel(this);
    LblCumul->setObjectName(QStringLiteral("LblCumul"));
    LblCumul->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addRow(QStringLiteral("Cumul des entrées :"), LblCumul);
    lblDispo = new QLabel(this);
    lblDispo->setObjectName(QStringLiteral("lblDispo"));
    lblDispo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fields->addRow(QStringLiteral("Total disponible :"), lblDispo);
    layout->addLayout(fields);

    // The row fills in the button pointers through the addresses given, so the connections below
    // have to come after it.
    layout->addLayout(forms::okCancelHelpRow(this,
        { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } },
        { { &btnImprimer, "btnImprimer", QStringLiteral("&Imprimer"), forms::Before::Help } }));

    on(lblMontantBudget, &QLineEdit::textChanged, &TFmBudgetNonAlim::lblMontantBudgetChange);
    on(btnOK, &QPushButton::clicked, &TFmBudgetNonAlim::btnOKClick);
    on(btnImprimer, &QPushButton::clicked, &TFmBudgetNonAlim::btnImprimerClick);
    // Annuler closes through the close question.
    on(btnAnnuler, &QPushButton::clicked, [this] { close(); });
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });

    // Comes last because it writes into the widgets created above.
    FormCreate();
}

TFmBudgetNonAlim::~TFmBudgetNonAlim() = default;

// Reads the forecast and the entries in one short read; a failure shows DOT_011 and the
// dialog is not shown.
void TFmBudgetNonAlim::FormCreate()
{
    setModalResult(forms::mrOk);
    FInsertion = false;
    // The transaction is ended before the message appears, so it does not stay open while the user
    // reads. mrAbort replaces the mrOk set at the start.
    const auto failed = [this] {
        db::rollbackQuietly(IbTBudget);
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_011")));
        setModalResult(forms::mrAbort);
    };
    try {
        // Starting the transaction reports its failure by an exception, whereas the openings below
        // report theirs by their result; both ways end in `failed`.
        IbTBudget.ensureActive();
    } catch (const std::exception&) {
        return failed();
    }
    // Negative is a failure, 0 means that no forecast has been stored yet and 1 that row 0 was
    // found. An absent row is a normal case: the amount starts at 0 and FInsertion is set.
    const int budget = rights::OuvreRequeteMsg(IBQryBudget, QString(), QString());
    if (budget < 0)
        return failed();
    FMontant = budget == 1 ? IBQryBudget.field(QStringLiteral("BUD_MBAR")).toDouble() : 0.0;
    FInsertion = budget == 0;
    IBQryBudget.close();

    // Stricter than for the forecast: anything but exactly one establishment row makes the opening
    // fail.
    if (rights::OuvreRequeteMsg(IBQryEtablissement, QString(), QString()) != 1)
        return failed();
    // The total of entries is the sum of two columns: 1200 and 300 show as 1500.
    FCumul = IBQryEtablissement.field(QStringLiteral("ETA_ENTREE_ED")).toDouble()
        + IBQryEtablissement.field(QStringLiteral("ETA_ENTREE_NED")).toDouble();
    IBQryEtablissement.close();
    // Only reads took place, so rolling back loses nothing and ends the transaction.
    db::rollbackQuietly(IbTBudget);

    LblCumul->setText(text(FCumul));
    {
        // Without the blocker, setText would run lblMontantBudgetChange and replace the stored
        // FMontant by the value parsed back from its formatted text.
        const QSignalBlocker quiet(lblMontantBudget);
        lblMontantBudget->setText(text(FMontant));
    }
    // Read back from the edit rather than formatted again, so that closeQuestionNeeded compares
    // two texts from the same source, including any cut made by the maximum length.
    FTexteEnregistre = lblMontantBudget->text();
    showDisponible();
}

void TFmBudgetNonAlim::lblMontantBudgetChange()
{
    // While typing, a text that is not yet a number counts as 0 instead of raising a message;
    // btnOKClick is the one that refuses it.
    FMontant = amountOrZero(lblMontantBudget->text());
    showDisponible();
}

void TFmBudgetNonAlim::showDisponible()
{
    lblDispo->setText(text(disponible()));
    setColour(lblDispo, depasse() ? Qt::red : Qt::blue);
}

// Stores the amount and the working date in row 0, whether or not another workstation
// created the row since the dialog opened.
void TFmBudgetNonAlim::btnOKClick()
{
    const QString saisie = lblMontantBudget->text();
    // Parsed again instead of taking FMontant, where an unreadable text has already become 0 and
    // would be stored as such.
    const std::optional<double> montant = amountValue(saisie);
    if (!montant) {
        // A lone separator: nothing to store.
        forms::showMessage(forms::notAValueText(saisie));
        lblMontantBudget->setFocus();
        return;
    }
    const forms::SaveOutcome outcome
        = stock::runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
              storeOtherDomainForecast(save, dm_.STOCKDatabase, *montant, state_.dateTravail());
          });
    if (outcome != forms::SaveOutcome::Saved)
        return; // nothing stored, the dialog stays open with what was typed
    FInsertion = false;
    // Updated before closing, so that closeQuestionNeeded finds no unsaved change.
    FTexteEnregistre = saisie;
    closeCompleted(forms::mrOk, btnOK);
}

// Prints the figures as they stand, then closes as OK's button does: unsaved changes ask the
// close question.
void TFmBudgetNonAlim::btnImprimerClick()
{
    // The report receives the texts on screen, so an amount typed but not saved is printed as it
    // stands. The holder owns the report's context and must live until printEdition returns.
    TRbBudgetAutreStock holder(
        state_, dm_, { lblMontantBudget->text(), LblCumul->text(), lblDispo->text() }, this);
    stock::resetEditionImprimee(state_);
    stock::printEdition(holder.report(), report::Device::Printer, state_, this);
    setModalResult(forms::mrOk);
}

bool TFmBudgetNonAlim::closeQuestionNeeded() const
{
    const QString saisie = lblMontantBudget->text();
    // An emptied edit does not raise the question, even when an amount had been stored.
    return saisie != FTexteEnregistre && !saisie.isEmpty();
}

// A click in the amount selects all of it.
bool TFmBudgetNonAlim::eventFilter(QObject* watched, QEvent* event)
{
    // Done on release because the press places the cursor and would undo a selection made earlier.
    // The event still goes on to the base class.
    if (watched == lblMontantBudget && event->type() == QEvent::MouseButtonRelease)
        lblMontantBudget->selectAll();
    return forms::Form::eventFilter(watched, event);
}

QString TFmBudgetNonAlim::text(double v) const
{
    return amountText(v, state_.FNbDecimales);
}

} // namespace budget
