#pragma once

namespace db
{

// How the suite's programs end on SIGTERM and SIGINT: sys::installTerminationHandling with
// the shutdown of the Firebird engine (every transaction rolled back, every attachment
// detached) before the process ends. Called once, after the application object and before
// the first database connection.
void installTerminationHandling();

} // namespace db
