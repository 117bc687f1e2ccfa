// The collapsible panel and its buttons driven with the mouse, offscreen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "platform/forms/CollapsiblePanel.h"

using namespace forms;

namespace
{

// A parent 200 pixels high holding a panel with a search box.
struct PanelOnForm {
    // The panel belongs to the form and the search box to the panel, so both raw pointers stay
    // valid as long as the form does and need no delete.
    QWidget form;
    TSpecialPanel* panel;
    QLineEdit* search;

    PanelOnForm()
    {
        // The tests' figures come from these sizes: a 60 high panel docked at the bottom of a 200
        // high form has its top at 140.
        form.resize(300, 200);
        panel = new TSpecialPanel(&form);
        panel->resize(300, 60);
        search = new QLineEdit(panel);
        search->setGeometry(12, 14, 120, 20);
        // isVisible() is true only when the parents are shown too, so without this the visibility
        // checks on the search box and the buttons would prove nothing.
        form.show();
    }
};

} // namespace

TEST(CollapsiblePanel, CollapsingLeavesABarWithItsTwoButtonsAndExpandingGivesBackItsHeight)
{
    PanelOnForm f;
    QSignalSpy collapsed(f.panel, &TSpecialPanel::collapsed);
    QSignalSpy expanded(f.panel, &TSpecialPanel::expanded);

    // Press and release fall on the same point, so the button takes this as a click and not as a
    // drag.
    QTest::mouseClick(f.panel->expandButton(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(f.panel->State(), esCollapse);
    EXPECT_EQ(f.panel->expandButton()->State(), esCollapse);
    EXPECT_EQ(f.panel->height(), kCollapsedHeight);
    EXPECT_FALSE(f.search->isVisible());
    EXPECT_TRUE(f.panel->expandButton()->isVisible());
    EXPECT_TRUE(f.panel->closeButton()->isVisible());
    EXPECT_EQ(collapsed.count(), 1);

    // Resizing the bar does not change the height it comes back to.
    f.panel->resize(250, 30);
    EXPECT_EQ(f.panel->expandedHeight(), 60);

    QTest::mouseClick(f.panel->expandButton(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(f.panel->State(), esExpand);
    EXPECT_EQ(f.panel->height(), 60);
    EXPECT_TRUE(f.search->isVisible());
    EXPECT_EQ(expanded.count(), 1);

    // Setting the state does the same as the button.
    f.panel->setState(esCollapse);
    // The button has to follow a state set on the panel by code; otherwise its next click would
    // work from the wrong state.
    EXPECT_EQ(f.panel->expandButton()->State(), esCollapse);
    EXPECT_EQ(f.panel->height(), kCollapsedHeight);
    // The count is 2 because the first click is still in it: setState adds one signal, no more.
    EXPECT_EQ(collapsed.count(), 2);
}

TEST(CollapsiblePanel, ADragEndingInTheLowerHalfDocksAtTheBottom)
{
    struct Case {
        const char* what;
        int pointerY; // where the pointer is released, in the panel
        PanelAlign docked;
        int top;
    };
    // The form's middle is at 100, so 20 docks at the top and 120 at the bottom, where the top is
    // 200 - 60 = 140. A pointer at 500, far below the form, still gives 140 and not a panel out of
    // sight.
    const Case cases[] = {
        { "dropped high", 20, PanelAlign::Top, 0 },
        { "dropped low", 120, PanelAlign::Bottom, 140 },
        { "dropped beyond the parent", 500, PanelAlign::Bottom, 140 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelOnForm f;
        f.panel->setAlign(PanelAlign::Top);
        QTest::mousePress(f.panel, Qt::LeftButton, {}, QPoint(50, 3));
        // The event is built by hand so that it reports the left button as held during the move,
        // which is what makes it a drag. The same point serves as local and global position.
        QMouseEvent move(QEvent::MouseMove, QPointF(50, c.pointerY), QPointF(50, c.pointerY),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(f.panel, &move);
        // While it is dragged the panel is docked nowhere; the release gives it a side again.
        EXPECT_EQ(f.panel->Align(), PanelAlign::None);
        // The release is at y 0 of the panel in each case, so the side comes from where the move
        // took it, not from this point.
        QTest::mouseRelease(f.panel, Qt::LeftButton, {}, QPoint(50, 0));
        EXPECT_EQ(f.panel->Align(), c.docked);
        EXPECT_EQ(f.panel->y(), c.top);
        EXPECT_EQ(f.panel->width(), 300);
    }
}

TEST(CollapsiblePanel, WithoutBarsOnlyTheTitleStripStartsADrag)
{
    PanelOnForm f;
    f.panel->setShowBars(false);
    // A known start: the final check on y then means that the panel did not move. A drag that took
    // hold would have docked it at the bottom, at 140, as 120 does in the test above.
    f.panel->move(0, 0);
    QTest::mousePress(f.panel, Qt::LeftButton, {}, QPoint(50, 20)); // below the strip
    QMouseEvent move(
        QEvent::MouseMove, QPointF(50, 120), QPointF(50, 120), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.panel, &move);
    QTest::mouseRelease(f.panel, Qt::LeftButton, {}, QPoint(50, 120));
    EXPECT_EQ(f.panel->y(), 0);
}

TEST(CollapsiblePanel, DockingInABoxLayoutMakesThePanelItsFirstOrLastItem)
{
    QWidget form;
    auto* box = new QVBoxLayout(&form);
    auto* grid = new QWidget;
    // Neither widget has a parent here; adding them to the form's layout gives them the form as
    // parent, which deletes them.
    auto* panel = new TSpecialPanel;
    box->addWidget(grid);
    box->addWidget(panel);
    // The panel was added last, at index 1, so reaching index 0 shows that docking moved it within
    // the layout. With two items, 1 is the last place again.
    panel->setAlign(PanelAlign::Top);
    EXPECT_EQ(box->indexOf(panel), 0);
    panel->setAlign(PanelAlign::Bottom);
    EXPECT_EQ(box->indexOf(panel), 1);
}

TEST(ExpandButton, AClickThatEndsADragDoesNotCollapseThePanel)
{
    QWidget form;
    form.resize(300, 200);
    auto* panel = new QWidget(&form);
    panel->setGeometry(0, 0, 300, 50);
    auto* content = new QLineEdit(panel);
    // The button works here on a plain QWidget, without TSpecialPanel: it places itself in the
    // panel's corner and does the dragging, docking and collapsing itself.
    auto* button = new TExpandButton;
    button->setPanel(panel);
    EXPECT_EQ(button->pos(), QPoint(1, 1));
    form.show();
    QSignalSpy collapsed(button, &TExpandButton::collapsed);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(4, 4));
    QMouseEvent move(
        QEvent::MouseMove, QPointF(4, 130), QPointF(4, 130), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &move);
    // The release falls inside the button, which on its own would make a click; the move in
    // between is what must keep the panel expanded.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(button->State(), esExpand);
    EXPECT_EQ(collapsed.count(), 0);
    EXPECT_EQ(PanelGeometry::align(*panel), PanelAlign::Bottom);
    // The form is 200 high and the panel 50, so docked at the bottom its top is at 150.
    EXPECT_EQ(panel->y(), 150);

    // The next click toggles.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(button->State(), esCollapse);
    EXPECT_EQ(panel->height(), kCollapsedHeight);
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(collapsed.count(), 1);
}

TEST(CloseButton, AClickHidesThePanelUnlessTheButtonIsInactive)
{
    struct Case {
        bool canClose;
        bool hidden;
    };
    for (const Case c : { Case { true, true }, Case { false, false } }) {
        SCOPED_TRACE(c.canClose);
        PanelOnForm f;
        f.panel->setCanClose(c.canClose);
        QSignalSpy closed(f.panel, &TSpecialPanel::closed);
        TCloseButton* cross = f.panel->closeButton();
        EXPECT_EQ(cross->x(), f.panel->width() - 12);
        // An inactive cross takes the window's background colour, so it blends into the panel
        // instead of being hidden.
        EXPECT_EQ(cross->crossColor(),
            c.canClose ? QColor(Qt::black) : cross->palette().color(QPalette::Window));
        QTest::mouseClick(cross, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(f.panel->isHidden(), c.hidden);
        // ASSERT and not EXPECT, as the signal's argument is read next and an empty list has no
        // first entry.
        ASSERT_EQ(closed.count(), c.hidden ? 1 : 0);
        if (c.hidden) {
            EXPECT_EQ(closed.at(0).at(0).value<QWidget*>(), f.panel);
        }
    }
}

TEST(CloseButton, AloneItIsItsOwnSender)
{
    QWidget form;
    auto* cross = new TCloseButton(&form);
    form.show();
    QSignalSpy closed(cross, &TCloseButton::closed);
    QTest::mouseClick(cross, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(closed.count(), 1);
    // With no panel to close, the signal carries the button itself, and the form it stands on
    // stays open.
    EXPECT_EQ(closed.at(0).at(0).value<QWidget*>(), cross);
    EXPECT_TRUE(form.isVisible());
}

TEST(CollapsiblePanel, ResizingMovesTheCloseButtonAndFocusLeavingFiresExit)
{
    PanelOnForm f;
    auto* outside = new QLineEdit(&f.form);
    outside->move(0, 150);
    // A child created after its parent was shown stays hidden until it is shown itself, and a
    // hidden widget cannot take the focus.
    outside->show();
    QSignalSpy exited(f.panel, &TSpecialPanel::exited);
    f.panel->resize(220, 60);
    // The button keeps its 12 pixels from the right edge: 220 - 12 = 208.
    EXPECT_EQ(f.panel->closeButton()->x(), 208);
    f.form.activateWindow();
    // Focus moves only within the active window; without this neither setFocus would take effect
    // and no exit would fire.
    QApplication::setActiveWindow(&f.form);
    f.search->setFocus();
    outside->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), outside);
    ASSERT_EQ(exited.count(), 1);
    // The signal carries the form, not the panel that lost the focus.
    EXPECT_EQ(exited.at(0).at(0).value<QWidget*>(), &f.form);
}
