#pragma once
#include "stockcore/onilait/OnilaitViewer.h"

class QGroupBox;
class QRadioButton;

namespace stock
{

// "Liste des entrées Onilait": the milk-subsidy entries of a half-year in one of three sort
// orders ("Tri par": supplier, date or code), each preview or print by a new report holder
// (TrbListeEntreesOnilaitF, ...D or ...O).
class TfmVoirListeEntreesOnilait : public OnilaitViewer
{
public:
    TfmVoirListeEntreesOnilait(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    QGroupBox* grpTri;
    QRadioButton* rdbTri1; // "Fournisseur, Date, Article"
    QRadioButton* rdbTri2; // "Date, Fournisseur, Article"
    QRadioButton* rdbTri3; // "Code Onilait"

protected:
    void runPeriodEdition(const OnilaitPeriod& period, report::Device device) override;
};

} // namespace stock
