#pragma once
#include "stockcore/reference/TfmModifierLibelle.h"

namespace stock
{

// The edit dialog of a storage location; the article dialog's "+" opens it for a new
// location. The label edit takes the focus when it shows.
class TfmModifierLocalisation : public TfmModifierLibelle
{
public:
    TfmModifierLocalisation(
        WorkingState& state, TdmMain& dm, bool creation, QWidget* parent = nullptr);
};

} // namespace stock
