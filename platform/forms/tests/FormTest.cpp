/*
 * Checks how a modal form opens, closes and reports a result to its opener. TestForm wires two
 * buttons to the closing calls of Form and counts shows, abandons and cancels, so a test can tell
 * which path a close took. showIfReady and showModal block until the form closes, so each test
 * that opens one first queues its steps and answers in a ModalScript; the queued step then acts on
 * the open form from inside the call. The result, the counters and the boxes seen by the script
 * are compared after the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/forms/Form.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"

namespace
{

using forms::Form;
using forms::ModalScript;

// A dialog with OK (refused while `refuse` is set) and Annuler, counting its abandons.
class TestForm : public Form
{
public:
    // `ready` only chooses the modal result left by the constructor. With mrOk showIfReady shows
    // the form; with mrAbort it returns mrAbort and the form never appears.
    explicit TestForm(bool ready = true)
    {
        setObjectName(QStringLiteral("fmTest"));
        btnOK = new QPushButton(QStringLiteral("OK"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        btnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
        btnAnnuler->setObjectName(QStringLiteral("btnAnnuler"));
        connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
        connect(btnAnnuler, &QPushButton::clicked, this, [this] { btnAnnulerClick(); });
        setCancelButton(btnAnnuler);
        setDefaultButton(btnOK);
        setModalResult(ready ? forms::mrOk : forms::mrAbort); // FormCreate
    }
    // A refusal is a plain return: without a call to closeCompleted the form stays open and no
    // result is given.
    void btnOKClick()
    {
        if (refuse)
            return;
        closeCompleted(forms::mrOk, btnOK);
    }
    void btnAnnulerClick()
    {
        ++cancels;
        closeCancelled(forms::mrCancel, btnAnnuler);
    }

    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    bool refuse = false;
    bool changed = true;
    int abandons = 0;
    int cancels = 0;
    int shows = 0;

protected:
    void FormShow() override { ++shows; }
    // Read when a close needs to know whether to ask; a test can still change `changed` after
    // construction, as long as it does so before the close.
    bool closeQuestionNeeded() const override { return changed; }
    void abandon() override { ++abandons; }
};

TEST(Form, CreatingAFormNeverShowsIt)
{
    TestForm f;
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.shows, 0);
    EXPECT_EQ(f.modalResult(), forms::mrOk);
}

TEST(Form, TheOpenerShowsOnlyAReadyForm)
{
    ModalScript script; // no step: a form shown here would fail the test
    TestForm notReady(false);
    EXPECT_EQ(forms::showIfReady(notReady), forms::mrAbort);
    EXPECT_TRUE(script.dialogs().isEmpty());
}

// One way of leaving the dialog and what it gives.
struct CloseCase {
    const char* name;
    std::function<void(TestForm&)> act;
    std::vector<QMessageBox::StandardButton> answers; // to the close question
    // `closed` tells whether `act` alone closes the form. `result` is compared only when it does,
    // so the 0 in the rows that stay open is a filler and not an expected value.
    bool closed;
    int result;
    int abandons;
};

TEST(Form, ClosingFollowsTheConvention)
{
    const auto closeBox = [](TestForm& f) { f.close(); };
    // A close with unsaved changes asks first: Yes gives mrCancel and one abandon, No leaves the
    // form open. The two buttons, and the keys that click them, ask nothing and abandon nothing
    // even though `changed` is true. Setting mrOk from code on the open form is treated like the
    // close box, so it raises the question too.
    const CloseCase cases[] = {
        { "completed OK", [](TestForm& f) { f.btnOK->click(); }, {}, true, forms::mrOk, 0 },
        { "Annuler", [](TestForm& f) { f.btnAnnuler->click(); }, {}, true, forms::mrCancel, 0 },
        { "close box, Yes", closeBox, { QMessageBox::Yes }, true, forms::mrCancel, 1 },
        { "close box, No", closeBox, { QMessageBox::No }, false, 0, 0 },
        { "refused OK then close box",
            [](TestForm& f) {
                f.refuse = true;
                f.btnOK->click();
                f.close();
            },
            { QMessageBox::Yes }, true, forms::mrCancel, 1 },
        { "modal result set by code, No", [](TestForm& f) { f.setModalResult(forms::mrOk); },
            { QMessageBox::No }, false, 0, 0 },
        { "Escape clicks Annuler",
            [](TestForm& f) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&f, &esc);
            },
            {}, true, forms::mrCancel, 0 },
        { "Enter clicks OK",
            [](TestForm& f) {
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(&f, &enter);
            },
            {}, true, forms::mrOk, 0 },
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestForm f;
        ModalScript script;
        bool stillOpen = false;
        // Runs while showIfReady is blocked. Visibility has to be read here, because after the
        // call the form is closed in every case. When `act` leaves it open, the click on Annuler
        // ends the modal loop; otherwise the test would hang.
        script.dialog(QStringLiteral("fmTest"), [&](QDialog&) {
            c.act(f);
            stillOpen = f.isVisible();
            if (stillOpen)
                f.btnAnnuler->click();
        });
        // Queued before the form opens, since the question comes up while this function is waiting
        // in showIfReady.
        for (auto a : c.answers)
            script.answer(a);
        const int result = forms::showIfReady(f);
        EXPECT_EQ(stillOpen, !c.closed);
        // For a form that stayed open, the result comes from the clean-up click on Annuler and
        // says nothing about the case.
        if (c.closed) {
            EXPECT_EQ(result, c.result);
        }
        // The clean-up click does not disturb this count, because leaving through Annuler does not
        // call abandon(). "close box, No" therefore still expects 0.
        EXPECT_EQ(f.abandons, c.abandons);
        EXPECT_EQ(f.shows, 1);
        for (const auto& box : script.boxes()) {
            EXPECT_EQ(box.caption, QStringLiteral("Confirmation"));
            EXPECT_EQ(box.icon, QMessageBox::Question);
            EXPECT_EQ(box.text, forms::kCloseWithoutSavingQuestion);
        }
    }
}

TEST(Form, TheQuestionFollowsTheDialogsConditionAndText)
{
    {
        TestForm f;
        f.changed = false; // nothing changed: no question, the close abandons at once
        ModalScript script;
        script.dialog([&](QDialog&) { f.close(); });
        EXPECT_EQ(f.showModal(), forms::mrCancel);
        EXPECT_TRUE(script.boxes().empty());
        EXPECT_EQ(f.abandons, 1);
    }
    {
        TestForm f;
        const QString pmp = QStringLiteral(
            "Voulez-vous fermer cette fenêtre sans enregistrer les modifications de PMP?");
        // The form's own wording replaces the standard question, and the script must see exactly
        // this one text.
        f.setCloseQuestion(pmp);
        ModalScript script;
        script.dialog([&](QDialog&) { f.close(); }).answer(QMessageBox::Yes);
        EXPECT_EQ(f.showModal(), forms::mrCancel);
        EXPECT_EQ(script.texts(), QStringList { pmp });
    }
    {
        TestForm f;
        // `changed` is still true here, so the condition alone would ask. The abandon is still
        // counted once, as after a Yes.
        f.setCloseQuestion({}); // a dialog that never asks
        ModalScript script;
        script.dialog([&](QDialog&) { f.close(); });
        EXPECT_EQ(f.showModal(), forms::mrCancel);
        EXPECT_EQ(f.abandons, 1);
    }
}

// Return with the focus on a choice (a radio button, a check box) is answered by the default
// button, the choice kept as it is.
TEST(Form, ReturnOnAChoiceIsAnsweredByTheDefaultButton)
{
    for (const bool radio : { true, false }) {
        SCOPED_TRACE(radio ? "radio button" : "check box");
        TestForm f;
        // The two button classes are unrelated, so one branch needs the cast to give the
        // conditional a common pointer type. The form is the parent and deletes the choice.
        QAbstractButton* choice
            = radio ? static_cast<QAbstractButton*>(new QRadioButton(&f)) : new QCheckBox(&f);
        // Checked beforehand so that a Return which toggled the check box would show up in the
        // last expectation.
        choice->setChecked(true);
        ModalScript script;
        bool stillOpen = false;
        script.dialog(QStringLiteral("fmTest"), [&](QDialog&) {
            choice->setFocus();
            QTest::keyClick(choice, Qt::Key_Return);
            stillOpen = f.isVisible();
            if (stillOpen)
                f.btnAnnuler->click();
        });
        EXPECT_EQ(forms::showIfReady(f), forms::mrOk);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(f.lastButtonName(), QStringLiteral("btnOK"));
        EXPECT_TRUE(choice->isChecked());
    }
}

TEST(Form, EscapeWithoutCancelButtonDoesNothing)
{
    TestForm f;
    f.setCancelButton(nullptr);
    ModalScript script;
    script.dialog([&](QDialog&) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
        // Checked inside the step, before the click on OK that ends the modal loop. The result and
        // the name of the last button then prove that OK closed the form, not Escape.
        EXPECT_TRUE(f.isVisible());
        f.btnOK->click();
    });
    EXPECT_EQ(f.showModal(), forms::mrOk);
    EXPECT_EQ(f.lastClosing(), Form::Closing::Completed);
    EXPECT_EQ(f.lastButtonName(), QStringLiteral("btnOK"));
}

} // namespace
