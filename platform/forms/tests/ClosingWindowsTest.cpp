// Windows that go while a box, a dialog or a progress window is up (a logout closes every
// window at once), and a form destroyed while one of its cells is edited.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/db/Error.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/forms/Progress.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"

namespace
{

using forms::ModalScript;

// A shown, active window for the boxes to stand over.
std::unique_ptr<QWidget> activeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(400, 300);
    window->show();
    QApplication::setActiveWindow(window.get());
    return window;
}

TEST(ClosingEveryWindow, ABoxUpGivesItsEscapeAnswerAndTheHandlerGoesOn)
{
    const struct {
        const char* name;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer;
    } cases[] = {
        { "information", QMessageBox::Ok, QMessageBox::Ok },
        { "question", QMessageBox::Yes | QMessageBox::No, QMessageBox::No },
        { "question with Annuler", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Cancel },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = activeWindow();
        ModalScript script;
        int open = 0;
        script.onScreen([&open] {
            open = forms::openModalWindows();
            QApplication::closeAllWindows();
        });
        EXPECT_EQ(forms::ask(QStringLiteral("Voulez-vous continuer ?"), c.buttons), c.answer);
        EXPECT_EQ(open, 1);
        EXPECT_EQ(forms::openModalWindows(), 0);
        EXPECT_FALSE(window->isVisible());
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].answer, c.answer);
    }
}

TEST(ClosingEveryWindow, ABoxOutlivesTheWindowItStandsOver)
{
    auto* window = activeWindow().release();
    QPointer<QWidget> watch(window);
    ModalScript script;
    script.onScreen([window] { delete window; });
    EXPECT_FALSE(forms::confirm(QStringLiteral("Voulez-vous continuer ?")));
    EXPECT_TRUE(watch.isNull());
}

TEST(ClosingEveryWindow, ADialogUpIsRejectedAndAClickStillCounts)
{
    for (const bool click : { false, true }) {
        SCOPED_TRACE(click);
        const auto window = activeWindow();
        forms::Form dialog(window.get());
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog,
            [&dialog, ok] { dialog.closeCompleted(forms::mrOk, ok); });
        dialog.setCloseQuestion({});
        ModalScript script;
        script.onScreen([ok, click] {
            if (click)
                ok->click();
            else
                QApplication::closeAllWindows();
        });
        EXPECT_EQ(dialog.showModal(), click ? forms::mrOk : forms::mrCancel);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(ClosingEveryWindow, WhatAWindowFreesWaitsForTheHandlersUnderItsBoxesAndProgress)
{
    // Under a box: the work runs once the box is gone and the handler has returned.
    auto window = activeWindow();
    ModalScript script;
    int runs = 0;
    script.onScreen([&] {
        forms::whenNoModalWindow(window.get(), [&runs] { ++runs; });
        QApplication::closeAllWindows();
    });
    forms::information(QStringLiteral("Traitement terminé."));
    EXPECT_EQ(runs, 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // Under a progress window, for as long as it lives.
    auto progress = forms::progressWindow(window.get(), QStringLiteral("Contrôle"), 0, true);
    EXPECT_EQ(forms::openModalWindows(), 1);
    forms::whenNoModalWindow(window.get(), [&runs] { ++runs; });
    QApplication::closeAllWindows();
    EXPECT_TRUE(forms::cancelled(progress.get()));
    EXPECT_EQ(runs, 1);
    progress.reset();
    EXPECT_EQ(forms::openModalWindows(), 0);
    QApplication::processEvents();
    EXPECT_EQ(runs, 2);

    // No modal window: at once. Its context gone: never.
    forms::whenNoModalWindow(window.get(), [&runs] { ++runs; });
    EXPECT_EQ(runs, 3);
    auto* other = new QObject;
    script.onScreen([other, &runs] {
        forms::whenNoModalWindow(other, [&runs] { ++runs; });
        delete other;
        QApplication::closeAllWindows();
    });
    forms::information(QStringLiteral("Fin."));
    QApplication::processEvents();
    EXPECT_EQ(runs, 3);
}

// A work held back that fails is told to the user as a handler's failure is, in French, and the
// works queued after it still run; so does one that runs at once.
TEST(ClosingEveryWindow, AHeldBackWorkThatFailsIsShownAndTheNextOnesRun)
{
    const auto window = activeWindow();
    const auto conflict
        = [] { throw db::Error(db::Error::ModifiedElsewhere, 0, QStringLiteral("row changed")); };
    ModalScript script;
    std::vector<int> ran;
    script.onScreen([&] {
        forms::whenNoModalWindow(window.get(), [&ran, conflict] {
            ran.push_back(1);
            conflict();
        });
        forms::whenNoModalWindow(window.get(), [&ran] {
            ran.push_back(2);
            throw std::runtime_error("Fichier introuvable.");
        });
        forms::whenNoModalWindow(window.get(), [&ran] { ran.push_back(3); });
        QApplication::closeAllWindows();
    });
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    forms::information(QStringLiteral("Traitement terminé."));
    EXPECT_NO_THROW(QApplication::processEvents());
    EXPECT_EQ(ran, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("Traitement terminé."), forms::kSaveConflictText,
            QStringLiteral("Fichier introuvable.") }));

    script.answer(QMessageBox::Ok);
    EXPECT_NO_THROW(forms::whenNoModalWindow(window.get(), conflict));
    EXPECT_EQ(script.texts().size(), 4);
    EXPECT_EQ(script.texts().back(), forms::kSaveConflictText);
}

