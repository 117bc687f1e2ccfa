#pragma once
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace forms
{
class DateEdit;
class DBGrid;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// The orders window ("Gestion des commandes"), on the main data module's ibdsCde: the orders
// of the period typed (from 01/01 of the year before the exercise to 31/12 of the exercise at
// opening), of one number or one state, sorted by the column title clicked; add, modify and
// view through the order dialog, delete a pending order with its lines in one save.
class TfmCommandes : public forms::Form
{
public:
    TfmCommandes(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmCommandes() override;

    forms::DBGrid* tsDBgrdCdes;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QPushButton* spdDateDebut;
    QPushButton* spdDateFin;
    QLineEdit* edtNumCde;
    QRadioButton* rdbToutes;
    QRadioButton* rdbAttente;
    QRadioButton* rdbValidees;
    QRadioButton* rdbSoldees;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnVisualiser;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuCommandes;
    QAction* Ajouter1;
    QAction* Modifier1;
    QAction* Visualiser1;
    QAction* Supprimer1;

    void btnAjouterClick();
    void btnModifierClick();
    void btnVisualiserClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void tsDBgrdCdesHeadingClick(int column);
    void mskDateDebutExit();
    void mskDateFinExit();
    void spdDateDebutClick();
    void spdDateFinClick();
    // Reads the orders of the selection again, sorted by the column remembered.
    void requery();

protected:
    void FormCreate();
    void FormShow() override;
    void FormClose() override;

private:
    void updateButtons();
    void resetSelection();
    QDate firstDay() const;
    QDate lastDay() const;

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsCde_;
    int sortColumn_ = 0;
};

} // namespace stock
