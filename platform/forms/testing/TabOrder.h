#pragma once
#include <QList>
#include <QStringList>

class QWidget;

namespace forms
{

// Where Tab goes in a window, as a user pressing it goes.

// The controls that Tab reaches in turn, `first`'s window being active: from `first` until
// Tab comes back to it (or stays on a control, or comes back to another). A control that
// gives its focus to an inner widget (an editable list) stands for it.
QList<QWidget*> tabWalk(QWidget* first);

// What is wrong with Tab in the window of `first` as shown now: a control that Tab never
// reaches (shown, enabled, taking the focus by Tab), a step up the screen or to the left
// within a line, a control that keeps Tab for itself. The walk's last step, back to
// `first`, is no fault.
QStringList tabOrderFaults(QWidget* first);

// Fails the test for each of those faults.
void expectTabFollowsTheScreen(QWidget* first);

} // namespace forms
