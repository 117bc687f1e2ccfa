#pragma once
#include <stdexcept>

namespace stock
{

// Ends the current user action without a word: the reason has already been shown. A
// handler lets it pass to its boundary, which swallows it.
class Abort : public std::runtime_error
{
public:
    Abort()
        : std::runtime_error("abort")
    {
    }
};

// The run cannot go on (start-up failure): the message has already been shown; whoever
// started the run ends it without opening anything more.
class EndOfRun : public std::runtime_error
{
public:
    EndOfRun()
        : std::runtime_error("end of run")
    {
    }
};

} // namespace stock
