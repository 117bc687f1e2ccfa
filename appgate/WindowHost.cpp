/*
 * Turns what a script asks of its Host into Qt windows and hands the user's answer back in the
 * Host's own terms. A dialog translates its buttons to Qt's, waits for the shared message box and
 * translates the answer back through the same mapping. The splash window is the one state kept
 * between calls: the first showSplash() creates it and hideSplash() hides it for reuse.
 */
#include "appgate/WindowHost.h"

#include "appgate/AboutPanel.h"
#include "appgate/SplashWindow.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

namespace appgate
{
namespace
{

const QString kTitle = QStringLiteral("Vantor");

// Each Host button needs a Qt button of its own: messageDialog() finds the answer through this
// mapping, and two buttons sharing a value would come back as whichever stands first in the list.
QMessageBox::StandardButton standardButton(Host::Button button)
{
    switch (button) {
    case Host::Button::Yes:
        return QMessageBox::Yes;
    case Host::Button::No:
        return QMessageBox::No;
    case Host::Button::Ok:
        return QMessageBox::Ok;
    case Host::Button::Cancel:
        return QMessageBox::Cancel;
    case Host::Button::Abort:
        return QMessageBox::Abort;
    case Host::Button::Retry:
        return QMessageBox::Retry;
    case Host::Button::Ignore:
        return QMessageBox::Ignore;
    case Host::Button::All:
        // The standard buttons have no plain "all": the nearest is "Oui à tout".
        return QMessageBox::YesToAll;
    case Host::Button::Help:
        return QMessageBox::Help;
    }
    return QMessageBox::NoButton;
}

} // namespace

WindowHost::WindowHost() = default;
WindowHost::~WindowHost() = default;

std::optional<Host::Button> WindowHost::messageDialog(
    const QString& text, DialogType type, const QList<Button>& buttons)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption = kTitle;
    switch (type) {
    case DialogType::Warning:
        icon = QMessageBox::Warning;
        caption = forms::kCaptionWarning;
        break;
    case DialogType::Error:
        icon = QMessageBox::Critical;
        caption = forms::kCaptionError;
        break;
    case DialogType::Information:
        icon = QMessageBox::Information;
        caption = forms::kCaptionInformation;
        break;
    case DialogType::Confirmation:
        icon = QMessageBox::Question;
        caption = forms::kCaptionConfirmation;
        break;
    case DialogType::Custom:
        break;
    }
    QMessageBox::StandardButtons shown;
    for (Button b : buttons)
        shown |= standardButton(b);
    // An empty list still shows an OK button; as OK is not in `buttons`, the loop below finds no
    // match and the caller gets nullopt.
    if (shown == QMessageBox::NoButton)
        shown = QMessageBox::Ok;
    const QMessageBox::StandardButton answer = forms::ask(text, shown, icon, caption);
    for (Button b : buttons)
        if (answer == standardButton(b))
            return b;
    return std::nullopt;
}

void WindowHost::showError(const QString& message)
{
    forms::error(message, kTitle);
}

bool WindowHost::showSplash(const QString& text)
{
    if (!splash_)
        splash_ = std::make_unique<SplashWindow>();
    return splash_->showText(text);
}

void WindowHost::hideSplash()
{
    if (splash_) {
        splash_->hide();
        // Lets the screen catch up with hide() before the script goes on; user input stays queued,
        // so no click is handled in the middle of a script line.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void WindowHost::showAbout(const QString& versionLine)
{
    AboutPanel panel(versionLine);
    forms::execModal(panel);
}

void WindowHost::processEvents()
{
    QCoreApplication::processEvents();
}

} // namespace appgate
