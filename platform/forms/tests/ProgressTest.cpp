#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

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

} // namespace
