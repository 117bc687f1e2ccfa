#pragma once
#include "stockcore/onilait/TrbListeEntreesOnilait.h"

namespace stock
{

// The milk-subsidy entries of a period sorted by date, supplier and article (the sort
// "Date, Fournisseur, Article"); the supplier totals close whenever the supplier changes
// from one line to the next.
class TrbListeEntreesOnilaitD : public TrbListeEntreesOnilait
{
public:
    TrbListeEntreesOnilaitD(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period);
};

} // namespace stock
