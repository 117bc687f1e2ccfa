#pragma once
#include <QDate>

#include "platform/forms/Form.h"

class QCalendarWidget;
class QPushButton;

namespace stock
{

struct WorkingState;

// The date picker of the program ("Calendrier"): a window without border holding the month
// calendar `Calend` (weeks from Monday) and the buttons OK and Annuler.
//
// Each opening has its own bounds, set at creation from `bornes`:
// - Bornes::Defaut: from the start of period 1 to the earlier of today and the end of
//   period 3 (FPeriode1Debut, FDateJour, FPeriode3Fin of the working state). A bound that
//   is not set leaves that side open; when today comes before the start of period 1, only
//   that first day can be picked.
// - Bornes::Aucune: any date (the openers that pick dates outside the exercise: contracts,
//   remaining to deliver).
// WorkingState::FModeCalendrier is not read: an opener that wants no bounds says so for
// that opening, and every other picker of the run keeps the default bounds. An opener may
// also set its own bounds on `Calend` (setDateRange) before showing the picker.
//
//   TfmCalendrier picker(state);
//   picker.move(...under the field...);
//   picker.Calend->setSelectedDate(date);
//   if (picker.showModal() == forms::mrOk) use(picker.Calend->selectedDate());
class TfmCalendrier : public forms::Form
{
public:
    enum class Bornes { Defaut, Aucune };

    explicit TfmCalendrier(
        const WorkingState& state, Bornes bornes = Bornes::Defaut, QWidget* parent = nullptr);

    QCalendarWidget* Calend;
    QPushButton* btbOK;
    QPushButton* btbAnnuler;

    void FormCreate();

private:
    const WorkingState& state_;
    Bornes bornes_;
};

} // namespace stock
