/*
 * Binds the generic label dialog to the storage locations by passing it the same table description
 * as the TfmLocalisations list uses.
 */
#include "stockcore/reference/TfmModifierLocalisation.h"

#include "stockcore/reference/TfmLocalisations.h"

namespace stock
{

TfmModifierLocalisation::TfmModifierLocalisation(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmLocalisations::table(), state, dm, creation, parent)
{
}

} // namespace stock
