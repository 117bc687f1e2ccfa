#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/forms/Progress.h"

namespace
{

TEST(ProgressWindow, ShowsItsStepsOverItsWindowAndTellsWhenGivenUp)
{
    for (const bool cancellable : { true, false }) {
        SCOPED_TRACE(cancellable);
        QWidget window;
        window.show();
        const auto progress = forms::progressWindow(
            &window, QStringLiteral("Sauvegarde"), 3, cancellable, QStringLiteral("progress"));
        EXPECT_EQ(window.findChild<QProgressDialog*>(QStringLiteral("progress")), progress.get());
        EXPECT_TRUE(progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        EXPECT_EQ(progress->windowTitle(), QStringLiteral("Sauvegarde"));

        forms::showStep(progress.get(), QStringLiteral("Copie des fichiers"), 3);
        EXPECT_EQ(progress->labelText(), QStringLiteral("Copie des fichiers"));
        // The last step leaves the window open until it is told to close.
        EXPECT_EQ(progress->value(), 3);
        EXPECT_TRUE(progress->isVisible());
        EXPECT_FALSE(forms::cancelled(progress.get()));

        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_EQ(cancel != nullptr && cancel->isVisible(), cancellable);
        if (cancellable) {
            EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            EXPECT_TRUE(forms::cancelled(progress.get()));
        }
    }
}

// The lines a tool writes show under the step as they come, a long one cut to keep the
// window's width; the next step shows alone.
TEST(ProgressWindow, ShowsTheLinesOfTheToolThatRunsUnderTheStep)
{
    QWidget window;
    window.show();
    const auto progress = forms::progressWindow(&window, QStringLiteral("Sauvegarde"), 0, false);
    forms::showStep(progress.get(), QStringLiteral("Sauvegarde de gal.fdb"));
    forms::showToolLine(progress.get(), QStringLiteral("gbak:writing data for table UNITE\r"));
    EXPECT_EQ(progress->labelText(),
        QStringLiteral("Sauvegarde de gal.fdb\ngbak:writing data for table UNITE"));
    forms::showToolLine(progress.get(), QStringLiteral("gbak: ") + QString(300, QLatin1Char('x')));
    const QString shown = progress->labelText().section(QLatin1Char('\n'), 1);
    EXPECT_EQ(shown.size(), 100);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("gbak: xxx")));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    forms::showStep(progress.get(), QStringLiteral("Compression"));
    EXPECT_EQ(progress->labelText(), QStringLiteral("Compression"));
}

// The window is its parent's child: a parent freed while the treatment runs takes it along,
// and the treatment's end then has nothing left to free.
TEST(ProgressWindow, AParentFreedDuringTheTreatmentTakesItsWindowAlong)
{
    auto window = std::make_unique<QWidget>();
    window->show();
    auto progress = forms::progressWindow(window.get(), QStringLiteral("Contrôle"), 0, true);
    const QPointer<QProgressDialog> shown = progress.get();
    window.reset();
    EXPECT_TRUE(shown.isNull());
    progress.reset();
}

const QString Busy = QStringLiteral("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...");

// A window with its status bar, as the dialogs of the long treatments have it.
struct WindowWithBar {
    QWidget window;
    QStatusBar* bar = new QStatusBar(&window);
    WindowWithBar() { window.show(); }
    QColor colour() const { return bar->palette().color(QPalette::Window); }
};

// The status bar goes along with the progress window: red with the treatment's text from the
// start, back to the button colour with two blanks at its end, whichever way it ends.
TEST(ProgressWindow, TheBusyStatusBarGoesAlongWithTheTreatmentWhicheverWayItEnds)
{
    struct Case {
        const char* name;
        std::function<void(forms::ProgressWindow&)> end;
    };
    const Case cases[] = {
        { "ended by its treatment", [](forms::ProgressWindow& p) { p.reset(); } },
        { "ended by its scope",
            [](forms::ProgressWindow& p) { forms::ProgressWindow scoped = std::move(p); } },
        { "ended by an exception",
            [](forms::ProgressWindow& p) {
                try {
                    forms::ProgressWindow scoped = std::move(p);
                    throw std::runtime_error("failure mid-treatment");
                } catch (const std::runtime_error&) {
                }
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWithBar w;
        auto progress = forms::progressWindow(
            &w.window, QStringLiteral("Contrôle"), 0, true, { w.bar, Busy });
        const QPointer<QProgressDialog> shown = progress.get();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->objectName(), QStringLiteral("progressWindow"));
        EXPECT_EQ(w.bar->currentMessage(), Busy);
        EXPECT_EQ(w.colour(), QColor(Qt::red));
        EXPECT_TRUE(w.bar->autoFillBackground());
        forms::showStep(shown.data(), QStringLiteral("Valorisation"));
        EXPECT_EQ(w.bar->currentMessage(), Busy);

        c.end(progress);
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("  "));
        EXPECT_EQ(w.colour(), QApplication::palette().color(QPalette::Button));
    }
}

// A progress window without a status bar leaves the window's bar as it is.
TEST(ProgressWindow, WithoutABusyBarTheStatusBarIsLeftAlone)
{
    WindowWithBar w;
    w.bar->showMessage(QStringLiteral("Prêt"));
    const QColor before = w.colour();
    auto progress = forms::progressWindow(&w.window, QStringLiteral("Sauvegarde"), 0, false);
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Prêt"));
    progress.reset();
    EXPECT_EQ(w.bar->currentMessage(), QStringLiteral("Prêt"));
    EXPECT_EQ(w.colour(), before);
}

// The window freed during the treatment takes its status bar along: the end of the treatment
// has neither a window nor a bar left to touch.
TEST(ProgressWindow, AWindowFreedDuringTheTreatmentTakesItsBusyBarAlong)
{
    auto w = std::make_unique<WindowWithBar>();
    const QPointer<QStatusBar> bar = w->bar;
    auto progress
        = forms::progressWindow(&w->window, QStringLiteral("Contrôle"), 0, true, { w->bar, Busy });
    w.reset();
    EXPECT_TRUE(bar.isNull());
    progress.reset();
}

} // namespace
