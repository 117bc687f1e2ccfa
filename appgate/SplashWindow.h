#pragma once
#include <QLabel>

namespace appgate
{

// The splash window: a borderless panel, without caption or system buttons, that shows one
// line of text centred on the screen while a script works.
class SplashWindow : public QLabel
{
public:
    SplashWindow();

    // Sizes the window to the text, centres it on the primary screen, shows it and paints it
    // at once. False when there is no screen to show it on.
    bool showText(const QString& text);
};

} // namespace appgate
