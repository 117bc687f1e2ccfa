#include "platform/forms/Progress.h"

#include <QApplication>
#include <QProgressDialog>

#include "platform/forms/Modal.h"

namespace forms
{

std::unique_ptr<QProgressDialog> progressWindow(
    QWidget* parent, const QString& title, int steps, bool cancellable, const QString& name)
{
    auto progress = std::make_unique<QProgressDialog>(parent);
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

void showStep(QProgressDialog* progress, const QString& step, int value)
{
    progress->setLabelText(step);
    if (value >= 0)
        progress->setValue(value);
    QApplication::processEvents();
}

bool cancelled(QProgressDialog* progress)
{
    QApplication::processEvents();
    return progress->wasCanceled();
}

} // namespace forms
