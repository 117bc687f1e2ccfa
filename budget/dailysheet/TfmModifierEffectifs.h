#pragma once
#include "platform/forms/Form.h"

class QPushButton;
class QToolButton;
class QGroupBox;

namespace forms
{
class DateEdit;
}

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

class HeadcountPanel;

// The correction of the real headcounts of a printed daily sheet ("Modification des effectifs
// réels midi et soir"): the user picks the date of a sheet, corrects its real lunches and
// dinners per category, and OK rewrites the day's real rows and shifts the meal counts of
// that sheet and of every later one, in one save. The sheets are not printed again: FCJ_012
// tells the user to do it.
class TfmModifierEffectifs : public forms::Form
{
public:
    TfmModifierEffectifs(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);

    QGroupBox* grpDate;
    forms::DateEdit* mskDate;
    QToolButton* spdDate;
    HeadcountPanel* effectifs;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void FormCreate();
    void spdDateClick();
    void mskDateChange();
    // True refuses the save (the reason has been shown).
    bool controle();
    void btnOKClick();
    void btnAnnulerClick();

private:
    bool sheetExists(const QDate& day);

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
};

} // namespace budget
