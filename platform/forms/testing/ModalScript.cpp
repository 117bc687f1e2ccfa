/*
 * Answers the program's message boxes and dialogs from a queue of steps prepared by a test. While
 * a ModalScript exists it is the modal handler, and each window that opens is matched against the
 * front step, so steps have to be queued in the order the windows appear. A mismatch fails the
 * test but still returns an answer, so the program under test runs on. Steps left at destruction
 * are failures too.
 */
#include "platform/forms/testing/ModalScript.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>

#include "platform/forms/testing/Clipping.h"

namespace forms
{
namespace
{

std::string describe(const MessageBoxRequest& box)
{
    return QStringLiteral("« %1 » : %2").arg(box.caption, box.text).toStdString();
}

// Qt's own dialogs (the print dialog, the file dialog) are laid out by Qt.
bool isQtDialog(const QDialog& dialog)
{
    // inherits() compares class names up the meta-object chain, so subclasses of these dialogs
    // count as well.
    for (const char* name : { "QAbstractPrintDialog", "QPageSetupDialog", "QFileDialog",
             "QColorDialog", "QFontDialog", "QInputDialog", "QProgressDialog", "QMessageBox" })
        if (dialog.inherits(name))
            return true;
    return false;
}

} // namespace

ModalScript::ModalScript()
{
    // The handler replaced here is put back by the destructor, so nested scripts must end in
    // reverse order of creation.
    previous_ = setModalHandler(this);
}

ModalScript::~ModalScript()
{
    setModalHandler(previous_);
    for (const Step& s : steps_) {
        if (s.onScreen)
            ADD_FAILURE() << "Fenêtre attendue à l'écran et jamais ouverte";
        else if (s.isDialog)
            ADD_FAILURE() << "Dialogue attendu et jamais ouvert : " << s.dialogName.toStdString();
        else
            ADD_FAILURE() << "Message attendu et jamais affiché (réponse " << int(s.answer) << ")";
    }
}

ModalScript& ModalScript::answer(QMessageBox::StandardButton button)
{
    Step s;
    s.answer = button;
    steps_.push_back(std::move(s));
    return *this;
}

ModalScript& ModalScript::dialog(DialogStep step)
{
    return dialog(QString(), std::move(step));
}

ModalScript& ModalScript::dialog(const QString& objectName, DialogStep step)
{
    Step s;
    s.isDialog = true;
    s.dialogName = objectName;
    s.run = std::move(step);
    steps_.push_back(std::move(s));
    return *this;
}

ModalScript& ModalScript::onScreen(std::function<void()> whileShown)
{
    Step s;
    s.onScreen = true;
    s.whileShown = std::move(whileShown);
    steps_.push_back(std::move(s));
    return *this;
}

template <typename Show> auto ModalScript::runOnScreen(Show show)
{
    // Taken off the queue before showing: windows opened from within the shown one must find the
    // next step at the front.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // Run from the window's own event loop, once it is up.
    QTimer::singleShot(0, [run = std::move(step.whileShown)] { run(); });
    return show();
}

QStringList ModalScript::texts() const
{
    QStringList t;
    for (const Box& b : boxes_)
        t.append(b.text);
    return t;
}

QMessageBox::StandardButton ModalScript::messageBox(const MessageBoxRequest& request)
{
    Box box { request.caption, request.icon, request.text, request.buttons, QMessageBox::NoButton };
    if (!steps_.empty() && steps_.front().onScreen) {
        box.answer = runOnScreen([&request] { return showMessageBox(request); });
    } else if (steps_.empty() || steps_.front().isDialog) {
        // A dialog step at the front stays queued; the unexpected message does not use it up.
        ADD_FAILURE() << "Message sans réponse dans le script : " << describe(request);
        box.answer = escapeAnswer(request.buttons);
    } else {
        box.answer = steps_.front().answer;
        steps_.pop_front();
        // The step is spent even when its button is not offered: Yes scripted for a box with only
        // Ok fails the test and falls back to escapeAnswer.
        if (!(request.buttons & box.answer)) {
            ADD_FAILURE() << "Réponse " << int(box.answer) << " absente des boutons du message "
                          << describe(request);
            box.answer = escapeAnswer(request.buttons);
        }
    }
    // Recorded once answered, so a message opened while this one was on screen comes before it in
    // texts().
    boxes_.push_back(box);
    return box.answer;
}

int ModalScript::dialog(QDialog& dlg)
{
    dialogs_.append(dlg.objectName());
    if (!steps_.empty() && steps_.front().onScreen)
        return runOnScreen([&dlg] { return dlg.exec(); });
    if (steps_.empty() || !steps_.front().isDialog) {
        ADD_FAILURE() << "Dialogue sans étape dans le script : " << dlg.objectName().toStdString()
                      << " « " << dlg.windowTitle().toStdString() << " »";
        return QDialog::Rejected;
    }
    // Popped before it runs, since the step may itself open further modal windows.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // An empty name accepts any dialog; a wrong name is reported, yet the step still runs.
    if (!step.dialogName.isEmpty() && step.dialogName != dlg.objectName())
        ADD_FAILURE() << "Dialogue " << dlg.objectName().toStdString() << " ouvert à la place de "
                      << step.dialogName.toStdString();
    // show() does not block as exec() does, so the step runs directly and must close the dialog
    // itself; one hidden without setting a result counts as Rejected.
    dlg.setResult(QDialog::Rejected);
    dlg.show();
    if (!isQtDialog(dlg))
        expectNothingClipped(&dlg);
    step.run(dlg);
    if (dlg.isVisible()) {
        ADD_FAILURE() << "L'étape du script a laissé ouvert le dialogue "
                      << dlg.objectName().toStdString();
        dlg.hide();
        dlg.setResult(QDialog::Rejected);
    }
    return dlg.result();
}

void ModalScript::beep()
{
    ++beeps_;
}

} // namespace forms
