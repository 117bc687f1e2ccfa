/*
 * Works out window sizes and positions by plain arithmetic, without touching a window.
 */
#include "appgate/Host.h"

namespace appgate::window
{

QSize splashSize(int textWidth)
{
    // A text of 300 pixels gives a window of 360 by 40; the total width stays within 240 and 640.
    const int width = std::clamp(textWidth + 20, 200, 600);
    return { width + 40, 40 };
}

QSize aboutSize()
{
    return { 262, 173 };
}

QPoint centred(const QSize& screen, const QSize& window)
{
    // Rounds down for negative differences too: -3 gives -2, where plain division would give -1.
    auto half
        = [](int difference) { return difference >= 0 ? difference / 2 : -((1 - difference) / 2); };
    return { half(screen.width() - window.width()), half(screen.height() - window.height()) };
}

} // namespace appgate::window
