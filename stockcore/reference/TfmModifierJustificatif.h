#pragma once
#include "stockcore/reference/TfmModifierLibelle.h"

namespace stock
{

// The edit dialog of a justification, kept as typed. A label is refused when it exists as
// typed or in capitals.
class TfmModifierJustificatif : public TfmModifierLibelle
{
public:
    TfmModifierJustificatif(
        WorkingState& state, TdmMain& dm, bool creation, QWidget* parent = nullptr);
};

} // namespace stock
