#pragma once
#include <QString>

class QBoxLayout;
class QStatusBar;
class QWidget;

// What a long treatment of the stock program shows while it runs: the dialog's status bar in
// red with the text of the treatment (its progress window: forms::progressWindow).
namespace stock
{

// The status bar StatusBar1 of a dialog, at the foot of `layout`.
QStatusBar* addStatusBar(QWidget* parent, QBoxLayout* layout);

// Red status bar with `text` in its first panel.
void showBusy(QStatusBar* bar, const QString& text);
// The status bar back to the button colour, with `text` (two spaces by default).
void showIdle(QStatusBar* bar, const QString& text = QStringLiteral("  "));

} // namespace stock
