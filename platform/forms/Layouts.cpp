#include "platform/forms/Layouts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>

namespace forms
{

void keepTextClear(QPushButton* button)
{
    QStyle* style = button->style();
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const int width = button->fontMetrics().horizontalAdvance(text)
        + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
        + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button)
        + 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, button);
    button->setMinimumWidth(std::max(button->minimumWidth(), width));
}

void showWholeTabs(QTabWidget* tabs)
{
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideNone);
}

namespace
{

// What changes on a page out of sight (a tab not shown: a field filled or widened once its
// dataset opened) does not reach the window's layout by itself: a hidden page's layouts are
// not taken again, and the window keeps the size its tabs needed before. The layouts are taken
// again from the innermost out, so that the window has the size that every page needs rather
// than growing when such a page shows.
void layOutAgain(QWidget* window)
{
    const QList<QWidget*> inside = window->findChildren<QWidget*>();
    for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
        QWidget* w = *it;
        if (w->isWindow())
            continue;
        if (QLayout* layout = w->layout()) {
            layout->invalidate();
            layout->activate();
        }
        // A tab widget places its pages itself: its size is asked again.
        if (qobject_cast<QTabWidget*>(w))
            w->updateGeometry();
    }
    if (QLayout* layout = window->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Whether a field grew.
bool widenNow(QWidget* container)
{
    const int unset = QLineEdit().maxLength();
    bool grown = false;
    for (QLineEdit* edit : container->findChildren<QLineEdit*>()) {
        if (edit->maxLength() >= unset)
            continue;
        const int chars = std::min(edit->maxLength(), kFieldChars);
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        const int width = chars * edit->fontMetrics().averageCharWidth() + margins.left()
            + margins.right() + 2 * 2 + 2 * frame;
        if (width > edit->minimumWidth()) {
            edit->setMinimumWidth(width);
            grown = true;
        }
    }
    return grown;
}

// A field bound to a dataset learns its length when the dataset opens: the widths are taken
// again each time the window shows.
class WidenOnShow : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* container = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && widenNow(container))
            layOutAgain(container);
        return false;
    }
};

} // namespace

void widenFields(QWidget* container)
{
    widenNow(container);
    container->installEventFilter(new WidenOnShow(container));
}

namespace
{

// The width of the columns that the header shows, the frame and a vertical scroll bar around.
int columnsWidth(const QAbstractItemView* view, const QHeaderView* header)
{
    int width = 2 * view->frameWidth()
        + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += header->sectionSize(c);
    return width;
}

// The width of the grid's visible columns with its row heading.
int neededWidth(const QTableView* grid)
{
    int width = columnsWidth(grid, grid->horizontalHeader());
    if (grid->verticalHeader()->isVisible())
        width += grid->verticalHeader()->sizeHint().width();
    return width;
}

int neededHeight(const QTableView* grid)
{
    const QHeaderView* rows = grid->verticalHeader();
    int height = 2 * grid->frameWidth()
        + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (!grid->horizontalHeader()->isHidden())
        height += grid->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < rows->count(); ++r)
        if (!rows->isSectionHidden(r))
            height += rows->sectionSize(r);
    return height;
}

} // namespace

void showAllColumns(QTableView* grid)
{
    grid->setMinimumWidth(std::max(grid->minimumWidth(), neededWidth(grid)));
}

void showAllRows(QTableView* grid)
{
    grid->setMinimumHeight(std::max(grid->minimumHeight(), neededHeight(grid)));
}

namespace
{

// The borders and title bar that the window system adds around a top-level window: known once
// it shows, guessed before.
QSize frameAround(const QWidget* window)
{
    if (!window->isWindow())
        return QSize(0, 0);
    return window->isVisible() ? window->frameGeometry().size() - window->size() : QSize(16, 40);
}

} // namespace

void openToShowAll(QWidget* window, QTableView* grid)
{
    window->ensurePolished();
    const QSize around = window->sizeHint() - grid->sizeHint();
    QSize size = around + QSize(neededWidth(grid), neededHeight(grid));
    const QRect area = openingArea(window);
    if (!area.isEmpty())
        size = size.boundedTo(area.size() - frameAround(window));
    window->resize(size.expandedTo(window->minimumSizeHint()));
}

