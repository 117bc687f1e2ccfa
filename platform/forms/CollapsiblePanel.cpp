/*
 * Collapses, docks and drags panels inside a parent widget, with small hand-painted buttons to
 * expand and close them. PanelGeometry does the placing for both users: a TExpandButton attached
 * to a panel by setPanel, and TSpecialPanel, which carries its own two buttons. A panel in a
 * QBoxLayout is placed by that layout and a free one by its own geometry; parentBox tells which
 * applies. A drag sets the alignment to None, and the release can dock the panel to the top or
 * bottom. A click on the expand button changes its state first and signals afterwards, and
 * TSpecialPanel follows those signals.
 */
#include "platform/forms/CollapsiblePanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace forms
{
namespace
{

// The alignment lives in a dynamic property, so a plain QWidget can be a panel without a class of
// its own.
const char kAlignProperty[] = "torvelPanelAlign";

QBoxLayout* parentBox(const QWidget& panel)
{
    QWidget* parent = panel.parentWidget();
    return parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
}

void line(QPainter& p, const QColor& colour, int x1, int y1, int x2, int y2)
{
    p.setPen(colour);
    p.drawLine(x1, y1, x2, y2);
}

// A drag's new top: the panel's top plus the pointer's height in the grip, held inside the
// parent.
int draggedTop(const QWidget& panel, int pointerY)
{
    // With the panel at 100 in a parent 400 high, a pointer 30 down gives 130; a panel 60 high
    // stops at 340. The caller must make sure there is a parent.
    return heldTop(panel.y() + pointerY, panel.height(), panel.parentWidget()->height());
}

void moveTo(QWidget& panel, int top)
{
    if (!parentBox(panel))
        panel.move(panel.x(), top);
}

} // namespace

PanelAlign dockFor(int top, int parentHeight)
{
    // Decided by the panel's top edge, not its middle: in a parent 400 high, 199 docks to the top
    // and 200 to the bottom.
    return top < parentHeight / 2 ? PanelAlign::Top : PanelAlign::Bottom;
}

int heldTop(int top, int panelHeight, int parentHeight)
{
    // The outer max wins when the panel is taller than its parent: heights 150 and 100 give
    // min(top, -50), then 0, so the top edge stays in view.
    return std::max(0, std::min(top, parentHeight - panelHeight));
}

void PanelGeometry::setAlign(QWidget& panel, PanelAlign align)
{
    panel.setProperty(kAlignProperty, int(align));
    QWidget* parent = panel.parentWidget();
    if (!parent || align == PanelAlign::None)
        return;
    if (QBoxLayout* box = parentBox(panel)) {
        box->removeWidget(&panel);
        box->insertWidget(align == PanelAlign::Top ? 0 : -1, &panel);
        return;
    }
    panel.setGeometry(0, align == PanelAlign::Top ? 0 : parent->height() - panel.height(),
        parent->width(), panel.height());
}

PanelAlign PanelGeometry::align(const QWidget& panel)
{
    return PanelAlign(panel.property(kAlignProperty).toInt());
}

void PanelGeometry::setHeight(QWidget& panel, int height)
{
    // A layout would override a plain resize, so the height is fixed there.
    if (parentBox(panel))
        panel.setFixedHeight(height);
    else
        panel.resize(panel.width(), height);
    // Keeps the bottom edge on the parent's: in a parent 400 high, a height of 100 puts the top at
    // 300.
    if (align(panel) == PanelAlign::Bottom && !parentBox(panel) && panel.parentWidget())
        panel.move(panel.x(), panel.parentWidget()->height() - height);
}

void PanelGeometry::apply(
    QWidget& panel, TExpandState state, int expandedHeight, const QList<QWidget*>& keep)
{
    const bool show = state == esExpand;
    if (!show)
        setHeight(panel, kCollapsedHeight);
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The kept widgets are the panel's own buttons, needed to bring it back; child windows,
        // such as dialogs owned by the panel, are not part of its surface.
        if (!keep.contains(child) && !child->isWindow())
            child->setVisible(show);
    }
    if (show)
        setHeight(panel, expandedHeight);
}

// ---- TExpandButton ----

TExpandButton::TExpandButton(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(9, 9);
    setAttribute(Qt::WA_Hover);
}

void TExpandButton::setState(TExpandState state)
{
    // No signal is sent from here, only from click, so a panel may call this while handling that
    // signal without starting a loop.
    state_ = state;
    update();
    applyToPanel();
}

