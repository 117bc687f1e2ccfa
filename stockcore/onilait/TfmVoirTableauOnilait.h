#pragma once
#include "stockcore/onilait/OnilaitViewer.h"

namespace stock
{

// "Aide à l'élaboration du tableau Onilait": the milk-subsidy table of a half-year, each
// preview or print by a new report holder TrbTableauOnilait.
class TfmVoirTableauOnilait : public OnilaitViewer
{
public:
    TfmVoirTableauOnilait(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

protected:
    void runPeriodEdition(const OnilaitPeriod& period, report::Device device) override;
};

} // namespace stock
