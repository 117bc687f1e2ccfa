#include "platform/forms/testing/Clipping.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

#include "platform/forms/Layouts.h"

namespace forms
{
namespace
{

// The text as drawn: the mnemonic marks taken out.
QString shownText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The width of the widest line of a plain text.
int textWidth(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget* w, const QString& text)
{
    const QString name = w->objectName().isEmpty()
        ? QString::fromLatin1(w->metaObject()->className())
        : w->objectName();
    return QStringLiteral("%1 « %2 »").arg(name, text);
}

QString tooNarrow(const QWidget* w, const QString& text, int has, int needs)
{
    return QStringLiteral("%1 : %2 px pour %3 px").arg(describe(w, text)).arg(has).arg(needs);
}

// Shown now, as far as the window goes.
bool shown(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->width() > 0;
}

void checkTabBar(const QTabBar* bar, QStringList& cut)
{
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (arrow->isVisible() && arrow->arrowType() != Qt::NoArrow) {
            cut << QStringLiteral("%1 : barre d'onglets qui défile").arg(describe(bar, QString()));
            return;
        }
    const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = shownText(bar->tabText(i));
        const int needs = textWidth(bar->fontMetrics(), text) + space;
        if (bar->isTabVisible(i) && bar->tabRect(i).width() < needs)
            cut << tooNarrow(bar, text, bar->tabRect(i).width(), needs);
    }
}

// The button's text against the room its style leaves for it.
void checkButton(const QAbstractButton* button, QStringList& cut)
{
    const QString text = shownText(button->text());
    if (text.isEmpty() || qobject_cast<const QToolButton*>(button))
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int needs = textWidth(button->fontMetrics(), text);
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault() || push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (!button->icon().isNull())
            needs += button->iconSize().width() + 4;
        // The text of a push button keeps the style's button margin clear of the frame on
        // each side: a text that runs to the frame reads as cut.
        needs += 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    } else if (button->inherits("QCheckBox")) {
        contents = QStyle::SE_CheckBoxContents;
    } else if (button->inherits("QRadioButton")) {
        contents = QStyle::SE_RadioButtonContents;
    } else {
        return;
    }
    const int has = button->style()->subElementRect(contents, &option, button).width();
    if (has < needs)
        cut << tooNarrow(button, text, has, needs);
}

void checkLabel(const QLabel* label, QStringList& cut)
{
    if (label->wordWrap() || label->text().isEmpty())
        return;
    QString text = label->text();
    int needs = 0;
    if (label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(text);
        needs = int(document.idealWidth());
        text = document.toPlainText();
    } else {
        if (label->buddy())
            text = shownText(text);
        needs = textWidth(label->fontMetrics(), text);
    }
    const int has
        = label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    if (has < needs)
        cut << tooNarrow(label, text, has, needs);
}

// A line of text narrower than what it holds, or than the length it takes when the program
// sets one (up to kShortLine characters: a longer text may scroll in its edit). The search
// panel of a grid, frameless, takes the width of its column.
constexpr int kShortLine = 20;

void checkEdit(const QLineEdit* edit, QStringList& cut)
{
    if (edit->echoMode() != QLineEdit::Normal
        || edit->window()->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const QFontMetrics metrics = edit->fontMetrics();
    const QMargins margins = edit->textMargins();
    // The frame and the style's inner margin of a line edit (as QLineEdit::sizeHint counts).
    const int has = edit->width() - margins.left() - margins.right() - 2 * 2
        - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    const int length = edit->maxLength() < QLineEdit().maxLength() ? edit->maxLength() : 0;
    const int room = std::min(length, kShortLine) * metrics.averageCharWidth();
    const int needs = std::max(room, metrics.horizontalAdvance(edit->text()));
    if (has < needs)
        cut << tooNarrow(edit, edit->text(), has, needs);
}

// A window as wide as the area it opens in can be no wider: the columns that its grids cannot
// show scroll into sight, the one at the grid's edge with them.
void checkHeader(const QHeaderView* header, bool screenWide, QStringList& cut)
{
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
            continue;
        const QString caption = model->headerData(i, Qt::Horizontal).toString();
        if (caption.isEmpty())
            continue;
        QFont font = header->font();
        const QVariant modelFont = model->headerData(i, Qt::Horizontal, Qt::FontRole);
        if (modelFont.isValid())
            font = qvariant_cast<QFont>(modelFont);
        const int needs = textWidth(QFontMetrics(font), caption) + 2 * margin;
        // Where the caption is drawn, the grid scrolled to its start: a caption that runs out
        // of the grid is cut as well as one in too narrow a section.
        const int size = header->sectionSize(i);
        const int left = header->sectionPosition(i);
        const Qt::Alignment align = header->defaultAlignment();
        const int start = align & Qt::AlignLeft ? left
            : align & Qt::AlignRight            ? left + size - needs
                                                : left + (size - needs) / 2;
        if (size < needs)
            cut << tooNarrow(header, caption, size, needs);
        else if (!screenWide && left < header->viewport()->width()
            && start + needs > header->viewport()->width())
            cut << tooNarrow(header, caption, header->viewport()->width() - start, needs);
    }
}

