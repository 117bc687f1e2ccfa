#pragma once
#include <QDate>

#include <array>
#include <vector>

#include "budget/dailysheet/DailySheetWrites.h"
#include "platform/forms/Form.h"
#include "platform/report/Report.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace forms
{
class DateEdit;
class EditGrid;
} // namespace forms

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

class HeadcountPanel;
class TrbFCJ;

// The daily consumption sheet of the food activity ("Feuille de Consommation Journalière").
// "Edition Nouvelle Fiche" prepares the sheet of the working date: the user types the real
// headcounts per category and the dishes of the five meals; Aperçu or Imprimer checks the day,
// stores the sheet (headcounts, figures and dishes in one save), prints the pending
// corrections, then the sheet's three pages, and asks whether each printout is correct; once
// everything printed is confirmed, the movements are marked and the day is counted, in one
// save. "Réédition Fiche" prints the stored sheet of an earlier date and writes nothing. When
// a sheet is dated after the working date only the reprint is offered.
class TfmVoirFCJ : public forms::Form
{
public:
    TfmVoirFCJ(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmVoirFCJ() override;

    QGroupBox* grpFCJ;
    QRadioButton* rdbNouvelleFiche;
    QRadioButton* rdbReedition;
    QLabel* lblDate2;
    forms::DateEdit* mskDate;
    QToolButton* spdDate;
    // Other activities: the sheet of their exits, new or reprinted over a range.
    QGroupBox* grpFCJ2;
    QRadioButton* rdbNouvelleFiche2;
    QRadioButton* rdbreedition2;
    QLabel* lblDu;
    forms::DateEdit* mskDateDebut;
    QToolButton* spdDateDebut;
    QLabel* lblAu;
    forms::DateEdit* mskDateFin;
    QToolButton* spdDateFin;
    QWidget* pnlcompte;
    QLineEdit* edtCpteimputation;
    QTabWidget* pcFCJ;
    HeadcountPanel* effectifs;
    // The dish grids of the meal types 1 to 5: tsgrdpd, tsgrdDej, tsgrdGou, tsgrdDin, tsgrdAu.
    std::array<forms::EditGrid*, kMealTypes> dishGrids {};
    QPushButton* btnPetitDej;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    void FormCreate();
    void rdbNouvelleFicheClick();
    void rdbReeditionClick();
    void rdbNouvelleFiche2Click();
    void rdbreedition2Click();
    void mskDateChange();
    void spdDateClick();
    void btnPetitDejClick();
    void btnApercuClick();
    void btnImprimerClick();
    void btnFermerClick();

    // The state of the last print run.
    int FNbPagesValidees = 0; // "Oui" answers, 99 once one was "Non"
    int FCorrectionEditee = 0;
    int FPageAValider = 0;
    int FNbPagesPage1 = 0;
    bool FCreditDetaille = false;
    int FReedition = 0;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    QDate workingDate() const;
    bool newSheetMode() const;
    void showDate(const QDate& day, bool editable);
    void showDishes(const Dishes& dishes);
    Dishes typedDishes() const;
    void setPage(int index);

    // The print run (edition_fcj) and its parts.
    void edition_fcj(report::Device device);
    void newSheet(report::Device device);
    void reprint(report::Device device);
    bool controle();
    // Prints pages 1 to 3; false when page 1 did not go to the printer in a print run.
    bool printPages(
        TrbFCJ& holder, report::Device device, const QString& dateText, const Dishes& dishes);
    void MAJIND();
    void MAJIND2();
    void otherActivity(report::Device device);
    void MAJDATE(const std::vector<qint64>& printed);
    bool foodActivity() const;

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
};

} // namespace budget