void TExpandButton::setPanel(QWidget* panel)
{
    panel_ = panel;
    if (!panel)
        return;
    setParent(panel);
    move(1, 1);
    // setParent hides a widget, so it must be shown again. The height read next becomes the
    // expanded one: the panel has to be handed over at its full height.
    show();
    expandedHeight_ = panel->height();
}

void TExpandButton::applyToPanel()
{
    if (panel_)
        PanelGeometry::apply(*panel_, state_, expandedHeight_, { this });
}

void TExpandButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    QPolygon triangle;
    if (state_ == esExpand)
        triangle << QPoint(0, 2) << QPoint(8, 2) << QPoint(4, 6);
    else
        triangle << QPoint(2, 0) << QPoint(2, 8) << QPoint(6, 4);
    p.setPen(pal.color(QPalette::WindowText));
    p.setBrush(pal.color(QPalette::Window));
    p.drawPolygon(triangle);
    if (hot_) {
        // Relief: a light stroke on the upper side, a dark one on the lower.
        if (state_ == esExpand) {
            line(p, pal.color(QPalette::Light), 1, 3, 7, 3);
            line(p, pal.color(QPalette::Dark), 4, 5, 6, 3);
        } else {
            line(p, pal.color(QPalette::Light), 3, 1, 3, 7);
            line(p, pal.color(QPalette::Dark), 3, 7, 5, 4);
        }
    }
}

void TExpandButton::enterEvent(QEnterEvent*)
{
    hot_ = effect_;
    update();
}

void TExpandButton::leaveEvent(QEvent*)
{
    hot_ = false;
    update();
}

void TExpandButton::mousePressEvent(QMouseEvent*)
{
    pressed_ = true;
    dragging_ = canMove_ && panel_ && panel_->parentWidget();
}

void TExpandButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    PanelGeometry::setAlign(*panel_, PanelAlign::None);
    moved_ = true;
    if (viewMoving_)
        moveTo(*panel_, draggedTop(*panel_, int(event->position().y())));
}

void TExpandButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && moved_) {
        const int top = draggedTop(*panel_, int(event->position().y()));
        PanelGeometry::setAlign(*panel_, dockFor(top, panel_->parentWidget()->height()));
    }
    dragging_ = false;
    const bool wasPressed = pressed_;
    pressed_ = false;
    // Only a release over the button counts as a click. moved_ is cleared after it because click
    // reads the flag to tell the end of a visible drag from a real click.
    if (wasPressed && rect().contains(event->position().toPoint()))
        click();
    moved_ = false;
}

void TExpandButton::click()
{
    if (viewMoving_ && moved_) {
        moved_ = false;
        return;
    }
    if (state_ == esCollapse) {
        setState(esExpand);
        Q_EMIT expanded();
    } else {
        setState(esCollapse);
        Q_EMIT collapsed();
    }
}

// ---- TCloseButton ----

TCloseButton::TCloseButton(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(10, 10);
    setAttribute(Qt::WA_Hover);
}

void TCloseButton::setActive(bool on)
{
    active_ = on;
    update();
}

QColor TCloseButton::crossColor() const
{
    // An inactive cross is drawn in the window colour, so it does not show against a background of
    // that colour.
    return active_ ? QColor(Qt::black) : palette().color(QPalette::Window);
}

void TCloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor cross = crossColor();
    // Two doubled diagonals.
    line(p, cross, 2, 2, 7, 7);
    line(p, cross, 3, 2, 8, 7);
    line(p, cross, 7, 2, 2, 7);
    line(p, cross, 8, 2, 3, 7);
    if (!hot_)
        return;
    const bool sunken = pressed_;
    const QColor topLeft = pal.color(sunken ? QPalette::Dark : QPalette::Light);
    const QColor bottomRight = pal.color(sunken ? QPalette::Light : QPalette::Dark);
    line(p, topLeft, 0, 0, width() - 1, 0);
    line(p, topLeft, 0, 0, 0, height() - 1);
    line(p, bottomRight, 0, height() - 1, width() - 1, height() - 1);
    line(p, bottomRight, width() - 1, 0, width() - 1, height() - 1);
}

void TCloseButton::enterEvent(QEnterEvent*)
{
    hot_ = true;
    update();
}

void TCloseButton::leaveEvent(QEvent*)
{
    hot_ = false;
    update();
}

void TCloseButton::mousePressEvent(QMouseEvent* event)
{
    if (active_ && event->button() == Qt::LeftButton)
        pressed_ = true;
    update();
}

void TCloseButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (!active_ || !wasPressed || !rect().contains(event->position().toPoint()))
        return;
    QWidget* sender = this;
    if (auto* panel = qobject_cast<TSpecialPanel*>(parentWidget())) {
        // The panel is hidden before closed goes out, and is named as the sender; under another
        // kind of parent the button reports itself and hides nothing.
        panel->hide();
        sender = panel;
    }
    Q_EMIT closed(sender);
}

