#include "platform/forms/Progress.h"

#include <QApplication>
#include <QProgressDialog>

#include "platform/forms/Modal.h"

namespace forms
{

ProgressWindow progressWindow(
    QWidget* parent, const QString& title, int steps, bool cancellable, const QString& name)
{
    auto* const dialog = new QProgressDialog(parent);
    ProgressWindow progress(dialog, DeleteIfStillThere(dialog));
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
    progress->show();
    QApplication::processEvents();
    return progress;
}

namespace
{

const char* const StepProperty = "torvelStep";
// A tool's line is cut beyond this many characters, so that the window keeps its width.
constexpr qsizetype LongestToolLine = 100;

} // namespace

void showStep(QProgressDialog* progress, const QString& step, int value)
{
    progress->setProperty(StepProperty, step);
    progress->setLabelText(step);
    if (value >= 0)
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
