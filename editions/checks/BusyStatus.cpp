/*
 * Shows the state of a long treatment that runs on the interface thread: a coloured status bar and
 * a progress window, both repainted by running the event loop between pieces of work.
 */
#include "editions/checks/BusyStatus.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QProgressDialog>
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
    // The treatment that follows blocks the event loop, so the red bar has to be painted now.
    QApplication::processEvents();
}

void showIdle(QStatusBar* bar, const QString& text)
{
    colour(bar, QApplication::palette().color(QPalette::Button));
    bar->showMessage(text);
}

QProgressDialog* progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable)
{
    auto* progress = new QProgressDialog(parent);
    progress->setObjectName(QStringLiteral("progressWindow"));
    progress->setWindowTitle(title);
    // Without these two settings, reaching the last step would reset and hide the window while
    // work may remain.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, steps);
    // A null text removes the cancel button.
    progress->setCancelButtonText(cancellable ? QStringLiteral("Annuler") : QString());
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    QApplication::processEvents();
    return progress;
}

void showStep(QProgressDialog* progress, const QString& step, int value)
{
    progress->setLabelText(step);
    // A negative value changes the text and leaves the count alone.
    if (value >= 0)
        progress->setValue(value);
    QApplication::processEvents();
}

} // namespace stock
