#pragma once
#include "stockcore/reference/TfmModifierLibelle.h"

namespace stock
{

// The edit dialog of a unit of measure; the article dialog's "+" opens it for a new unit.
class TfmModifierUniteMesure : public TfmModifierLibelle
{
public:
    TfmModifierUniteMesure(
        WorkingState& state, TdmMain& dm, bool creation, QWidget* parent = nullptr);
};

} // namespace stock
