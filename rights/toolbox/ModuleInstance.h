#pragma once
// The single-instance rule of the modules the launcher starts: one run per window title
// (module, login, establishment, domain) and system user.
#include <QString>

#include <functional>

class QWidget;

namespace rights
{

// Starts answering later starts of `title`, which run `activation` in this run. False when
// another run holds the title: it has been asked to come to the front, and this run ends.
bool startModuleInstance(const QString& title, std::function<void()> activation);
// Stops answering later starts and forgets the module's window (end of the run; tests).
void endModuleInstance();

// The window that a later start brings to the front (the main window once it exists).
void setModuleWindow(QWidget* window);
QWidget* moduleWindow();

// Restores, raises and activates a window.
void bringToFront(QWidget* window);

} // namespace rights