// An edit, list or spin box that a user types into, as opposed to one inside another control.
bool isField(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (!qobject_cast<const QLineEdit*>(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return false;
    return true;
}

QRect placeIn(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Just above the other, with the other's columns under it.
bool justAbove(const QRect& upper, const QRect& lower)
{
    return upper.bottom() <= lower.top() && lower.top() - upper.bottom() <= lower.height()
        && upper.left() < lower.right() && upper.right() > lower.left();
}

// A label naming the field: its buddy, on its left on the same line, or just above it.
bool labelled(const QWidget* field, const QWidget* window)
{
    const QRect at = placeIn(field, window);
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!shown(label, window) || label->text().trimmed().isEmpty())
            continue;
        if (label->buddy() == field)
            return true;
        const QRect l = placeIn(label, window);
        if ((l.right() <= at.left() && l.center().y() >= at.top() && l.center().y() <= at.bottom())
            || justAbove(l, at))
            return true;
    }
    for (const QWidget* p = field->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* group = qobject_cast<const QGroupBox*>(p))
            if (!group->title().isEmpty())
                return true;
    return false;
}

// A field has a caption: a label of its own, or it goes on the line of a labelled field just
// above it (a second address line), or a grid just above it names it by its columns; a page
// of tabs without labels is named by its tab. A popup (a grid's search) needs none.
bool hasCaption(const QWidget* field, const QWidget* window)
{
    if (labelled(field, window))
        return true;
    if (field->window()->windowFlags().testFlag(Qt::Popup)
        || field->window()->windowFlags().testFlag(Qt::FramelessWindowHint))
        return true;
    const QRect at = placeIn(field, window);
    for (const QWidget* other : window->findChildren<QWidget*>()) {
        if (other == field || !shown(other, window) || !justAbove(placeIn(other, window), at))
            continue;
        if (qobject_cast<const QAbstractItemView*>(other)
            || (isField(other) && hasCaption(other, window)))
            return true;
    }
    if (const QWidget* page = field->parentWidget())
        if (page->parentWidget() && page->parentWidget()->inherits("QStackedWidget")
            && page->parentWidget()->parentWidget()
            && qobject_cast<const QTabWidget*>(page->parentWidget()->parentWidget()))
            return page->findChildren<QLabel*>().isEmpty();
    return false;
}

// A widget smaller than its layout needs: its lines run over each other.
void checkCrushed(const QWidget* w, QStringList& cut)
{
    const QLayout* layout = w->layout();
    if (!layout)
        return;
    QSize needs = layout->totalMinimumSize();
    // Lines that wrap need the height of the width they have.
    if (layout->hasHeightForWidth())
        needs.setHeight(layout->totalHeightForWidth(w->width()));
    if (w->width() < needs.width() || w->height() < needs.height())
        cut << QStringLiteral("%1 : %2×%3 px pour %4×%5 px, des lignes se chevauchent")
                   .arg(describe(w, QString()))
                   .arg(w->width())
                   .arg(w->height())
                   .arg(needs.width())
                   .arg(needs.height());
}

void checkShown(QWidget* window, bool screenWide, QStringList& cut)
{
    if (window->isVisible())
        checkCrushed(window, cut);
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (shown(w, window))
            checkCrushed(w, cut);
    for (const QTabBar* bar : window->findChildren<QTabBar*>())
        if (shown(bar, window))
            checkTabBar(bar, cut);
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (shown(button, window))
            checkButton(button, cut);
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (shown(label, window))
            checkLabel(label, cut);
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (shown(w, window) && isField(w) && qobject_cast<const QLineEdit*>(w))
            checkEdit(static_cast<const QLineEdit*>(w), cut);
    for (const QHeaderView* header : window->findChildren<QHeaderView*>())
        if (shown(header, window))
            checkHeader(header, screenWide, cut);
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (shown(w, window) && isField(w) && !hasCaption(w, window))
            cut << QStringLiteral("%1 : champ sans libellé").arg(describe(w, QString()));
}

void settle(QWidget* window)
{
    QApplication::sendPostedEvents();
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->activate();
    if (window->layout())
        window->layout()->activate();
    QApplication::sendPostedEvents();
}

// What opens on the screen: the window's MDI frame for a child of the main window, else the
// top-level window.
QWidget* openedFrame(QWidget* window)
{
    return qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget()
                                                                : window->window();
}

// The window as opened lies inside the area it opens in: the screen's available area, or the
// MDI area for a child of the main window.
void checkFitsScreen(QWidget* window, QStringList& cut)
{
    QWidget* frame = openedFrame(window);
    const QRect area = openingArea(frame);
    // A maximised window is the screen's, sized by the window system (borders may lie
    // beyond the screen's edges).
    if (frame->isWindow() && (frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    // The window's own area lies inside the screen, and its frame is no larger than it.
    if (area.isEmpty()
        || (area.contains(frame->geometry()) && outer.width() <= area.width()
            && outer.height() <= area.height()))
        return;
    cut << QStringLiteral("%1 : fenêtre de %2×%3 px en %4,%5 hors de l'écran disponible %6×%7 px")
               .arg(describe(frame, frame->windowTitle()))
               .arg(outer.width())
               .arg(outer.height())
               .arg(outer.x())
               .arg(outer.y())
               .arg(area.width())
               .arg(area.height());
}

// The window (its frame, for a child of the main window) takes the whole width of the area it
// opens in.
bool asWideAsItsArea(QWidget* window)
{
    QWidget* frame = openedFrame(window);
    const QRect area = openingArea(frame);
    const QRect outer = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    return !area.isEmpty() && outer.width() >= area.width();
}

} // namespace

QStringList clippedParts(QWidget* window)
{
    QStringList cut;
    settle(window);
    checkFitsScreen(window, cut);
    const bool screenWide = asWideAsItsArea(window);
    checkShown(window, screenWide, cut);
    // The pages out of sight, one after the other.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!shown(tabs, window))
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            settle(window);
            checkShown(tabs->widget(i), screenWide, cut);
        }
        tabs->setCurrentIndex(current);
        settle(window);
    }
    cut.removeDuplicates();
    return cut;
}

