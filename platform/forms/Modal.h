#pragma once
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QObject;
class QWidget;

namespace forms
{

// A message box as the modal seam hands it on: what the user would read and may answer.
struct MessageBoxRequest {
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text; // as the program wrote it ("\r\n" kept)
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Where the modal boxes and dialogs go instead of the screen: a test's script.
class ModalHandler
{
public:
    virtual ~ModalHandler() = default;
    // Answers a box without showing it; the answer is one of its buttons.
    virtual QMessageBox::StandardButton messageBox(const MessageBoxRequest& box) = 0;
    // Drives a dialog that would run modally and closes it; returns its result.
    virtual int dialog(QDialog& dialog) = 0;
    virtual void beep() = 0;
};

// Installs the handler (nullptr: the screen again); returns the one it replaces.
ModalHandler* setModalHandler(ModalHandler* handler);
ModalHandler* modalHandler();

// Every modal exec of the suite goes through this function: dialogs, file, print and preview
// dialogs. Returns the dialog's result. No modal window opens while a save of this thread is
// open (db::Save::openOnThisThread()): that is a programming error (std::logic_error), since
// the save's locks would make every other workstation wait for the user. With a handler installed
// the handler drives the dialog; without one, on a platform where nobody can answer (offscreen),
// the program stops with a message instead of waiting for ever.
int execModal(QDialog& dialog);

// Shows a message box through the seam and returns the button chosen. The box's parent is
// the active modal window, else the active window. Refused as execModal is while a save is
// open.
QMessageBox::StandardButton execMessageBox(const MessageBoxRequest& box);

// The box itself on the screen, as execMessageBox shows it without a handler (a test's script
// may show it so). A box closed without a click (its close box, a logout that closes every
// window) answers as its escape button would.
QMessageBox::StandardButton showMessageBox(const MessageBoxRequest& box);
// The answer of a box closed without a click: Cancel, else No, else Abort, else OK, among its
// buttons; NoButton when it has none of them.
QMessageBox::StandardButton escapeAnswer(QMessageBox::StandardButtons buttons);

// How many modal windows of this thread are open (boxes, dialogs and progress windows, on the
// screen or driven by a handler): the handlers that opened them are still running, on what
// their windows show.
int openModalWindows();
// Counts a modal window open for the lifetime of the object (a progress window).
void countAsModalWindow(QObject* window);
// Runs `work` at once when no modal window is open. Else it waits until the last one has closed
// and the handlers that opened them have returned to the event loop: what a window frees when
// it closes (its data module, its child windows) must outlive the handlers still running under
// a box, when every window is closed at once (a logout). Nothing runs once `context` is gone.
// Each work runs inside the handlers' boundary (runHandler, with `context` as its owner): a
// failure is shown to the user and the works queued after it still run.
void whenNoModalWindow(QObject* context, std::function<void()> work);

} // namespace forms
