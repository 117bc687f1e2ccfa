#pragma once
#include <optional>

#include "platform/forms/Form.h"
#include "platform/report/Report.h"
#include "purchasing/orders/TrbBonCommande.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The purchase-order window ("Bons de commande"): every order of a supplier and a period, or
// one order typed as its year and number, of the state chosen; previewed, printed, or
// written as one PDF file per order into the "torvel" folder of the help file's path. A
// printout that completed and that the user confirms validates exactly the pending orders
// and lines it printed, in one save; a PDF file validates nothing.
class TfmVoirBonsDeCommande : public forms::Form
{
public:
    TfmVoirBonsDeCommande(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmVoirBonsDeCommande() override;

    QListWidget* lstListeeditions;
    QGroupBox* grpno;
    QLineEdit* edtan;
    QLineEdit* edtno;
    QLineEdit* edtNoCommande;
    QGroupBox* grpfiltre;
    QComboBox* RxDBCmbCodeFou;
    QComboBox* RxDBCmbLibelleFou;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QRadioButton* rdbTous;
    QRadioButton* rdbAttente;
    QRadioButton* rdbValides;
    QRadioButton* rdbSoldes;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFichier;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    void lstListeeditionsClick();
    void RxDBCmbCodeFouChange(int index);
    void RxDBCmbLibelleFouChange(int index);
    void btnApercuClick();
    void btnImprimerClick();
    void btnFichierClick();
    void btnFermerClick();
    void btnAideClick();

protected:
    void FormCreate();

private:
    bool oneOrder() const;
    QString etat() const;
    // The checks of the three buttons; the selection they print, or nothing after a message.
    std::optional<PurchaseOrderSelection> checks();
    void print(report::Device device);
    void MAJDATE(const std::vector<PrintedLine>& lines);
    void fillSuppliers();

    WorkingState& state_;
    TdmMain& dm_;
    QDate datePurge_;
};

} // namespace stock
