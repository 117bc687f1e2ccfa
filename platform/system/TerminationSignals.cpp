/*
 * Turns SIGTERM and SIGINT into an orderly end: the signal handler only writes the signal's number
 * to a pipe, and the event loop reads it, runs the clean-up and exits. The application object must
 * exist first.
 */
#include "platform/system/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace sys
{
namespace
{

int signalPipe[2] = { -1, -1 };

extern "C" void onTerminationSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = saved;
}

} // namespace

void installTerminationHandling(std::function<void()> cleanUp)
{
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    // Owned by the application, so that it goes with it at a normal exit.
    auto* notifier
        = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [cleanUp = std::move(cleanUp)] {
        unsigned char number = 0;
        if (::read(signalPipe[0], &number, 1) != 1)
            return;
        if (cleanUp)
            cleanUp();
        // Follows the shell's convention, 143 for SIGTERM (128 + 15), and runs no destructors or
        // exit handlers.
        std::_Exit(128 + number);
    });
    // The handlers go in last, once the pipe and its reader exist.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT })
        ::sigaction(signal, &action, nullptr);
}

} // namespace sys
