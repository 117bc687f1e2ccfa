#pragma once
#include "stockcore/reference/TfmListeLibelles.h"

namespace stock
{

// The list of the storage locations (LOCALISATION). A location that an article uses cannot be
// deleted; a click on the grid's title reads the list again.
class TfmLocalisations : public TfmListeLibelles
{
public:
    TfmLocalisations(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    // The table and its texts, shared with the edit dialog.
    static const LabelTable& table();

    void btnLoupeLocalisationsClick() { btnLoupeClick(); }
    void RxdbgrdLocalisationsTitleClick() { titleClick(); }

protected:
    std::unique_ptr<forms::Form> createDialog(bool creation) override;
};

} // namespace stock
