/*
 * Binds the shared label editor to the table that the location list describes, so both use one
 * definition.
 */
#include "stockcore/TfmModifierLocalisation.h"

#include "stockcore/TfmLocalisations.h"

namespace stock
{

TfmModifierLocalisation::TfmModifierLocalisation(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmLocalisations::table(), state, dm, creation, parent)
{
}

} // namespace stock
