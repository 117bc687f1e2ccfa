#pragma once
#include "stockcore/onilait/TrbListeEntreesOnilait.h"

namespace stock
{

// The milk-subsidy entries of a period sorted by milk-subsidy code, date and article (the
// sort "Code Onilait"), with totals per code.
class TrbListeEntreesOnilaitO : public TrbListeEntreesOnilait
{
public:
    TrbListeEntreesOnilaitO(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period);
};

} // namespace stock
