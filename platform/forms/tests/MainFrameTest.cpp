/*
 * Opens small labels as MDI children of a main frame and checks how they are closed and deleted,
 * and how a menu item's hint reaches a panel. Deletion is watched through destroyed signals and
 * QPointers. No event loop runs here, so two tests deliver the pending deferred deletions by hand
 * before they look at the result.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/forms/MainFrame.h"
#include "platform/forms/tests/Printers.h"

namespace
{

TEST(MainFrame, CloseAllClosesEveryChildTheLastFirst)
{
    forms::MainFrame frame;
    frame.show();
    QStringList closed;
    for (const char* name : { "fmVoirCN1", "fmVoirCN2" }) {
        auto* child = new QLabel;
        child->setObjectName(QString::fromLatin1(name));
        // The name is copied into the lambda, so the signal needs nothing from the child, whose
        // QLabel part is already gone when destroyed is emitted.
        QObject::connect(child, &QObject::destroyed,
            [&closed, n = QString::fromLatin1(name)] { closed.append(n); });
        frame.addChild(child);
    }
    ASSERT_EQ(frame.childCount(), 2);
    // Nothing delivers events between this call and the checks, so both children must be deleted
    // by the time it returns.
    frame.closeAll();
    EXPECT_EQ(frame.childCount(), 0);
    EXPECT_EQ(closed, (QStringList { QStringLiteral("fmVoirCN2"), QStringLiteral("fmVoirCN1") }));
}

TEST(MainFrame, CloseActiveWithoutChildDoesNothingAndOtherwiseClosesOne)
{
    forms::MainFrame frame;
    frame.show();
    frame.closeActive();
    EXPECT_EQ(frame.childCount(), 0);

    auto* a = new QLabel;
    auto* b = new QLabel;
    frame.addChild(a);
    QMdiSubWindow* subB = frame.addChild(b);
    // Makes the choice of closeActive() certain: b goes and a stays.
    frame.mdiArea()->setActiveSubWindow(subB);
    QPointer<QLabel> watchB(b);
    frame.closeActive();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.childCount(), 1);
    EXPECT_TRUE(watchB.isNull());
    // Nothing is compared here: both calls only have to get through with a single child left.
    frame.cascade();
    frame.tile();
}

TEST(MainFrame, AChildThatClosesItselfTakesItsFrameAlong)
{
    forms::MainFrame frame;
    frame.show();
    auto* child = new QLabel;
    QPointer<QMdiSubWindow> sub = frame.addChild(child);
    frame.addChild(new QLabel);
    ASSERT_EQ(frame.childCount(), 2);
    // Closes the label and not the QMdiSubWindow around it, which has to follow by itself.
    child->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // The second pass takes deletions that were only posted while the first pass and
    // processEvents() ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.childCount(), 1);
    EXPECT_TRUE(sub.isNull());
}

TEST(MainFrame, TheHoveredMenuItemsHintGoesToTheFirstPanel)
{
    forms::MainFrame frame;
    QMenu* fichier = frame.menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* article = fichier->addAction(QStringLiteral("A&rticles"));
    article->setObjectName(QStringLiteral("mitFArticle"));
    article->setStatusTip(QStringLiteral("Gestion des articles"));
    frame.show();
    frame.menuBar()->setActiveAction(fichier->menuAction());
    // Making the item active stands in for the mouse over it; passing null below stands for the
    // mouse leaving, and must empty the panel.
    fichier->setActiveAction(article);
    EXPECT_EQ(frame.hintPanel()->text(), QStringLiteral("Gestion des articles"));
    fichier->setActiveAction(nullptr);
    EXPECT_EQ(frame.hintPanel()->text(), QString());
}

} // namespace
