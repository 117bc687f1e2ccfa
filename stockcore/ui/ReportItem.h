#pragma once
// The report items of the main menu and the printing facts of the editions.
//
// A report item asks "Visualiser l'édition ?" (Yes / No). It then creates the hidden
// report holder (a Trb... form whose creation reads the data and leaves its modal result
// at forms::mrOk, or sets forms::mrAbort after showing why). A holder that is not ready
// prints nothing. Otherwise Yes shows the report in the screen preview (from which the
// user may print it) and No sends it to the printer through the print dialog, which never
// offers printing to a file.
//
// The printing fact: WorkingState::FEditionImprimee is false before each output and
// becomes true only when a print job reached the printer (from the print dialog or from
// the preview). A cancelled print dialog, a preview closed without printing or a failed
// job leave it false, so an edition that marks rows asks for its confirmation only after
// real paper.
//
// A handler with one report in its holder:
//
//   stock::registerMenuHandler("mitVOListearticlesOnilait", [](stock::MenuContext& c) {
//       const auto run = stock::runReportItem<TrbListeArticlesOnilait>(
//           c.state, c.mainWindow, c.state, c.dm);
//       // run.ready: the holder was ready; run.outcome: what the output did
//       ... roll back the report's transactions ...
//   });
//
// The holder must offer `int modalResult() const` (forms::Form does) and
// `report::Report& report()`. A holder whose report is chosen at run time, or a series of
// reports, uses the two steps itself:
//
//   const report::Device device = stock::askVisualiserEdition();
//   TrbX holder(...);
//   if (holder.modalResult() == forms::mrOk)
//       stock::printEdition(holder.report2(), device, state, parent);
#include <QString>

#include <utility>

#include "platform/forms/Form.h"
#include "platform/report/Report.h"

class QWidget;

namespace stock
{

struct WorkingState;

// The question of the report items, line break included.
inline const QString kVisualiserEdition = QStringLiteral("Visualiser l'édition ?\r\n");

// Asks kVisualiserEdition in a confirmation box with Yes and No: Screen for Yes, Printer
// for No.
report::Device askVisualiserEdition();

// FEditionImprimee := false (the start of every request).
void resetEditionImprimee(WorkingState& state);

// Runs `report` once to `device` and keeps the printing fact in `state` (see above).
// Returns what the output did.
report::PrintOutcome printEdition(
    report::Report& report, report::Device device, WorkingState& state, QWidget* parent = nullptr);

// What came of one report item.
struct ReportItemRun {
    report::Device device = report::Device::Screen; // the answer to the question
    bool ready = false; // the holder's creation left mrOk
    report::PrintOutcome outcome; // empty when not ready
    // A print job reached the printer (the value left in FEditionImprimee).
    bool printed() const { return outcome.completed; }
};

// The whole report item: the question, then the holder created from `args`, then its
// report to the device chosen when the holder is ready. The holder is freed on return.
// FEditionImprimee is set to false even when the holder is not ready.
template <typename Holder, typename... Args>
ReportItemRun runReportItem(WorkingState& state, QWidget* parent, Args&&... args)
{
    ReportItemRun run;
    run.device = askVisualiserEdition();
    resetEditionImprimee(state);
    Holder holder(std::forward<Args>(args)...);
    if (holder.modalResult() != forms::mrOk)
        return run;
    run.ready = true;
    run.outcome = printEdition(holder.report(), run.device, state, parent);
    return run;
}

} // namespace stock
