#pragma once
#include "stockcore/ui/DatedViewer.h"

namespace stock
{

// "Liste des Ajustements": the stock adjustments of the current activity over a period, in
// one of three orders; a confirmed list stores its end date as the activity's last
// adjustments list. Escape does not close this dialog.
class TfmVoirListeAjustements : public DatedViewer
{
public:
    TfmVoirListeAjustements(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

private:
    void runEdition(report::Device device) override;
};

} // namespace stock
