#pragma once
#include "appgate/Host.h"
#include "appgate/Interpreter.h"
#include "appgate/TraceLog.h"

#include <memory>

namespace appgate
{

// One start of appgate: reads the script named by the first argument and runs it, or shows
// the about panel when there is none, then writes the trace log when the script left TRACE on.
class Session
{
public:
    Session(Host& host, Options options);
    ~Session();

    // Returns 0 when the script ran to its end (or the about panel was shown), 1 when an
    // error stopped it.
    int run();
    // The end of the program: writes "FormDestroy", then the log file when TRACE is on.
    // Throws core::Failure when the log file could not be written.
    void finish();

    QString logFile() const;
    const TraceLog& log() const { return log_; }
    const Interpreter& interpreter() const { return *interpreter_; }

private:
    bool readScript(const QString& path, QStringList* lines) const;
    void stop(const QString& message);

    Host& host_;
    Options options_;
    TraceLog log_;
    std::unique_ptr<Interpreter> interpreter_;
};

} // namespace appgate
