/*
 * Binds the generic label dialog to the justifications by passing it the table description that
 * TfmJustificatifs also provides to its callers.
 */
#include "stockcore/reference/TfmModifierJustificatif.h"

#include "stockcore/reference/TfmJustificatifs.h"

namespace stock
{

TfmModifierJustificatif::TfmModifierJustificatif(
    WorkingState& state, TdmMain& dm, bool creation, QWidget* parent)
    : TfmModifierLibelle(TfmJustificatifs::table(), state, dm, creation, parent)
{
}

} // namespace stock
