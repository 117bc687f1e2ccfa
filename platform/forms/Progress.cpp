#include "platform/forms/Progress.h"

#include <QApplication>
#include <QProgressDialog>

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
