/*
 * Binds the shared label editor to the table that the justification list describes, so both use
 * one definition.
 */
#include "stockcore/TfmModifierJustificatif.h"

#include "stockcore/TfmJustificatifs.h"

namespace stock
{

TfmModifierJustificatif::TfmModifierJustificatif(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmJustificatifs::table(), state, dm, creation, parent)
{
}

} // namespace stock
