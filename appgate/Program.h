#pragma once
#include "appgate/Interpreter.h"

namespace appgate
{

// The program once its QApplication exists: runs the script that options.arguments names
// (or shows the about panel when there is none) with its message boxes and splash window,
// then writes the trace log when the script left TRACE on. Returns the exit status: 0, or 1
// when an error stopped the script.
int runProgram(Options options);

} // namespace appgate
