#include "appgate/Program.h"

#include "appgate/Session.h"
#include "appgate/WindowHost.h"
#include "platform/core/Failure.h"

#include <QDir>
#include <cstdio>

namespace appgate
{

int runProgram(Options options)
{
    WindowHost host;
    Session session(host, std::move(options));
    const int status = session.run();
    try {
        session.finish();
    } catch (const core::Failure&) {
        // Nobody is left to show a box to: say it where a caller can read it. The script's
        // own status stands.
        std::fprintf(stderr, "Vantor : le journal %s n'a pas pu être écrit\n",
            qUtf8Printable(QDir::toNativeSeparators(session.logFile())));
    }
    return status;
}

} // namespace appgate
