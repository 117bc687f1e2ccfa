/*
 * Points the FIREBIRD variable at a Firebird root folder found near the executable, searching at
 * most once per process and keeping a value that is already set.
 */
#include "platform/db/Environment.h"

#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace db
{
namespace
{

QString executableDir()
{
    // The kernel's link to the running binary, so the working directory has no influence on the
    // result.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

bool isRoot(const QString& dir)
{
    // An empty name is refused first, since QDir would take it as the current directory.
    return !dir.isEmpty() && QFileInfo::exists(QDir(dir).filePath(QStringLiteral("firebird.conf")))
        && QFileInfo::exists(QDir(dir).filePath(QStringLiteral("intl/libfbintl.so")));
}

} // namespace

QString firebirdRoot()
{
    const QString exeDir = executableDir();
    const QStringList candidates = {
        QDir(exeDir).filePath(QStringLiteral("firebird")),
        QDir(exeDir).filePath(QStringLiteral("../firebird")),
        QDir(exeDir).filePath(QStringLiteral("../share/torvel/firebird")),
    };
    for (const QString& c : candidates)
        if (isRoot(c))
            return QDir(c).canonicalPath();
    return {};
}

void prepareEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // A variable set to an empty value also counts as set.
        if (qEnvironmentVariableIsSet("FIREBIRD"))
            return;
        const QString root = firebirdRoot();
        if (!root.isEmpty())
            qputenv("FIREBIRD", QFile::encodeName(root));
    });
}

} // namespace db
