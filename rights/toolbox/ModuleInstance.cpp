/*
 * Keeps the run's single-instance object and its main window in two function-local statics, which
 * startModuleInstance and setModuleWindow fill and endModuleInstance empties.
 */
#include "rights/toolbox/ModuleInstance.h"

#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/system/SingleInstance.h"

namespace rights
{
namespace
{

std::unique_ptr<sys::SingleInstance>& instance()
{
    static std::unique_ptr<sys::SingleInstance> current;
    return current;
}

QPointer<QWidget>& window()
{
    // A QPointer turns null when the widget is destroyed, so moduleWindow gives nullptr rather
    // than a dangling pointer.
    static QPointer<QWidget> current;
    return current;
}

} // namespace

bool startModuleInstance(const QString& title, std::function<void()> activation)
{
    auto single = std::make_unique<sys::SingleInstance>(title);
    // On refusal the new object dies here and instance() is left as it was.
    if (!single->start())
        return false;
    single->setActivationHandler(std::move(activation));
    instance() = std::move(single);
    return true;
}

void endModuleInstance()
{
    instance().reset();
    window() = nullptr;
}

void setModuleWindow(QWidget* w)
{
    window() = w;
}

QWidget* moduleWindow()
{
    return window();
}

void bringToFront(QWidget* window)
{
    // Only the minimised bit is cleared: a maximised window comes back maximised.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace rights
