/*
 * Asks for one delivery date and returns it only when it passes the range test. ask() runs the
 * whole exchange: it builds the dialog, shows it and reads date() after OK. Leaving the field,
 * choosing from the calendar and clicking OK all go through mskDateLivraisonExit(), which reports
 * a bad date, puts the day's date back and returns false.
 */
#include "purchasing/orders/TfmLivraisonDifferee.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The dates a next delivery may take: this calendar year and the next.
std::pair<QDate, QDate> deliveryBounds()
{
    // Both ends are allowed. With the clock in 2024 the range runs from 01/01/2024 to 31/12/2025;
    // it moves with the clock and not with the working date in FDateJour.
    const int year = core::Clock::today().year();
    return { QDate(year, 1, 1), QDate(year + 1, 12, 31) };
}

} // namespace

TfmLivraisonDifferee::TfmLivraisonDifferee(WorkingState& state, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
{
    setObjectName(QStringLiteral("fmLivraisonDifferee"));
    setWindowTitle(
        QStringLiteral("Saisie de la date de la prochaine livraison pour la cde entière"));
    setHelpContext(57);

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Date prochaine Livraison"), this), 0, 0);
    mskDateLivraison = new forms::DateEdit(this);
    mskDateLivraison->setObjectName(QStringLiteral("mskDateLivraison"));
    grid->addWidget(mskDateLivraison, 0, 1);
    spdDateLivraison = forms::namedButton(this, "spdDateLivraison", QStringLiteral("..."));
    spdDateLivraison->setToolTip(QStringLiteral("Affichage du calendrier"));
    grid->addWidget(spdDateLivraison, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("pour l'ensemble"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("de la commande "), this), 2, 0);
    layout->addLayout(grid);
    layout->addLayout(forms::okCancelHelpRow(
        this, { .ok = { &btnOK }, .cancel = { &btnAnnuler }, .help = { &btnAide } }));

    on(btnOK, &QPushButton::clicked, &TfmLivraisonDifferee::btnOKClick);
    on(btnAnnuler, &QPushButton::clicked, &TfmLivraisonDifferee::btnAnnulerClick);
    on(btnAide, &QPushButton::clicked, &TfmLivraisonDifferee::btnAideClick);
    on(spdDateLivraison, &QPushButton::clicked, &TfmLivraisonDifferee::spdDateLivraisonClick);
    // The lambda drops the result: on leaving the field the message and the reset are enough,
    // while btnOKClick() needs the answer.
    onFieldExit(mskDateLivraison, [this] { mskDateLivraisonExit(); });

    // Comes last because it writes the opening date into mskDateLivraison, which must exist by
    // then.
    FormCreate();
}

TfmLivraisonDifferee::~TfmLivraisonDifferee() = default;

std::optional<QDate> TfmLivraisonDifferee::ask(WorkingState& state, QWidget* parent)
{
    TfmLivraisonDifferee dialog(state, parent);
    if (forms::showIfReady(dialog) != forms::mrOk)
        return std::nullopt;
    // The date is returned by value, before the local dialog and its field are destroyed.
    return dialog.date();
}

void TfmLivraisonDifferee::FormCreate()
{
    setModalResult(forms::mrOk);
    mskDateLivraison->setDate(today());
}

QDate TfmLivraisonDifferee::today() const
{
    // The working date of the shared state comes first; the clock serves only when that text does
    // not parse as a date.
    return core::parseDate(state_.FDateJour).value_or(core::Clock::today());
}

std::optional<QDate> TfmLivraisonDifferee::date() const
{
    return mskDateLivraison->date(core::TwoDigitYear::Year2000);
}

bool TfmLivraisonDifferee::mskDateLivraisonExit()
{
    const std::optional<QDate> d = date();
    const auto [first, last] = deliveryBounds();
    // The missing date is tested first, because the range test dereferences d. A date equal to
    // first or last passes.
    const char* problem = !d        ? "Date erronée"
        : (*d < first || *d > last) ? "date incorrecte"
                                    : nullptr;
    if (!problem)
        return true;
    forms::showMessage(QString::fromUtf8(problem));
    // The refused entry is replaced, so the field holds the day's date while false keeps OK from
    // closing the dialog.
    mskDateLivraison->setDate(today());
    return false;
}

void TfmLivraisonDifferee::spdDateLivraisonClick()
{
    if (const std::optional<QDate> d = pickDate(state_, mskDateLivraison, deliveryBounds()))
        mskDateLivraison->setDate(*d);
    // Runs even when no day was picked, so a bad date typed before opening the calendar is
    // reported here too.
    mskDateLivraisonExit();
}

void TfmLivraisonDifferee::btnOKClick()
{
    // A button clicked does not leave the field: its test runs again.
    if (!fieldsValid() || !mskDateLivraisonExit())
        return;
    // Reached only with a date that passed the test, which is what ask() then reads.
    closeCompleted(forms::mrOk, btnOK);
}

void TfmLivraisonDifferee::btnAnnulerClick()
{
    closeCancelled(forms::mrCancel, btnAnnuler);
}

void TfmLivraisonDifferee::btnAideClick()
{
    showHelp();
}

} // namespace stock
