#pragma once
#include "stockcore/reference/TfmListeLibelles.h"

namespace stock
{

// The list of the exit natures (NATURESORTIE), keyed by their label. The exits keep the
// nature's text of their own: renaming or deleting a nature leaves them as they are. A click
// on the grid's title reads the list again.
class TfmNaturesdeSortie : public TfmListeLibelles
{
public:
    TfmNaturesdeSortie(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    // The table and its texts, shared with the edit dialog.
    static const LabelTable& table();

    void btnLoupeNaturesClick() { btnLoupeClick(); }
    void RxdbgrdNaturesTitleClick() { titleClick(); }

protected:
    std::unique_ptr<forms::Form> createDialog(bool creation) override;
};

} // namespace stock
