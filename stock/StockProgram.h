#pragma once
// The stock program's run once its QApplication exists: the launch check, the single
// instance, the start-up and the main window's event loop.
#include <QStringList>

#include <functional>

namespace stock
{

// Runs the program on its launch line (the arguments without the program's name) and
// returns its exit code. `whenReady`, if given, runs once the main window is shown and its
// first events are handled: the start-up benchmark ends the run there.
int runStock(const QStringList& arguments, const std::function<void()>& whenReady = {});

} // namespace stock
