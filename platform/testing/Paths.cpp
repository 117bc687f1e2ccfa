/*
 * Locates the build and the source tree from the running executable, with no path compiled in.
 * programDir() is the root of it: program() looks beside the executable, buildDir() and inBuild()
 * go one folder up, and sourceDir() reads the CMake cache found there unless the environment names
 * the tree. Nothing here needs a QApplication, so main() can call it first.
 */
#include "platform/testing/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing_paths
{

QString programDir()
{
    // Read through /proc so that it works before the application object exists.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString sourceDir()
{
    // Worked out on the first call and kept for the life of the process, so a TORVEL_SOURCE_DIR
    // set later has no effect.
    static const QString dir = [] {
        const QString set = qEnvironmentVariable("TORVEL_SOURCE_DIR");
        if (!set.isEmpty())
            return set;
        QFile cache(QDir(programDir()).filePath(QStringLiteral("../CMakeCache.txt")));
        if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        // The path is what follows the key: "CMAKE_HOME_DIRECTORY:INTERNAL=/src/tree" gives
        // "/src/tree".
        const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        while (!cache.atEnd()) {
            const QByteArray line = cache.readLine().trimmed();
            if (line.startsWith(key))
                return QFile::decodeName(line.mid(key.size()));
        }
        return QString();
    }();
    return dir;
}

QString inSource(const QString& relative)
{
    if (QDir::isAbsolutePath(relative))
        return relative;
    return QDir::cleanPath(QDir(sourceDir()).filePath(relative));
}

QString program(const QString& name)
{
    return QDir(programDir()).filePath(name);
}

QString buildDir()
{
    return QDir::cleanPath(QDir(programDir()).filePath(QStringLiteral("..")));
}

QString inBuild(const QString& relative)
{
    return QDir::cleanPath(QDir(buildDir()).filePath(relative));
}

} // namespace testing_paths
