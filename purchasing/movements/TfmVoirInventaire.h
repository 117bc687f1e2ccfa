#pragma once
#include "platform/forms/Form.h"
#include "purchasing/movements/InventoryWrites.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace stock
{

class TdmMain;
struct WorkingState;

// The choice of an inventory edition ("Inventaire"): by article, by location or the
// stock-control sheet, the order of the articles, the articles without stock, and one
// location or all. OK closes it with the choice made; its opener then opens the viewer.
class TfmVoirInventaire : public forms::Form
{
public:
    TfmVoirInventaire(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmVoirInventaire() override;

    QListWidget* lstListeeditions;
    QRadioButton* rdbTri1;
    QRadioButton* rdbTri2;
    QCheckBox* chkstocknul;
    QLabel* lblLocalisation;
    QComboBox* cmblocalisation;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    QString FLocalisationChoisie;
    qint64 FIdLocalisation = 0;
    QString FEditionLancee = QStringLiteral("N");

    void lstListeeditionsClick();
    void cmblocalisationChange(int index);
    void btnOKClick();
    void btnAnnulerClick();

    // The edition chosen.
    InventoryChoice choice() const;

protected:
    void FormCreate();

private:
    WorkingState& state_;
    TdmMain& dm_;
};

} // namespace stock
