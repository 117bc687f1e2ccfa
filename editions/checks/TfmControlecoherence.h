#pragma once
#include "platform/forms/Form.h"

class QLabel;
class QProgressDialog;
class QPushButton;
class QStatusBar;

namespace stock
{

class TdmMain;
struct WorkingState;

// The stock-value consistency check: ETA_STOCKPMP and ETA_STOCKDP computed again from every
// article's quantity, prices and tax rates, and stored, in one save. The user learns that the
// check ended only once that save committed; a failure says so and leaves the totals as
// they were.
class TfmControlecoherence : public forms::Form
{
public:
    TfmControlecoherence(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QLabel* lblQuestion;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;
    QStatusBar* StatusBar1;

    void btnOKClick();
    void btnAnnulerClick();
    // The recomputation and its save; true when it committed.
    bool calculeta();

private:
    TdmMain& dm_;
};

} // namespace stock
