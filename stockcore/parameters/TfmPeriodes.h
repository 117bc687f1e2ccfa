#pragma once
#include <QDate>

#include <array>

#include "platform/db/Query.h"
#include "platform/forms/Form.h"

class QPushButton;
class QToolButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// Sets the six bounds of the three periods (menu Paramètres), keeping the month rows of the
// working days (JOURSTHEORIQUES, and JOURSREELS of the food activity) in step. A bound may
// not move across a day whose daily consumption sheet was printed. The bounds and the month
// rows are saved together: all or nothing.
class TfmPeriodes : public forms::Form
{
public:
    TfmPeriodes(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    forms::DateEdit* mskPeriode1Debut;
    forms::DateEdit* mskPeriode1Fin;
    forms::DateEdit* mskPeriode2Debut;
    forms::DateEdit* mskPeriode2Fin;
    forms::DateEdit* mskPeriode3Debut;
    forms::DateEdit* mskPeriode3Fin;
    QToolButton* spdPeriode1Debut;
    QToolButton* spdPeriode1Fin;
    QToolButton* spdPeriode2Debut;
    QToolButton* spdPeriode2Fin;
    QToolButton* spdPeriode3Debut;
    QToolButton* spdPeriode3Fin;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    // The sheets printed between two days (both included), on the FCJ family; the month rows
    // of the working days, on the month statements' transaction.
    db::Query IBQryFCJ;
    db::Query IBQryNbJTF;

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    // Leaving the field of bound `field` (0 to 5: start and end of periods 1 to 3).
    void mskPeriodeExit(int field);
    void spdPeriodeClick(int field);

    // True when a daily consumption sheet is dated between the two days, both included. A
    // read failure shows DOT_005, closes the dialog and yields false.
    bool FcjEntre(const QDate& premier, const QDate& dernier);

    bool joursExistent() const { return joursExistent_; }
    bool borneModifiee() const { return borneModifiee_; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QDate stored(int field) const;
    void fail(const QString& text);
    bool saveBounds(const std::array<QDate, 6>& bornes);

    WorkingState& state_;
    TdmMain& dm_;
    std::array<forms::DateEdit*, 6> fields_ {};
    std::array<QToolButton*, 6> buttons_ {};
    bool joursExistent_ = false;
    bool borneModifiee_ = false;
    bool checking_ = false;
    forms::DateEdit* firstFocus_ = nullptr;
};

} // namespace stock
