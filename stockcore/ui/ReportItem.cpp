#include "stockcore/ui/ReportItem.h"

#include "platform/forms/Messages.h"
#include "stockcore/base/WorkingState.h"

namespace stock
{

report::Device askVisualiserEdition()
{
    return forms::confirm(kVisualiserEdition) ? report::Device::Screen : report::Device::Printer;
}

void resetEditionImprimee(WorkingState& state)
{
    state.FEditionImprimee = false;
}

report::PrintOutcome printEdition(
    report::Report& report, report::Device device, WorkingState& state, QWidget* parent)
{
    resetEditionImprimee(state);
    // The printer's dialog never offers printing to a file; No goes through it as the
    // printer device does.
    const report::PrintOutcome outcome = report.run(device, parent);
    if (outcome.completed)
        state.FEditionImprimee = true;
    return outcome;
}

} // namespace stock
