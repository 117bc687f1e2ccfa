/*
 * Builds the date picker and limits the days it offers. The constructor creates the widgets, ties
 * the two buttons and the calendar's activation to a close with a result, then calls FormCreate,
 * which turns the text dates of the working state into a first and a last day on the calendar. The
 * picker hands no date back itself: its user reads Calend after the close.
 */
#include "stockcore/ui/TfmCalendrier.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/Clock.h"
#include "platform/core/DateFormat.h"
#include "platform/forms/Buttons.h"
#include "stockcore/base/WorkingState.h"

namespace stock
{
namespace
{

// Text that does not parse gives a null QDate, which FormCreate recognises with isValid() and
// treats as a bound that is not set.
QDate dateOf(const QString& text)
{
    return core::parseDate(text).value_or(QDate());
}

} // namespace

TfmCalendrier::TfmCalendrier(const WorkingState& state, Bornes bornes, QWidget* parent)
    : Form(parent)
    , Calend(new QCalendarWidget(this))
    , state_(state)
    , bornes_(bornes)
{
    setObjectName(QStringLiteral("fmCalendrier"));
    setWindowTitle(QStringLiteral("Calendrier"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Calend->setObjectName(QStringLiteral("Calend"));
    Calend->setLocale(QLocale(QLocale::French, QLocale::France));
    Calend->setFirstDayOfWeek(Qt::Monday);
    Calend->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    QHBoxLayout* const buttons = forms::okCancelHelpRow(
        this, { .ok = { &btbOK, "btbOK" }, .cancel = { &btbAnnuler, "btbAnnuler" } });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Calend);
    layout->addLayout(buttons);

    setCloseQuestion(QString());
    on(btbOK, &QPushButton::clicked, [this] { closeCompleted(forms::mrOk, btbOK); });
    on(btbAnnuler, &QPushButton::clicked, [this] { closeCancelled(forms::mrCancel, btbAnnuler); });
    // A double click or Enter on a day picks it.
    on(Calend, &QCalendarWidget::activated, [this] { closeCompleted(forms::mrOk, btbOK); });

    FormCreate();
}

void TfmCalendrier::FormCreate()
{
    setModalResult(forms::mrOk);
    if (bornes_ == Bornes::Aucune)
        return;
    const QDate debut = dateOf(state_.FPeriode1Debut);
    const QDate fin = dateOf(state_.FPeriode3Fin);
    QDate jour = dateOf(state_.FDateJour);
    if (!jour.isValid())
        jour = core::Clock::today();
    // With today at 15/05/2026, a period end of 18/12/2026 gives 15/05/2026, and an end of
    // 30/04/2026 gives 30/04/2026.
    QDate dernier = fin.isValid() && fin < jour ? fin : jour;
    // Without this, setMaximumDate below would pull the minimum back before the start of period 1,
    // since QCalendarWidget keeps its range valid by moving the other bound.
    if (debut.isValid() && dernier < debut)
        dernier = debut;
    if (debut.isValid())
        Calend->setMinimumDate(debut);
    Calend->setMaximumDate(dernier);
}

} // namespace stock