// ---- TSpecialPanel ----

TSpecialPanel::TSpecialPanel(QWidget* parent)
    : QWidget(parent)
    , expand_(new TExpandButton(this))
    , close_(new TCloseButton(this))
{
    resize(180, expandedHeight_);
    expand_->move(1, 1);
    expand_->setEffect(true);
    close_->move(width() - 12, 1);
    close_->setActive(canClose_);
    connect(expand_, &TExpandButton::expanded, this, [this] { setState(esExpand); });
    connect(expand_, &TExpandButton::collapsed, this, [this] { setState(esCollapse); });
    connect(close_, &TCloseButton::closed, this, &TSpecialPanel::closed);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // now is null when no widget has the focus any more, which counts as leaving too.
        if (old && isAncestorOf(old) && !(now && isAncestorOf(now)))
            Q_EMIT exited(parentWidget());
    });
}

void TSpecialPanel::setShowBars(bool on)
{
    showBars_ = on;
    update();
}

void TSpecialPanel::setFrame(bool on)
{
    frame_ = on;
    update();
}

void TSpecialPanel::setCanClose(bool on)
{
    canClose_ = on;
    close_->setActive(on);
}

void TSpecialPanel::setState(TExpandState state)
{
    // A click reaches this method through the button's signal, with the button already changed;
    // the panel's own state still differs, so its children are switched and its own signal goes
    // out once.
    if (state == state_) {
        expand_->setState(state); // the drawn state follows in any case
        return;
    }
    state_ = state;
    expand_->setState(state);
    applyState(true);
}

void TSpecialPanel::applyState(bool notify)
{
    // Tells resizeEvent that the height comes from a state change, so it is not taken for a new
    // expanded height.
    applying_ = true;
    PanelGeometry::apply(*this, state_, expandedHeight_, { expand_, close_ });
    applying_ = false;
    if (!notify)
        return;
    if (state_ == esCollapse)
        Q_EMIT collapsed();
    else
        Q_EMIT expanded();
}

void TSpecialPanel::resizeEvent(QResizeEvent*)
{
    update();
    if (state_ == esExpand && !applying_)
        expandedHeight_ = height();
    // The button is 10 wide, so 12 from the right leaves 2 pixels: at width 180 it covers 168 to
    // 177.
    close_->move(width() - 12, 1);
    Q_EMIT resized();
}

void TSpecialPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const int w = width();
    const int h = height();
    if (frame_ && state_ == esExpand) {
        const int top = 11;
        line(p, dark, 1, top, 1, h - 3);
        line(p, dark, w - 3, top, w - 3, h - 3);
        line(p, dark, 1, h - 3, w - 3, h - 3);
        line(p, light, 2, top, 2, h - 2);
        line(p, light, w - 2, top, w - 2, h - 2);
        line(p, light, 2, h - 2, w - 2, h - 2);
        if (!showBars_) {
            line(p, dark, 12, 4, w - 15, 4);
            line(p, light, 12, 5, w - 15, 5);
        }
    }
    if (showBars_) {
        line(p, light, 12, 2, w - 15, 2);
        line(p, dark, 12, 3, w - 15, 3);
        line(p, light, 12, 5, w - 15, 5);
        line(p, dark, 12, 6, w - 15, 6);
    }
}

bool TSpecialPanel::onTitleStrip(const QPoint& at) const
{
    // With bars the whole surface drags the panel. Without them only the strip between the two
    // buttons does: at width 180, x from 12 to 165 and y up to 6.
    return showBars_ || (at.x() >= 12 && at.x() <= width() - 15 && at.y() < 7);
}

void TSpecialPanel::mousePressEvent(QMouseEvent* event)
{
    dragging_ = parentWidget() && onTitleStrip(event->position().toPoint());
    Q_EMIT mousePressed(event);
}

void TSpecialPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        PanelGeometry::setAlign(*this, PanelAlign::None);
        moveTo(*this, draggedTop(*this, int(event->position().y())));
    }
    Q_EMIT mouseMoved(event);
}

void TSpecialPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // Align() is None once a move has undocked the panel, so a click on a docked one does not dock
    // it anew. Without bars the panel stays where it was dropped.
    if (dragging_ && showBars_ && Align() == PanelAlign::None) {
        const int top = draggedTop(*this, int(event->position().y()));
        setAlign(dockFor(top, parentWidget()->height()));
    }
    dragging_ = false;
    Q_EMIT mouseReleased(event);
}

} // namespace forms
