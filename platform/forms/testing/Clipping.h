#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace forms
{

// What is cut in a window as laid out now: a window that does not fit inside the available
// area of its screen (or of the MDI area it opens in), a widget smaller than its layout needs
// (lines running over each other), a tab bar that scrolls or elides, a button or label
// narrower than its text, a grid header section narrower than its caption. Each entry names
// the widget, its text, and the width it has against the width it needs. Every page of every
// tab widget is looked at; the current pages are restored.
QStringList clippedParts(QWidget* window);

// Shows the window (offscreen in the tests) so that its layouts apply, and fails the test
// for each part that clippedParts finds; then does the same with the window opened on each
// other screen of the tests (the small screens of platform/testing/offscreen-screen.json:
// 1024×768, and 2048×1536 at a scale of 2, as QT_SCALE_FACTOR=2 makes it), as the forms kit
// opens a window there, and puts it back.
void expectNothingClipped(QWidget* window);

} // namespace forms
