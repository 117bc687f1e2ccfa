#pragma once
// A worker thread for the few milliseconds of work that a start-up runs beside its own
// thread (a database connection, a check, while the window is built). Left to itself the
// scheduler may queue so short a thread on the processor of the thread that started it,
// which then runs both in turn; this one moves off that processor first, when the process
// may use another.
#include <functional>
#include <thread>

namespace sys
{

class SideThread
{
public:
    // Starts `work` at once; it must not throw. When the system gives no thread, does the
    // work before returning.
    explicit SideThread(std::function<void()> work);
    // Waits for the work to end.
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    void join();

private:
    std::jthread thread_;
};

} // namespace sys
