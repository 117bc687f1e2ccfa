#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace sys
{

// Programs started from a command line, without any shell: the line is split into the
// program and its arguments (blanks separate words, double quotes group them, three double
// quotes stand for one), so nothing in it is ever interpreted.
class Process
{
public:
    struct Result {
        bool started = false;
        int exitCode = 0; // 128 + the signal number when the program was killed
        QString error; // French reason when not started
        bool cancelled = false; // stopped by its caller
    };

    // A child run with pipes: its arguments as a list, never a line to split.
    struct Options {
        QStringList arguments;
        // Added to (or replacing) this process's environment for the child only: the way
        // to give it a password, never its arguments.
        std::map<QString, QString> environment;
        QString workingDirectory; // empty: the current folder
        // Each line of its standard output and error, without its line end, as it comes.
        std::function<void(const QString&)> onLine;
        // Asked between lines and at least every 50 ms while the child runs (a progress
        // window processes its events there); false stops the child, which is then killed.
        std::function<bool()> keepGoing;
    };

    static QStringList split(const QString& commandLine);

    // Starts the program in the current folder with the terminal of this process (its
    // standard input and outputs) and waits for its end, however long it takes.
    static Result runAndWait(const QString& commandLine);

    // Runs `program` with no standard input and waits for its end or its cancel.
    static Result run(const QString& program, const Options& options);

    // Starts the program in the current folder and returns at once; it outlives us. Throws
    // core::Failure with a French reason when it cannot be started.
    static void startDetached(const QString& commandLine);
};

} // namespace sys
