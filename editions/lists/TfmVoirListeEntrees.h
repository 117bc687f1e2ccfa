#pragma once
#include "stockcore/ui/DatedViewer.h"

namespace stock
{

// "Liste des Entrées": the entries list of a period in one of nine orders, restricted to
// one location or not; a confirmed list stores its end date as the last entries list of
// activity 1, from which the next list starts.
class TfmVoirListeEntrees : public DatedViewer
{
public:
    TfmVoirListeEntrees(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

private:
    void runEdition(report::Device device) override;
};

} // namespace stock
