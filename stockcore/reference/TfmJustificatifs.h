#pragma once
#include "stockcore/reference/TfmListeLibelles.h"

namespace stock
{

// The list of the justifications (JUSTIFICATIF), keyed by their label and kept as typed; the
// corrections copy one into the movement's observation.
class TfmJustificatifs : public TfmListeLibelles
{
public:
    TfmJustificatifs(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    // The table and its texts, shared with the edit dialog.
    static const LabelTable& table();

    void btnLoupeJustificatifsClick() { btnLoupeClick(); }

protected:
    std::unique_ptr<forms::Form> createDialog(bool creation) override;
};

} // namespace stock
