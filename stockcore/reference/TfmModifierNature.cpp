/*
 * Binds the generic label dialog to the exit natures by passing it the table description obtained
 * from TfmNaturesdeSortie.
 */
#include "stockcore/reference/TfmModifierNature.h"

#include "stockcore/reference/TfmNaturesdeSortie.h"

namespace stock
{

TfmModifierNature::TfmModifierNature(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmNaturesdeSortie::table(), state, dm, creation, parent)
{
}

} // namespace stock
