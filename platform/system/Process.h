#pragma once
#include <QString>
#include <QStringList>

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
    };

    static QStringList split(const QString& commandLine);

    // Starts the program in the current folder with the terminal of this process (its
    // standard input and outputs) and waits for its end, however long it takes.
    static Result runAndWait(const QString& commandLine);

    // Starts the program in the current folder and returns at once; it outlives us.
    static bool startDetached(const QString& commandLine, QString* error = nullptr);
};

} // namespace sys
