#include "platform/forms/Progress.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QProgressDialog>
#include <QStatusBar>

#include "platform/forms/Modal.h"

namespace forms
{
namespace
{

const char* const StepProperty = "torvelStep";
// A tool's line is cut beyond this many characters, so that the window keeps its width.
constexpr qsizetype LongestToolLine = 100;

// A window shown once, then closed: its handler goes on, but what it starts now is given up.
bool closedAlready(const QWidget* window)
{
    return window && window->testAttribute(Qt::WA_WState_ExplicitShowHide) && window->isHidden();
}

// Gives the treatment up when the window it works for closes under it (every window closed
// at once by a logout, whichever order the windows go in).
class CancelWhenWindowCloses : public QObject
{
public:
    CancelWhenWindowCloses(QProgressDialog* progress, QWidget* window)
        : QObject(progress)
        , progress_(progress)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Closed, not minimised (a refused close does not hide it).
        if (event->type() == QEvent::Hide && !event->spontaneous())
            progress_->cancel();
        return false;
    }

private:
    QProgressDialog* progress_;
};

void colour(QStatusBar* bar, const QColor& background)
{
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, background);
    bar->setPalette(p);
    bar->setAutoFillBackground(true);
}

void showBusy(QStatusBar* bar, const QString& text)
{
    colour(bar, Qt::red);
    bar->showMessage(text);
    // Painted at once, letting no event in: a window closed here would see its treatment go on.
    bar->repaint();
}

void showIdle(QStatusBar* bar)
{
    colour(bar, QApplication::palette().color(QPalette::Button));
    bar->showMessage(QStringLiteral("  "));
}

ProgressWindow makeProgressWindow(QWidget* parent, const QString& title, int steps,
    bool cancellable, const QString& name, const BusyBar& busy)
{
    auto* const dialog = new QProgressDialog(parent);
    ProgressWindow progress(dialog, EndTreatment(dialog, busy.bar));
    // Busy before the window shows; from here on, the end of the treatment makes it idle.
    if (busy.bar)
        showBusy(busy.bar, busy.text);
    progress->setObjectName(name);
    progress->setWindowTitle(title);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->setRange(0, steps);
    progress->setCancelButtonText(cancellable ? QStringLiteral("Annuler") : QString());
    progress->setWindowModality(Qt::WindowModal);
    // The treatment runs under it, letting events in (a logout's close of every window).
    countAsModalWindow(progress.get());
    QWidget* window = parent ? parent->window() : nullptr;
    if (closedAlready(window)) {
        // Closed while its handler was on its way here: the treatment starts given up.
        progress->cancel();
        return progress;
    }
    if (window)
        new CancelWhenWindowCloses(progress.get(), window);
    progress->show();
    QApplication::processEvents();
    return progress;
}

} // namespace

EndTreatment::EndTreatment(QProgressDialog* progress, QStatusBar* busyBar)
    : alive_(progress)
    , busyBar_(busyBar)
{
}

void EndTreatment::operator()(QProgressDialog*) const
{
    delete alive_.data();
    if (busyBar_)
        showIdle(busyBar_.data());
}

ProgressWindow progressWindow(
    QWidget* parent, const QString& title, int steps, bool cancellable, const QString& name)
{
    return makeProgressWindow(parent, title, steps, cancellable, name, {});
}

ProgressWindow progressWindow(QWidget* parent, const QString& title, int steps, bool cancellable,
    const BusyBar& busy, const QString& name)
{
    return makeProgressWindow(parent, title, steps, cancellable, name, busy);
}

void showStep(QProgressDialog* progress, const QString& step, int value)
{
    progress->setProperty(StepProperty, step);
    progress->setLabelText(step);
    // A step counted would show a given-up window again.
    if (value >= 0 && !progress->wasCanceled())
        progress->setValue(value);
    QApplication::processEvents();
}

void showToolLine(QProgressDialog* progress, const QString& line)
{
    QString shown = line.trimmed();
    if (shown.size() > LongestToolLine)
        shown = shown.left(LongestToolLine - 1) + QChar(0x2026);
    progress->setLabelText(
        progress->property(StepProperty).toString() + QStringLiteral("\n") + shown);
    QApplication::processEvents();
}

bool cancelled(QProgressDialog* progress)
{
    QApplication::processEvents();
    return progress->wasCanceled();
}

} // namespace forms
