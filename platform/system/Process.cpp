#include "platform/system/Process.h"

#include <QProcess>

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
    if (!process.waitForStarted(-1)) {
        result.error = QStringLiteral("%1 : lancement impossible (%2)")
                           .arg(process.program(), process.errorString());
        return result;
    }
    process.waitForFinished(-1);
    result.started = true;
    result.exitCode = process.exitStatus() == QProcess::CrashExit ? 128 + process.exitCode()
                                                                  : process.exitCode();
    return result;
}

bool Process::startDetached(const QString& commandLine, QString* error)
{
    QStringList words = split(commandLine);
    if (words.isEmpty()) {
        if (error)
            *error = QStringLiteral("ligne de commande vide");
        return false;
    }
    QProcess process;
    process.setProgram(words.takeFirst());
    process.setArguments(words);
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("%1 : lancement impossible (%2)")
                         .arg(process.program(), process.errorString());
        return false;
    }
    return true;
}

} // namespace sys