// A treatment gives up when the window it works for was closed under its handler: before its
// progress window opened (the handler let events in to repaint), or while it is up, whichever
// order the windows close in. A window never shown is not closed.
TEST(ClosingEveryWindow, ATreatmentWhoseWindowWasClosedIsGivenUp)
{
    const struct {
        const char* what;
        std::function<void(QWidget&)> before; // before the progress window opens
        std::function<void(QWidget&)> under; // while it is up
        bool givenUp;
    } cases[] = {
        { "nothing closed", [](QWidget&) {}, [](QWidget&) {}, false },
        { "the window closed before", [](QWidget& w) { w.close(); }, [](QWidget&) {}, true },
        { "every window closed before", [](QWidget&) { QApplication::closeAllWindows(); },
            [](QWidget&) {}, true },
        { "the window closed under it", [](QWidget&) {}, [](QWidget& w) { w.close(); }, true },
        { "every window closed under it", [](QWidget&) {},
            [](QWidget&) { QApplication::closeAllWindows(); }, true },
        { "the window minimised under it", [](QWidget&) {}, [](QWidget& w) { w.showMinimized(); },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto window = activeWindow();
        c.before(*window);
        const bool closedBefore = !window->isVisible();
        const auto progress
            = forms::progressWindow(window.get(), QStringLiteral("Contrôle"), 3, true);
        EXPECT_EQ(progress->isVisible(), !closedBefore);
        c.under(*window);
        forms::showStep(progress.get(), QStringLiteral("Article 1"), 1);
        EXPECT_EQ(forms::cancelled(progress.get()), c.givenUp);
        // A given-up window is not shown again by the steps that follow.
        if (c.givenUp) {
            EXPECT_FALSE(progress->isVisible());
        }
    }
    // A window prepared but never shown runs its treatment.
    QWidget hidden;
    const auto progress = forms::progressWindow(&hidden, QStringLiteral("Contrôle"), 0, true);
    EXPECT_FALSE(forms::cancelled(progress.get()));
}

// What a form's own parts saw after they were destroyed.
struct Trace {
    bool pageGone = false;
    int callsAfter = 0;
    void call()
    {
        if (pageGone)
            ++callsAfter;
    }
};

// A page of a form: it owns no widget, but its grid's rules and handlers work on it.
class Page
{
public:
    Page(forms::Form& form, forms::EditGrid& grid, std::shared_ptr<Trace> trace)
        : trace_(std::move(trace))
    {
        grid.onEndCellEdit = [t = trace_](int, int, QString&) {
            t->call();
            return true;
        };
        grid.onRowChanging = [t = trace_](int, int) {
            t->call();
            return true;
        };
        form.on(&grid, &forms::EditGrid::cellChanged, [t = trace_](int, int) { t->call(); });
        form.on(&grid, &forms::EditGrid::exited, [t = trace_] { t->call(); });
    }
    ~Page() { trace_->pageGone = true; }

private:
    std::shared_ptr<Trace> trace_;
};

class FormWithPage : public forms::Form
{
public:
    explicit FormWithPage(std::shared_ptr<Trace> trace)
    {
        auto* layout = new QVBoxLayout(this);
        grid = new forms::EditGrid(this);
        grid->setColumnCount(2);
        grid->setRowCount(2);
        layout->addWidget(grid);
        layout->addWidget(new QLineEdit(this));
        page = std::make_unique<Page>(*this, *grid, std::move(trace));
    }
    forms::EditGrid* grid;
    std::unique_ptr<Page> page;
};

TEST(ClosingEveryWindow, AFormDestroyedWhileACellIsEditedRunsNoRuleOfItsPages)
{
    auto trace = std::make_shared<Trace>();
    auto form = std::make_unique<FormWithPage>(trace);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->grid->setFocus();
    ASSERT_TRUE(form->grid->setCurrentCell(2, 1));
    ASSERT_TRUE(form->grid->editCurrentCell());
    QTest::keyClicks(form->grid->cellEditor(), QStringLiteral("12"));
    ASSERT_EQ(QApplication::focusWidget(), form->grid->cellEditor());
    form.reset();
    QApplication::processEvents();
    EXPECT_TRUE(trace->pageGone);
    EXPECT_EQ(trace->callsAfter, 0);
}

} // namespace
