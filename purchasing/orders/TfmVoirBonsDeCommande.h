#pragma once
#include <optional>

#include "platform/report/Report.h"
#include "purchasing/orders/OrderEditionWindow.h"
#include "purchasing/orders/TrbBonCommande.h"

class QPushButton;
class QRadioButton;

namespace stock
{

// The purchase-order window ("Bons de commande"): every order of a supplier and a period, or
// one order typed as its year and number, of the state chosen; previewed, printed, or
// written as one PDF file per order into the "torvel" folder of the help file's path. A
// printout that completed and that the user confirms validates exactly the pending orders
// and lines it printed, in one save; a PDF file validates nothing.
class TfmVoirBonsDeCommande : public OrderEditionWindow
{
public:
    TfmVoirBonsDeCommande(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmVoirBonsDeCommande() override;

    QRadioButton* rdbTous;
    QRadioButton* rdbAttente;
    QRadioButton* rdbValides;
    QRadioButton* rdbSoldes;
    QPushButton* btnFichier;

    void btnApercuClick();
    void btnImprimerClick();
    void btnFichierClick();

protected:
    void FormCreate();
    QChar pickerMode() const override { return u'B'; }
    QString pickerState() const override { return etat(); }
    bool calendarAnyDay() const override { return false; }

private:
    QString etat() const;
    std::optional<PurchaseOrderSelection> selection();
    void print(report::Device device);
    void MAJDATE(const std::vector<PrintedLine>& lines);
};

} // namespace stock
