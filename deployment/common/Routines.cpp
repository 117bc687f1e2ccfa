/*
 * Formats sizes for display, clears temporary folders left by killed runs, and keeps installations
 * on one machine from overlapping. Folder cleanup rests on a process id, read from the folder's
 * name or from a mark file inside it, and a folder goes once that process is gone. The
 * installation lock instead leaves stale detection to QLockFile.
 */
#include "deployment/common/Routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <signal.h>

#include <cerrno>

#include "platform/system/Settings.h"

namespace deploy
{

QString sizeAsText(qint64 bytes)
{
    double x = double(bytes) / 1024;
    if (x < 10)
        return QString::number(x, 'f', 1) + QStringLiteral(" Ko");
    if (x < 900)
        return QString::number(x, 'f', 0) + QStringLiteral(" Ko");
    const char* units[] = { " Mo", " Go", " To" };
    for (int i = 0; i < 3; ++i) {
        // The index picks both unit and decimals: 972800 bytes are 950 Ko, too many for that unit,
        // so they become 0.928 and print as "0.9 Mo".
        x /= 1024;
        if (x < 900)
            return QString::number(x, 'f', i + 1) + QString::fromLatin1(units[i]);
    }
    return {};
}

namespace
{

const QString RunMark = QStringLiteral(".processus");

// Whether the process lives (one of another account answers EPERM).
bool alive(qint64 pid)
{
    // Signal 0 only tests for existence. Zero and negative ids would address process groups, so
    // they count as dead.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Text that is no number, an empty mark included, gives false and its folder stays.
bool leftByKilledRun(const QString& pidText)
{
    bool ok = false;
    const qint64 pid = pidText.trimmed().toLongLong(&ok);
    return ok && pid != QCoreApplication::applicationPid() && !alive(pid);
}

} // namespace

// The prefix must hold no "-": the cleanup reads the id as the second dash-separated part, 4312 in
// "ZIP-4312-a1B2c3".
QString runFolderTemplate(const QString& prefix)
{
    return QDir(QDir::tempPath())
        .filePath(
            QStringLiteral("%1-%2-XXXXXX").arg(prefix).arg(QCoreApplication::applicationPid()));
}

void markRunFolder(const QString& folder)
{
    QFile mark(QDir(folder).filePath(RunMark));
    if (mark.open(QIODevice::WriteOnly | QIODevice::Truncate))
        mark.write(QByteArray::number(QCoreApplication::applicationPid()));
}

void removeKilledRunsFolders()
{
    const QDir temp(QDir::tempPath());
    for (const QString& name :
        temp.entryList({ QStringLiteral("ZIP-*-*") }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (leftByKilledRun(name.section(QLatin1Char('-'), 1, 1)))
            QDir(temp.filePath(name)).removeRecursively();
    }
    const QDir work(temp.filePath(QStringLiteral("setupdesk")));
    if (!work.exists())
        return;
    QFile mark(work.filePath(RunMark));
    // A folder whose mark is absent or cannot be opened is removed too.
    if (!mark.open(QIODevice::ReadOnly) || leftByKilledRun(QString::fromLatin1(mark.readAll()))) {
        mark.close();
        QDir(work).removeRecursively();
    }
}

// Defined here, where QLockFile is complete, as the unique_ptr member needs to delete it.
InstallationLock::InstallationLock() = default;
InstallationLock::~InstallationLock() = default;

QString InstallationLock::path()
{
    return QFileInfo(sys::Settings::machineFilePath())
        .absoluteDir()
        .filePath(QStringLiteral("setupdesk.lock"));
}

bool InstallationLock::tryLock()
{
    const QString file = path();
    QDir().mkpath(QFileInfo(file).absolutePath());
    auto lock = std::make_unique<QLockFile>(file);
    // Only a run that no longer lives leaves its lock to the next one, however long ago it
    // was taken.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // Destroying a QLockFile unlocks it, so the member holds the lock for this object's
        // lifetime.
        lock_ = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError)
        return false;
    throw sys::SettingsFailure(sys::Settings::machineFilePath());
}

} // namespace deploy
