#pragma once
#include "stockcore/reference/TfmModifierLibelle.h"

namespace stock
{

// The edit dialog of an exit nature (typed in capitals).
class TfmModifierNature : public TfmModifierLibelle
{
public:
    TfmModifierNature(WorkingState& state, TdmMain& dm, bool creation, QWidget* parent = nullptr);
};

} // namespace stock
