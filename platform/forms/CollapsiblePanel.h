#pragma once
// The collapsible panel: TSpecialPanel, a container with a small title strip that the
// user collapses to a thin bar and expands again, drags up and down inside its parent and
// drops so that it docks at the top or the bottom, and closes; TExpandButton, the triangle
// that collapses and expands a panel (usable alone on any widget); TCloseButton, the cross
// that closes (a click hides the TSpecialPanel it sits on).
//
// Docking: a panel aligned at the top or the bottom takes the whole width of its parent
// there; in a parent laid out by a vertical box layout it becomes the first or the last
// item of that layout.
#include <QPointer>
#include <QWidget>

class QPainter;

namespace forms
{

enum TExpandState { esExpand = 0, esCollapse = 1 };
enum class PanelAlign { None, Top, Bottom };

// Where a panel dropped at `top` in a parent of `parentHeight` docks.
PanelAlign dockFor(int top, int parentHeight);
// The top of a dragged panel, held inside its parent.
int heldTop(int top, int panelHeight, int parentHeight);

inline constexpr int kCollapsedHeight = 11;

// The height, alignment and visibility of a panel's children that collapsing and docking
// change, on any widget (the expand button used alone).
class PanelGeometry
{
public:
    static void setAlign(QWidget& panel, PanelAlign align);
    static PanelAlign align(const QWidget& panel);
    // Collapsed: every child other than `keep` hidden and the height 11; expanded: the
    // children shown and the height `expandedHeight`.
    static void apply(
        QWidget& panel, TExpandState state, int expandedHeight, const QList<QWidget*>& keep);
    static void setHeight(QWidget& panel, int height);
};

class TExpandButton : public QWidget
{
    Q_OBJECT
public:
    explicit TExpandButton(QWidget* parent = nullptr);

    TExpandState State() const { return state_; }
    void setState(TExpandState state);
    bool Effect() const { return effect_; }
    void setEffect(bool on) { effect_ = on; }
    bool CanMove() const { return canMove_; }
    void setCanMove(bool on) { canMove_ = on; }
    bool ViewMoving() const { return viewMoving_; }
    void setViewMoving(bool on) { viewMoving_ = on; }
    QWidget* Panel() const { return panel_; }
    // Places the button at (1, 1) in the panel and remembers the panel's height as its
    // expanded height.
    void setPanel(QWidget* panel);
    bool hot() const { return hot_; }

Q_SIGNALS:
    void expanded();
    void collapsed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void click();
    void applyToPanel();

    TExpandState state_ = esExpand;
    bool effect_ = false;
    bool canMove_ = true;
    bool viewMoving_ = true;
    bool hot_ = false;
    bool dragging_ = false;
    bool moved_ = false;
    bool pressed_ = false;
    int expandedHeight_ = 0;
    QPointer<QWidget> panel_;
};

class TCloseButton : public QWidget
{
    Q_OBJECT
public:
    explicit TCloseButton(QWidget* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool on);
    bool hot() const { return hot_; }
    bool pressed() const { return pressed_; }
    // The colour of the cross: black when active, the background colour when not.
    QColor crossColor() const;

Q_SIGNALS:
    // `sender` is the TSpecialPanel hidden by the click, else the button.
    void closed(QWidget* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool active_ = true;
    bool hot_ = false;
    bool pressed_ = false;
};

class TSpecialPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TSpecialPanel(QWidget* parent = nullptr);

    bool ShowBars() const { return showBars_; }
    void setShowBars(bool on);
    TExpandState State() const { return state_; }
    void setState(TExpandState state);
    bool Frame() const { return frame_; }
    void setFrame(bool on);
    bool CanClose() const { return canClose_; }
    void setCanClose(bool on);
    PanelAlign Align() const { return PanelGeometry::align(*this); }
    void setAlign(PanelAlign align) { PanelGeometry::setAlign(*this, align); }
    // The height the panel takes back when expanded.
    int expandedHeight() const { return expandedHeight_; }

    TExpandButton* expandButton() const { return expand_; }
    TCloseButton* closeButton() const { return close_; }

Q_SIGNALS:
    void closed(QWidget* sender);
    void expanded();
    void collapsed();
    void resized();
    // Fired when the focus leaves the panel, with the parent as sender.
    void exited(QWidget* sender);
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyState(bool notify);
    bool onTitleStrip(const QPoint& at) const;

    TExpandButton* expand_;
    TCloseButton* close_;
    bool showBars_ = true;
    bool frame_ = false;
    bool canClose_ = true;
    bool dragging_ = false;
    TExpandState state_ = esExpand;
    int expandedHeight_ = 40;
    bool applying_ = false;
};

} // namespace forms