namespace
{

// The window as it opens on another screen: the top-level window holding it moved there (a
// main window, for a child of its MDI area, filling the screen), then the window fitted as
// the forms kit fits a window it opens. Its place and size are given back at the end of the
// scope (what the fitting built, such as a scroll area, stays).
class OnScreen
{
public:
    OnScreen(QWidget* window, QScreen* screen)
        : top_(window->window())
        , frame_(
              qobject_cast<QMdiSubWindow*>(window->parentWidget()) ? window->parentWidget() : top_)
        , screen_(top_->screen())
        , topPlace_(top_->geometry())
        , framePlace_(frame_->geometry())
    {
        top_->setScreen(screen);
        const QRect area = screen->availableGeometry();
        if (frame_ != top_) {
            const QSize border = top_->frameGeometry().size() - top_->size();
            top_->setGeometry(QRect(area.topLeft(), area.size() - border));
        } else {
            top_->move(area.topLeft());
        }
        settle(top_);
        fitInsideScreen(window);
        settle(top_);
    }
    ~OnScreen()
    {
        top_->setScreen(screen_);
        top_->setGeometry(topPlace_);
        if (frame_ != top_)
            frame_->setGeometry(framePlace_);
        settle(top_);
    }
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

private:
    QWidget* top_;
    QWidget* frame_;
    QScreen* screen_;
    QRect topPlace_;
    QRect framePlace_;
};

void report(const QWidget* window, const QStringList& cut, const QString& where)
{
    for (const QString& part : cut)
        ADD_FAILURE() << "Coupé dans " << window->objectName().toStdString() << " « "
                      << window->windowTitle().toStdString() << " »" << where.toStdString() << " : "
                      << part.toStdString();
}

} // namespace

void expectNothingClipped(QWidget* window)
{
    ASSERT_NE(window, nullptr);
    if (!window->isVisible())
        window->show();
    report(window, clippedParts(window), QString());
    // Opened on each other screen of the tests (the small one, and one of twice its pixels at
    // a scale of 2): nothing cut there either.
    QScreen* current = window->window()->screen();
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen == current)
            continue;
        const OnScreen there(window, screen);
        const qreal scale = screen->devicePixelRatio();
        const QSize size = screen->geometry().size() * scale;
        QString where
            = QStringLiteral(" sur un écran de %1×%2").arg(size.width()).arg(size.height());
        if (scale != 1)
            where += QStringLiteral(" à l'échelle %1").arg(scale);
        report(window, clippedParts(window), where);
    }
}

} // namespace forms
