#include "platform/db/Termination.h"

#include <ibase.h>

#include "platform/system/TerminationSignals.h"

namespace db
{

void installTerminationHandling()
{
    sys::installTerminationHandling([] {
        // Milliseconds the engine may take to roll back and detach.
        fb_shutdown(10000, fb_shutrsn_signal);
    });
}

} // namespace db
