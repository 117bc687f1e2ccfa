#include "platform/forms/Layouts.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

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

void widenNow(QWidget* container)
{
    const int unset = QLineEdit().maxLength();
    for (QLineEdit* edit : container->findChildren<QLineEdit*>()) {
        if (edit->maxLength() >= unset)
            continue;
        const int chars = std::min(edit->maxLength(), kFieldChars);
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins margins = edit->textMargins();
        const int width = chars * edit->fontMetrics().averageCharWidth() + margins.left()
            + margins.right() + 2 * 2 + 2 * frame;
        edit->setMinimumWidth(std::max(edit->minimumWidth(), width));
    }
}

// A field bound to a dataset learns its length when the dataset opens: the widths are taken
// again each time the window shows.
class WidenOnShow : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            widenNow(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

void widenFields(QWidget* container)
{
    widenNow(container);
    container->installEventFilter(new WidenOnShow(container));
}

void showAllColumns(QTableView* grid)
{
    const QHeaderView* header = grid->horizontalHeader();
    int width = 2 * grid->frameWidth()
        + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    if (grid->verticalHeader()->isVisible())
        width += grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            width += header->sectionSize(c);
    grid->setMinimumWidth(std::max(grid->minimumWidth(), width));
}

} // namespace forms
