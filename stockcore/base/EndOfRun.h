#pragma once
#include "platform/forms/Handler.h"

namespace stock
{

// The run cannot go on (start-up failure): the message has already been shown; whoever
// started the run ends it without opening anything more. Like any forms::Abort, a handler's
// boundary keeps it silent.
class EndOfRun : public forms::Abort
{
public:
    EndOfRun()
        : forms::Abort("end of run")
    {
    }
};

} // namespace stock
