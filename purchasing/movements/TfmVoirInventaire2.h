#pragma once
#include "platform/forms/Form.h"
#include "purchasing/movements/InventoryWrites.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// The inventory viewer, a window inside the main window: its creation stores the value of
// every article's stock again (one save), then shows the articles of the choice with the
// total of their values and previews or prints the edition. A printed inventory by article
// that the user confirms stamps the inventory date. It frees itself when closed; a creation
// that found nothing to show leaves it not ready (modalResult() Abort).
class TfmVoirInventaire2 : public forms::Form
{
public:
    TfmVoirInventaire2(
        WorkingState& state, TdmMain& dm, const InventoryChoice& choice, QWidget* parent = nullptr);
    ~TfmVoirInventaire2() override;

    // 'A', 'L' or 'C'.
    QChar FTypeEdition;
    QTableWidget* grdArticles;
    QLabel* lblTotal;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFermer;

    void btnApercuClick();
    void btnImprimerClick();
    void btnFermerClick();

protected:
    void FormCreate();

private:
    void print(bool printer);
    void MAJDATE();

    WorkingState& state_;
    TdmMain& dm_;
    InventoryChoice choice_;
};

} // namespace stock
