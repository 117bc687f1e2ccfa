#pragma once
#include "budget/revenue/RevenueImport.h"
#include "platform/forms/Form.h"

class QLabel;
class QPushButton;

namespace stock
{
struct WorkingState;
}

namespace budget
{

// The import of the financial application's dBASE revenue files into the dialog that opened
// it: the user chooses FTTORVEL.DBF or CBTORVEL.DBF, the first record is read and checked
// (year, establishment, size of the amounts) and its values handed over in `values`, with
// `faite` set. A refusal of year, establishment or size, or a No, clears `faite` and closes;
// a file that cannot be read says why and the dialog stays open.
class TfmRecupBudgetTALVO : public forms::Form
{
public:
    TfmRecupBudgetTALVO(stock::WorkingState& state, ImportMode mode, RecupValues& values,
        bool& faite, QWidget* parent = nullptr);

    QLabel* lblChemindbf;
    QLabel* lblNomFichier;
    QPushButton* btnParcourir;
    QPushButton* btnTXT;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    // The file chosen (as the file dialog gives it, or set by a test).
    void choisirFichier(const QString& path);
    void btnParcourirClick();
    void btnTXTClick();
    void btnFermerClick();

private:
    void closeRefused(const QString& text);

    stock::WorkingState& state_;
    ImportMode mode_;
    RecupValues& values_;
    bool& faite_;
    QString chosen_;
};

} // namespace budget
