/*
 * Binds the shared label editor to the table that the unit list describes, so both use one
 * definition.
 */
#include "stockcore/TfmModifierUniteMesure.h"

#include "stockcore/TfmUnitesMesure.h"

namespace stock
{

TfmModifierUniteMesure::TfmModifierUniteMesure(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmUnitesMesure::table(), state, dm, creation, parent)
{
}

} // namespace stock
