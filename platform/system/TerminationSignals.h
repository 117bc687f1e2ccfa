#pragma once
#include <functional>

namespace sys
{

// Ends the program on SIGTERM and SIGINT, which otherwise the Firebird client library
// takes for itself and the program never ends. Install it once, after the application
// object and before the first database connection (the library keeps the handlers it
// finds and calls them after its own). The handler itself only writes the signal's number
// to a pipe; a notifier in the main thread's event loop (modal loops included) then runs
// `cleanUp` (roll back and detach) and ends the process with status 128 + the signal.
void installTerminationHandling(std::function<void()> cleanUp);

} // namespace sys
