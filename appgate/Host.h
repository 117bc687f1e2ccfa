#pragma once
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace appgate
{

// What a run needs from the user's side: message boxes, the splash window and the about
// panel. The interpreter knows nothing of windows; the program gives it a host.
class Host
{
public:
    enum class DialogType { Warning, Error, Information, Confirmation, Custom };
    enum class Button { Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, Help };

    virtual ~Host() = default;

    // Shows `text` with the buttons and waits for one; nullopt when the box was closed
    // without a button that gives an answer.
    virtual std::optional<Button> messageDialog(
        const QString& text, DialogType type, const QList<Button>& buttons)
        = 0;
    // The box that tells why a run stopped ("Vantor : ..."), captioned "Vantor".
    virtual void showError(const QString& message) = 0;
    // Shows the text in the borderless splash window; false when it cannot be shown.
    virtual bool showSplash(const QString& text) = 0;
    virtual void hideSplash() = 0;
    // The about panel, until the user presses OK. `versionLine` is "Version : 5.0.0.0", or
    // empty when the program's version cannot be read (the label keeps its own text).
    virtual void showAbout(const QString& versionLine) = 0;
    // Lets the window answer the system during a long operation.
    virtual void processEvents() { }
};

// The geometry of the program's one window.
namespace window
{
// The splash window for a text `textWidth` pixels wide in the window's font.
QSize splashSize(int textWidth);
QSize aboutSize();
// The top-left corner that centres a window on the screen.
QPoint centred(const QSize& screen, const QSize& window);
} // namespace window

} // namespace appgate
