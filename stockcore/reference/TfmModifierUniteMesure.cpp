/*
 * Runs the shared label dialog on the table that TfmUnitesMesure::table() describes; the
 * constructor's arguments pass through unchanged.
 */
#include "stockcore/reference/TfmModifierUniteMesure.h"

#include "stockcore/reference/TfmUnitesMesure.h"

namespace stock
{

TfmModifierUniteMesure::TfmModifierUniteMesure(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmUnitesMesure::table(), state, dm, creation, parent)
{
}

} // namespace stock
