#pragma once
#include "stockcore/onilait/TrbListeEntreesOnilait.h"

namespace stock
{

// The milk-subsidy entries of a period sorted by supplier, date and article (the sort
// "Fournisseur, Date, Article"), with totals per supplier.
class TrbListeEntreesOnilaitF : public TrbListeEntreesOnilait
{
public:
    TrbListeEntreesOnilaitF(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period);
};

} // namespace stock
