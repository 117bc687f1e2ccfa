/*
 * Starts other programs in three ways: tied to this process's terminal until they end, watched
 * through a pipe that delivers their output line by line, or left to live on their own. The two
 * waiting forms report a failed start in Result, while startDetached() throws. In run(), output
 * gathers in a buffer that handLines() empties line by line, between calls to keepGoing.
 */
#include "platform/system/Process.h"

#include "platform/core/Failure.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace sys
{

QStringList Process::split(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

Process::Result Process::runAndWait(const QString& commandLine)
{
    Result result;
    QStringList words = split(commandLine);
    if (words.isEmpty()) {
        result.error = QStringLiteral("ligne de commande vide");
        return result;
    }
    QProcess process;
    process.setProgram(words.takeFirst());
    process.setArguments(words);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    // -1 sets no time limit, here and in the wait below.
    if (!process.waitForStarted(-1)) {
        result.error = QStringLiteral("%1 : lancement impossible (%2)")
                           .arg(process.program(), process.errorString());
        return result;
    }
    process.waitForFinished(-1);
    result.started = true;
    // After a crash exitCode() holds the signal number, so a program ended by signal 9 gives 137,
    // as a shell would report.
    result.exitCode = process.exitStatus() == QProcess::CrashExit ? 128 + process.exitCode()
                                                                  : process.exitCode();
    return result;
}

namespace
{

// Hands every complete line of `pending` to the callback and keeps the rest.
void handLines(QByteArray& pending, const Process::Options& options, bool all)
{
    for (;;) {
        qsizetype end = pending.indexOf('\n');
        if (end < 0) {
            // With `all` unset, an unfinished line stays in `pending` for the next read. At the
            // end it is handed over as a line, but an empty rest is not.
            if (!all || pending.isEmpty())
                return;
            end = pending.size();
        }
        QByteArray line = pending.left(end);
        pending.remove(0, std::min(end + 1, pending.size()));
        if (line.endsWith('\r'))
            line.chop(1);
        // Decoding waits for the whole line, so a character whose bytes came in two reads stays
        // intact.
        if (options.onLine)
            options.onLine(QString::fromLocal8Bit(line));
    }
}

} // namespace

Process::Result Process::run(const QString& program, const Options& options)
{
    Result result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(options.arguments);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.environment.empty()) {
        // The set given to the child replaces its whole environment, hence the start from a copy
        // of ours.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : options.environment)
            env.insert(name, value);
        process.setProcessEnvironment(env);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        result.error
            = QStringLiteral("%1 : lancement impossible (%2)").arg(program, process.errorString());
        return result;
    }
    result.started = true;
    QByteArray pending;
    const auto goOn = [&] { return !options.keepGoing || options.keepGoing(); };
    while (process.state() != QProcess::NotRunning) {
        // The result is not needed: on a timeout readAll() adds nothing, and the loop goes on to
        // ask keepGoing.
        process.waitForReadyRead(50);
        pending += process.readAll();
        handLines(pending, options, false);
        if (!goOn()) {
            result.cancelled = true;
            // The child gets two seconds to end by itself before it is killed.
            process.terminate();
            if (!process.waitForFinished(2000)) {
                process.kill();
                process.waitForFinished(-1);
            }
            break;
        }
    }
    // Collects what came after the last read; this runs after a cancel too, so onLine may still be
    // called then.
    pending += process.readAll();
    handLines(pending, options, true);
    result.exitCode = process.exitStatus() == QProcess::CrashExit ? 128 + process.exitCode()
                                                                  : process.exitCode();
    return result;
}

void Process::startDetached(const QString& commandLine)
{
    QStringList words = split(commandLine);
    if (words.isEmpty())
        throw core::Failure(QStringLiteral("ligne de commande vide"));
    QProcess process;
    process.setProgram(words.takeFirst());
    process.setArguments(words);
    if (!process.startDetached())
        throw core::Failure(QStringLiteral("%1 : lancement impossible (%2)")
                                .arg(process.program(), process.errorString()));
}

} // namespace sys
