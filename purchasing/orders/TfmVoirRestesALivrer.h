#pragma once
#include "platform/report/Report.h"
#include "purchasing/orders/OrderEditionWindow.h"

class QGroupBox;
class QRadioButton;

namespace stock
{

// The window of the edition "Restes à livrer": what the validated orders of a supplier and a
// period, sorted by order date or by supplier, or one validated order, still await; previewed
// or printed. Nothing is written.
class TfmVoirRestesALivrer : public OrderEditionWindow
{
public:
    TfmVoirRestesALivrer(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmVoirRestesALivrer() override;

    QGroupBox* grpTri;
    QRadioButton* rdbFournisseur;
    QRadioButton* rdbDate;
    // FOU_ID of the supplier chosen in the filter, 0 when none.
    qint64 FFournisseurFiltre = 0;

    void btnApercuClick();
    void btnImprimerClick();

protected:
    void FormCreate();
    QChar pickerMode() const override { return u'R'; }
    QString pickerState() const override { return QStringLiteral("V"); }
    bool calendarAnyDay() const override { return true; }

private:
    void print(report::Device device);
};

} // namespace stock