void showAllColumns(QTreeView* list)
{
    for (int c = 0; c < list->header()->count(); ++c)
        if (!list->isColumnHidden(c))
            list->resizeColumnToContents(c);
    list->setMinimumWidth(std::max(list->minimumWidth(), columnsWidth(list, list->header())));
}

namespace
{

// The frame that the user moves: the MDI frame of a child, else the top-level window.
QWidget* movedFrame(QWidget* window)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return sub;
    return window->window();
}

QRect screenArea(const QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

QRect openingArea(const QWidget* window)
{
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window->parentWidget()))
        if (const QMdiArea* area = sub->mdiArea(); area && area->isVisible())
            return area->viewport()->rect();
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(window))
        if (const QMdiArea* area = sub->mdiArea(); area && area->isVisible())
            return area->viewport()->rect();
    return screenArea(window);
}

namespace
{

// A layout of buttons alone (with their spacing): a window's foot row.
bool buttonsOnly(QLayout* layout)
{
    bool any = false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->spacerItem())
            continue;
        if (!qobject_cast<QAbstractButton*>(item->widget()))
            return false;
        any = true;
    }
    return any;
}

// The content of `window` goes into a scroll area that fills it, the buttons of its foot row
// (the last line of a column of lines) staying under the area, in sight: the window may then
// be smaller than its content, which keeps the size it needs and scrolls.
void scrollContent(QWidget* window)
{
    QLayout* layout = window->layout();
    // A main window's own layout holds its bars around the central widget: never moved.
    if (!layout || qobject_cast<QMainWindow*>(window)
        || window->findChild<QScrollArea*>(
            QString::fromLatin1(kWindowScroll), Qt::FindDirectChildrenOnly))
        return;
    QWidget* focus = window->focusWidget();
    const QMargins margins = layout->contentsMargins();
    QLayout* foot = nullptr;
    if (auto* column = qobject_cast<QBoxLayout*>(layout);
        column && column->direction() == QBoxLayout::TopToBottom && column->count() > 1) {
        QLayout* last = column->itemAt(column->count() - 1)->layout();
        if (last && buttonsOnly(last)) {
            column->takeAt(column->count() - 1);
            foot = last;
        }
    }
    // The layout, and every widget it places, move onto the area's content.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("windowContent"));
    content->setLayout(layout);
    auto* area = new QScrollArea(window);
    area->setObjectName(QString::fromLatin1(kWindowScroll));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(area, 1);
    if (foot) {
        foot->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
        outer->addLayout(foot);
    }
    if (window->isVisible())
        area->show();
    outer->activate();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace

void fitInsideScreen(QWidget* window)
{
    QWidget* frame = movedFrame(window);
    const QRect area = openingArea(frame);
    if (area.isEmpty())
        return;
    frame->ensurePolished();
    // The window opens at the size that every page of its tabs needs.
    layOutAgain(window);
    // The title bar and borders around a top-level window, once the window system drew them
    // (a window placed over the whole area before it shows keeps that place).
    const QSize margins = frame->isVisible() ? frameAround(frame) : QSize(0, 0);
    const QSize room = area.size() - margins;
    // Content that needs more than the room scrolls, rather than running out of the screen or
    // over itself.
    const QSize needs = frame->minimumSizeHint().expandedTo(frame->minimumSize());
    if (needs.width() > room.width() || needs.height() > room.height())
        scrollContent(window);
    // A window not yet resized by anyone opens at its layout's size.
    const QSize size = frame->testAttribute(Qt::WA_Resized) || frame->isVisible()
        ? frame->size()
        : frame->sizeHint().expandedTo(frame->minimumSizeHint());
    if (size.width() > room.width() || size.height() > room.height())
        frame->resize(size.boundedTo(room)
                          .expandedTo(frame->minimumSize())
                          .expandedTo(frame->minimumSizeHint()));
    if (!frame->isVisible())
        return;
    const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    QPoint shift(0, 0);
    if (outer.right() > area.right())
        shift.rx() = area.right() - outer.right();
    if (outer.bottom() > area.bottom())
        shift.ry() = area.bottom() - outer.bottom();
    if (outer.left() + shift.x() < area.left())
        shift.rx() = area.left() - outer.left();
    if (outer.top() + shift.y() < area.top())
        shift.ry() = area.top() - outer.top();
    if (!shift.isNull())
        frame->move(frame->pos() + shift);
}

} // namespace forms
