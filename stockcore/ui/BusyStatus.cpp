#include "stockcore/ui/BusyStatus.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>

namespace stock
{
namespace
{

void colour(QStatusBar* bar, const QColor& background)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, background);
    bar->setPalette(p);
    bar->setAutoFillBackground(true);
}

} // namespace

QStatusBar* addStatusBar(QWidget* parent, QBoxLayout* layout)
{
    auto* bar = new QStatusBar(parent);
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    layout->addWidget(bar);
    return bar;
}

void showBusy(QStatusBar* bar, const QString& text)
{
    colour(bar, Qt::red);
    bar->showMessage(text);
    // Painted at once, letting no event in: a window closed here would see its treatment go on.
    bar->repaint();
}

void showIdle(QStatusBar* bar, const QString& text)
{
    colour(bar, QApplication::palette().color(QPalette::Button));
    bar->showMessage(text);
}

} // namespace stock
