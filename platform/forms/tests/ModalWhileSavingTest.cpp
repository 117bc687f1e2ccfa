// No window waits for the user while a save holds its locks: the modal seam refuses to open a
// box or a dialog while a save of the thread is open, before and after which it opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

#include "platform/db/Save.h"
#include "platform/forms/Form.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/forms/Saves.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/StockFixture.h"

namespace
{

using ModalWhileSaving = StockFixture;

TEST_F(ModalWhileSaving, NoBoxOpensWhileASaveIsOpen)
{
    forms::ModalScript script;
    {
        db::Save save(*stock);
        db::Query change(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = 9 WHERE ART_CODE = 'LAI01'"));
        change.execute();
        EXPECT_THROW(forms::confirm(QStringLiteral("Enregistrer ?")), std::logic_error);
        EXPECT_THROW(forms::error(QStringLiteral("Échec")), std::logic_error);
        // A save inside the save: the box waits until both have ended.
        {
            db::Save inner(*stock);
            inner.commit();
            EXPECT_THROW(forms::information(QStringLiteral("Fait")), std::logic_error);
        }
        save.rollback();
        script.answer(QMessageBox::Ok);
        forms::error(QStringLiteral("Échec"));
    }
    {
        db::Save committed(*stock);
        committed.commit();
        script.answer(QMessageBox::Yes);
        EXPECT_TRUE(forms::confirm(QStringLiteral("Enregistrer ?")));
    }
    // A save left without a commit ends with its scope.
    {
        db::Save left(*stock);
    }
    script.answer(QMessageBox::Ok);
    forms::information(QStringLiteral("Fait"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        (QStringList {
            QStringLiteral("Échec"), QStringLiteral("Enregistrer ?"), QStringLiteral("Fait") }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE WHERE ART_CODE = 'LAI01'"))
                  .toDouble(),
        2.5);
}

TEST_F(ModalWhileSaving, NoDialogOpensWhileASaveIsOpen)
{
    forms::ModalScript script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("fmQuestion"));
    {
        db::Save save(*stock);
        db::Query change(save.transaction(),
            QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = 9 WHERE ART_CODE = 'LAI01'"));
        change.execute();
        EXPECT_THROW(forms::execModal(dialog), std::logic_error);
        save.rollback();
        // Once the save has ended, the question may be asked.
        script.answer(QMessageBox::Yes);
        EXPECT_TRUE(forms::confirm(QStringLiteral("Enregistrer ?")));
    }
    db::Save committed(*stock);
    committed.commit();
    script.dialog(QStringLiteral("fmQuestion"), [](QDialog& d) { d.accept(); });
    EXPECT_EQ(forms::execModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE WHERE ART_CODE = 'LAI01'"))
                  .toDouble(),
        2.5);
}

// A form with the close-without-saving question whose save lets events in (to repaint), and
// every window closed meanwhile, as a logout does.
class SavingForm : public forms::Form
{
public:
    explicit SavingForm(db::Database& database)
        : database_(database)
    {
        ok = new QPushButton(QStringLiteral("OK"), this);
        on(ok, &QPushButton::clicked, &SavingForm::okClick);
    }
    QPushButton* ok;
    forms::SaveOutcome outcome = forms::SaveOutcome::Failed;
    bool handlerEnded = false;

private:
    void okClick()
    {
        outcome = forms::runSave(
            { &database_ },
            [this](db::Save& save) {
                for (const char* code : { "LAI01", "BEU01" }) {
                    db::Query change(save.transaction(),
                        QStringLiteral("UPDATE ARTICLE SET ART_STOCKMINI = 9 WHERE ART_CODE = :C"));
                    change.setParam(QStringLiteral("C"), QString::fromLatin1(code));
                    change.execute();
                    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                }
            },
            forms::tellPlainly(QStringLiteral("Échec")));
        handlerEnded = true;
        closeCompleted(forms::mrOk, ok);
    }
    db::Database& database_;
};

TEST_F(ModalWhileSaving, AFormClosedWhileItsSaveRunsAsksNothingAndTheSaveEndsWhole)
{
    forms::ModalScript script;
    SavingForm form(*stock);
    ASSERT_FALSE(form.closeQuestion().isEmpty());
    script.onScreen([&form] {
        QTimer::singleShot(0, [] { QApplication::closeAllWindows(); });
        form.ok->click();
    });
    form.showModal();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_TRUE(form.handlerEnded);
    EXPECT_EQ(form.outcome, forms::SaveOutcome::Saved);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ART_STOCKMINI = 9")).toInt(), 2);
}

} // namespace
