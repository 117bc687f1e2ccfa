/*
 * Carries what a revenue dialog does around its entry page: construction, the start or end of a
 * preparation, and the import. The layout stacks in call order, so addButtons comes after the
 * constructor's tab widget and puts the buttons below it. startLoading creates the budget module,
 * and abort frees it and replaces the OK result set in advance.
 */
#include "budget/revenue/RevenueDialog.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "budget/data/TDmBudget.h"
#include "budget/revenue/TfmRecupBudgetTALVO.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/WorkingState.h"

namespace budget
{

RevenueDialog::RevenueDialog(stock::WorkingState& state, stock::TdmMain& dm, const char* name,
    const QString& title, const char* pagesName, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    setCloseQuestion(
        QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer les modifications ?"));
    resize(900, 600);
    layout_ = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    pages->setObjectName(QString::fromLatin1(pagesName));
    layout_->addWidget(pages);
}

RevenueDialog::~RevenueDialog() = default;

void RevenueDialog::addEntryPage(QWidget* page, RevenueEntryPage::Kind kind)
{
    // Text put into the entry boxes by the program raises the flag too, since QLineEdit signals
    // textChanged for it.
    montants = std::make_unique<RevenueEntryPage>(
        this, page, kind, state_.FNbDecimales, [this] { FModifie = true; });
}

void RevenueDialog::addButtons()
{
    layout_->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));
    // Annuler closes through the close question.
    on(btnAnnuler, &QPushButton::clicked, [this] { close(); });
    on(btnAide, &QPushButton::clicked, [this] { showHelp(); });
}

TDmBudget& RevenueDialog::startLoading()
{
    setModalResult(forms::mrOk);
    FRecupFaite = false;
    budget_ = std::make_unique<TDmBudget>(dm_, state_);
    return *budget_;
}

void RevenueDialog::abort(const QString& code)
{
    if (!code.isEmpty())
        forms::showMessage(stock::TexteMessage(code));
    // The reference that startLoading returned is invalid from here on.
    budget_.reset();
    setModalResult(forms::mrAbort);
}

bool RevenueDialog::importValues(ImportMode mode)
{
    state_.FModeRecupBudget = mode == ImportMode::Forecast ? u'B' : u'R';
    FRecupFaite = false;
    // The import dialog receives FRecupFaite itself, so the value cleared just above stays false
    // unless that dialog sets it.
    TfmRecupBudgetTALVO dialog(state_, mode, recup, FRecupFaite, this);
    dialog.showModal();
    return FRecupFaite;
}

QString RevenueDialog::text(double v) const
{
    return amountText(v, state_.FNbDecimales);
}

} // namespace budget
