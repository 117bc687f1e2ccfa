#pragma once
#include <QString>

class QBoxLayout;
class QProgressDialog;
class QStatusBar;
class QWidget;

// What a long treatment of the editions shows while it runs: the dialog's status bar in red
// with the text of the treatment, and a progress window naming the step under way.
namespace stock
{

// The status bar StatusBar1 of a dialog, at the foot of `layout`.
QStatusBar* addStatusBar(QWidget* parent, QBoxLayout* layout);

// Red status bar with `text` in its first panel.
void showBusy(QStatusBar* bar, const QString& text);
// The status bar back to the button colour, with `text` (two spaces by default).
void showIdle(QStatusBar* bar, const QString& text = QStringLiteral("  "));

// A progress window over `parent`, shown at once, its steps counted up to `steps` (0: no
// count). The cancel button is offered while `cancellable`.
QProgressDialog* progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable);
// Shows `step` in the window and lets the screen repaint.
void showStep(QProgressDialog* progress, const QString& step, int value = -1);

} // namespace stock
