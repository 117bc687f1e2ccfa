#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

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

} // namespace
