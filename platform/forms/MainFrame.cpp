/*
 * Hosts child windows in an MDI area and shows status tips in a label of the status bar.
 * addChild() ties the lifetime of a child to that of its frame, in both directions, and the
 * closing methods work on the frames that the area lists.
 */
#include "platform/forms/MainFrame.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>

#include "platform/forms/Layouts.h"

namespace forms
{

MainFrame::MainFrame(QWidget* parent)
    : QMainWindow(parent)
    , mdi_(new QMdiArea(this))
    , hint_(new QLabel(this))
{
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi_);
    hint_->setObjectName(QStringLiteral("pnlHint"));
    // The stretch of 1 gives the hint the spare width; panels added later take none and sit to its
    // right.
    statusBar()->addWidget(hint_, 1);
}

void MainFrame::addStatusPanel(QWidget* panel)
{
    statusBar()->addWidget(panel);
}

QMdiSubWindow* MainFrame::addChild(QWidget* child)
{
    child->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdi_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A child that closes itself (its "Fermer" button) takes its frame along; queued, since
    // the child also goes when its frame is being destroyed.
    QObject::connect(
        child, &QObject::destroyed, mdi_,
        [frame = QPointer<QMdiSubWindow>(sub)] {
            // The guarded pointer is null when the frame went first, and then nothing is left to
            // close.
            if (frame)
                frame->close();
        },
        Qt::QueuedConnection);
    child->show();
    // Comes after show(), since fitInsideScreen() moves a frame into its area only once it is
    // visible.
    fitInsideScreen(child);
    return sub;
}

int MainFrame::childCount() const
{
    return int(mdi_->subWindowList().size());
}

void MainFrame::cascade()
{
    mdi_->cascadeSubWindows();
}

void MainFrame::tile()
{
    mdi_->tileSubWindows();
}

void MainFrame::closeActive()
{
    if (mdi_->subWindowList().isEmpty())
        return;
    if (QMdiSubWindow* active = mdi_->activeSubWindow())
        active->close();
    else
        mdi_->subWindowList().constLast()->close();
}

void MainFrame::closeAll()
{
    // A child that refuses to close stops the loop rather than spinning on it.
    while (!mdi_->subWindowList().isEmpty()) {
        const auto before = mdi_->subWindowList().size();
        mdi_->subWindowList().constLast()->close();
        QCoreApplication::processEvents();
        // processEvents() can leave deferred deletions pending, so they are delivered here, before
        // the next child is closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // From three children, a count of two goes on to the next; still three means that the
        // close was refused.
        if (mdi_->subWindowList().size() >= before)
            break;
    }
}

bool MainFrame::event(QEvent* event)
{
    // Taken here rather than passed on: QMainWindow would show the tip as a temporary message over
    // the panels. An empty tip clears the hint.
    if (event->type() == QEvent::StatusTip) {
        hint_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

} // namespace forms
