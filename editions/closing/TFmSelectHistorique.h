#pragma once
#include <QDate>

#include "editions/closing/HistoryWrites.h"
#include "platform/forms/Form.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The selection of the archived movements of the current activity: a year of the archive,
// a period inside it, a kind of movement, the milk-subsidy ones, a supplier and an article.
// OK opens the list of the rows selected; the dialog stays for another selection.
class TFmSelectHistorique : public forms::Form
{
public:
    TFmSelectHistorique(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QComboBox* RxdblkcmbAnnee;
    forms::DateEdit* mskDateDeb;
    forms::DateEdit* MskDateFin;
    QPushButton* spdDateDeb;
    QPushButton* SpdDateFin;
    QButtonGroup* RdgMvt;
    QCheckBox* ChkOnilait;
    QComboBox* RxdblkcmbLibellefou;
    QComboBox* RxdblkcmbLibelleart;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void FormCreate();
    void RxdblkcmbAnneeClick();
    void RxdblkcmbAnneeExit();
    void RdgMvtClick();
    bool mskDateDebExit();
    bool MskDateFinExit();
    void spdDateDebClick();
    void SpdDateFinClick();
    void btnOKClick();
    void btnAnnulerClick();

    // The selection the fields hold now.
    HistorySelection selection() const;

private:
    int year() const;
    bool checkDate(forms::DateEdit* field, const QDate& reset, const QDate& outside);

    WorkingState& state_;
    TdmMain& dm_;
};

} // namespace stock
