/*
 * Checks the message boxes, the modal dialogs and the file dialogs, and the ModalScript that
 * answers them in place of a user. A test queues answers and dialog steps, calls the function that
 * opens the window, then reads back what the script recorded. Steps are used up in the order they
 * were queued, and a mismatch between script and windows is itself a test failure. Several tests
 * provoke such a failure and check its text.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/forms/FileDialogs.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Translation.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"

namespace
{

using forms::ModalScript;

TEST(Messages, TheCloseQuestionIsAskedInFrenchUnderConfirmation)
{
    ModalScript script;
    // Answers are taken first in, first out: the first question gets Yes and returns true, the
    // second gets No and returns false.
    script.answer(QMessageBox::Yes).answer(QMessageBox::No);

    EXPECT_TRUE(forms::confirmCloseWithoutSaving());
    EXPECT_FALSE(forms::confirmCloseWithoutSaving());

    ASSERT_EQ(script.boxes().size(), 2u);
    const ModalScript::Box& box = script.boxes()[0];
    EXPECT_EQ(box.caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(box.icon, QMessageBox::Question);
    EXPECT_EQ(box.text,
        QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer vos modifications ?"));
    EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(script.boxes()[1].answer, QMessageBox::No);
}

TEST(Messages, EachKindHasItsIconAndCaption)
{
    // showMessage() has no caption of its own and shows this name, as the last case expects.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantor"));
    struct Case {
        void (*show)(const QString&);
        QMessageBox::Icon icon;
        QString caption;
    };
    const Case cases[] = {
        { [](const QString& t) { forms::information(t); }, QMessageBox::Information,
            "Information" },
        { [](const QString& t) { forms::warning(t); }, QMessageBox::Warning, "Avertissement" },
        { [](const QString& t) { forms::error(t); }, QMessageBox::Critical, "Erreur" },
        { forms::showMessage, QMessageBox::NoIcon, "Vantor" },
    };
    for (const Case& c : cases) {
        // A new script for each case keeps boxes()[0] the box of that case.
        ModalScript script;
        script.answer(QMessageBox::Ok);
        // The line break at the end must come through untrimmed.
        c.show(QStringLiteral("Visualiser l'édition ?\r\n"));
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].icon, c.icon);
        EXPECT_EQ(script.boxes()[0].caption, c.caption);
        EXPECT_EQ(script.boxes()[0].text, QStringLiteral("Visualiser l'édition ?\r\n"));
        EXPECT_EQ(script.boxes()[0].buttons, QMessageBox::Ok);
    }
}

TEST(Messages, AnUnscriptedBoxFailsTheTestWithItsText)
{
    // The macro wants exactly one failure from the block, the one holding this text. EXPECT_FALSE
    // must therefore pass, which also proves that an unanswered question counts as refused.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript script;
            EXPECT_FALSE(forms::confirm(QStringLiteral("Voulez-vous sortir de l'application ?")));
        },
        "Voulez-vous sortir de l'application ?");
}

TEST(Messages, AnAnswerThatIsNotAButtonOfTheBoxFails)
{
    // An information box offers only OK, so a queued Yes cannot be pressed.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript script;
            script.answer(QMessageBox::Yes);
            forms::information(QStringLiteral("Date erronée"));
        },
        "absente des boutons");
}

TEST(Messages, AnAnswerLeftUnusedFails)
{
    // The script must live inside the block: no box ever opens, so the unused answer is reported
    // when the script is destroyed at the closing brace, where the macro still catches it.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript script;
            script.answer(QMessageBox::Yes);
        },
        "jamais affiché");
}

TEST(MessagesDeathTest, WithoutAScriptABoxStopsTheProgramInsteadOfWaiting)
{
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of going on from a fork of a process that may already have threads. No ModalScript
    // is created, since its absence is what is tested.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(forms::error(QStringLiteral("Date erronée")), "Date erronée");
}

TEST(Messages, TheBeepIsRecorded)
{
    ModalScript script;
    forms::beep();
    forms::beep();
    EXPECT_EQ(script.beeps(), 2);
}

TEST(Messages, StandardButtonsReadInFrench)
{
    // Installed before the box is made, because the standard buttons get their captions when they
    // are created.
    ASSERT_TRUE(forms::installFrenchTranslation());
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), QStringLiteral("?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Drops the shortcut mark, so that a caption such as "&Oui" compares equal to "Oui".
    auto plain = [&](QMessageBox::StandardButton b) { return box.button(b)->text().remove(u'&'); };
    EXPECT_EQ(plain(QMessageBox::Yes), QStringLiteral("Oui"));
    EXPECT_EQ(plain(QMessageBox::No), QStringLiteral("Non"));
    EXPECT_EQ(plain(QMessageBox::Cancel), QStringLiteral("Annuler"));
}

QDialog* makeDialog()
{
    // The dialog has no parent, so the caller owns it; the tests hold it in a unique_ptr.
    auto* d = new QDialog;
    d->setObjectName(QStringLiteral("fmTest"));
    auto* ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("btnOK"));
    QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
    return d;
}

TEST(ModalSeam, ADialogStepDrivesTheDialogByNamesAndClosesIt)
{
    std::unique_ptr<QDialog> d(makeDialog());
    ModalScript script;
    bool shown = false;
    // The step runs while execModal() is still waiting, so it can see the dialog on screen and
    // press its button. The click accepts the dialog and so gives execModal() its result.
    script.dialog(QStringLiteral("fmTest"), [&](QDialog& dlg) {
        shown = dlg.isVisible();
        dlg.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    EXPECT_EQ(forms::execModal(*d), QDialog::Accepted);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(script.dialogs(), QStringList { QStringLiteral("fmTest") });
}

TEST(ModalSeam, AStepThatLeavesTheDialogOpenFails)
{
    // The step carries no dialog name and does nothing. The script has to report that and reject
    // the dialog, or execModal() would never return; the two checks inside must pass, since only
    // one failure is allowed.
    EXPECT_NONFATAL_FAILURE(
        {
            std::unique_ptr<QDialog> d(makeDialog());
            ModalScript script;
            script.dialog([](QDialog&) {});
            EXPECT_EQ(forms::execModal(*d), QDialog::Rejected);
            EXPECT_FALSE(d->isVisible());
        },
        "laissé ouvert");
}

TEST(ModalSeam, AnUnscriptedDialogFailsAndIsRejected)
{
    // The failure names the dialog by its object name, the only text that identifies it here.
    EXPECT_NONFATAL_FAILURE(
        {
            std::unique_ptr<QDialog> d(makeDialog());
            ModalScript script;
            EXPECT_EQ(forms::execModal(*d), QDialog::Rejected);
        },
        "fmTest");
}

TEST(ModalSeam, BoxesShownFromADialogStepTakeTheFollowingAnswers)
{
    std::unique_ptr<QDialog> d(makeDialog());
    ModalScript script;
    // Dialog steps and answers share one queue. The dialog takes the first entry, and the question
    // asked from within its step takes the next one, before the step has returned.
    script
        .dialog([](QDialog& dlg) {
            if (forms::confirm(QStringLiteral("Continuer ?")))
                dlg.accept();
        })
        .answer(QMessageBox::Yes);
    EXPECT_EQ(forms::execModal(*d), QDialog::Accepted);
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Continuer ?") });
}

} // namespace

namespace
{

TEST(ModalSeam, FileDialogsRunThroughTheScript)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("RECETTE.DBF"));
    // Leaves an empty file behind, as the temporary QFile closes at the end of the statement. The
    // dialog then has an existing file to select.
    QFile(path).open(QIODevice::WriteOnly);
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("FileDialog"),
            [&](QDialog& d) {
                // Steps receive a plain QDialog; the cast holds because the window opened under
                // this name is a QFileDialog.
                auto& files = static_cast<QFileDialog&>(d);
                EXPECT_EQ(files.windowTitle(), QStringLiteral("Fichier des recettes"));
                files.selectFile(path);
                d.accept(); // QFileDialog::accept() through QDialog
            })
        .dialog(QStringLiteral("FileDialog"), [](QDialog& d) { d.reject(); });
    // Uses the first step, which accepts, and returns the selected path. The save dialog below
    // meets the second step, which rejects, and a cancelled dialog gives nullopt rather than an
    // empty name.
    EXPECT_EQ(forms::openFileName(nullptr, QStringLiteral("Fichier des recettes"), dir.path(),
                  QStringLiteral("Fichiers dBASE (*.dbf *.DBF)")),
        std::optional<QString>(path));
    EXPECT_EQ(
        forms::saveFileName(nullptr, QStringLiteral("Enregistrer"), dir.path()), std::nullopt);
}

} // namespace
