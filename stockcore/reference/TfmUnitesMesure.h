#pragma once
#include "stockcore/reference/TfmListeLibelles.h"

namespace stock
{

// The list of the units of measure (UNITE). A unit that an article uses cannot be deleted.
class TfmUnitesMesure : public TfmListeLibelles
{
public:
    TfmUnitesMesure(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    // The table and its texts, shared with the edit dialog.
    static const LabelTable& table();

    void btnLoupeUnitesClick() { btnLoupeClick(); }

protected:
    std::unique_ptr<forms::Form> createDialog(bool creation) override;
};

} // namespace stock
