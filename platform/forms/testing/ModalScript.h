#pragma once
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

#include "platform/forms/Modal.h"

class QDialog;

namespace forms
{

// The script of the modal windows of one test: it answers the message boxes and drives the
// dialogs in the order the test gives, and records every box. Installed for its lifetime.
//
//   forms::ModalScript script;
//   script.answer(QMessageBox::No)
//         .dialog([](QDialog& d) { d.findChild<QPushButton*>("btnOK")->click(); });
//   ... act ...
//   EXPECT_EQ(script.boxes().at(0).text, "...");
//
// A box or dialog that comes when the next step is not for it, or when no step is left, fails
// the test (a box gets its escape answer, a dialog is rejected) instead of waiting. A dialog
// step runs with the dialog shown; the step must close it (a button, done(), close()): one
// left open fails the test and is hidden. Steps left unused fail the test at the script's end.
// Every dialog of ours is checked, once shown, for parts cut by its layout (Clipping.h).
class ModalScript : public ModalHandler
{
public:
    struct Box {
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
    };
    using DialogStep = std::function<void(QDialog&)>;

    ModalScript();
    ~ModalScript() override;
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next box gets this answer (one of its buttons).
    ModalScript& answer(QMessageBox::StandardButton button);
    // The next modal dialog runs this step; with a name, the dialog must have that objectName.
    ModalScript& dialog(DialogStep step);
    ModalScript& dialog(const QString& objectName, DialogStep step);
    // The next box or dialog opens on the screen, modal, as it does for a user, and
    // `whileShown` runs from its event loop once it is up (clicks, closes every window): the
    // window returns what it closed with. A box gets its escape answer unless clicked.
    ModalScript& onScreen(std::function<void()> whileShown);

    const std::vector<Box>& boxes() const { return boxes_; }
    // Texts of the boxes in order.
    QStringList texts() const;
    int beeps() const { return beeps_; }
    // Object names of the dialogs that ran.
    const QStringList& dialogs() const { return dialogs_; }
    bool done() const { return steps_.empty(); }

    QMessageBox::StandardButton messageBox(const MessageBoxRequest& box) override;
    int dialog(QDialog& dialog) override;
    void beep() override;

private:
    struct Step {
        bool isDialog = false;
        bool onScreen = false;
        std::function<void()> whileShown;
        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QString dialogName;
        DialogStep run;
    };
    template <typename Show> auto runOnScreen(Show show);

    std::deque<Step> steps_;
    std::vector<Box> boxes_;
    QStringList dialogs_;
    int beeps_ = 0;
    ModalHandler* previous_ = nullptr;
};

} // namespace forms
