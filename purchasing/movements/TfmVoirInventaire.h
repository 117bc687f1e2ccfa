#pragma once
#include <memory>

#include "platform/forms/Form.h"
#include "purchasing/movements/InventoryWrites.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;

namespace stock
{

class TdmMain;
struct WorkingState;

class TfmVoirInventaire2;

// The choice of an inventory edition ("Inventaire"): by article, by location or the
// stock-control sheet, the order of the articles, the articles without stock, and one
// location or all. OK turns the status bar red while it creates the viewer of the choice
// made (which computes the values of the stock), then closes; its opener shows the viewer.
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
    QStatusBar* StatusBar1;

    QString FLocalisationChoisie;
    qint64 FIdLocalisation = 0;
    QString FEditionLancee = QStringLiteral("N");

    void lstListeeditionsClick();
    void cmblocalisationChange(int index);
    void btnOKClick();
    void btnAnnulerClick();

    // The edition chosen.
    InventoryChoice choice() const;
    // The viewer OK created, handed to the caller (nothing before OK).
    std::unique_ptr<TfmVoirInventaire2> takeViewer();

protected:
    void FormCreate();

private:
    WorkingState& state_;
    TdmMain& dm_;
    std::unique_ptr<TfmVoirInventaire2> viewer_;
};

} // namespace stock
