/*
 * Gives a test its own throwaway copies of the template databases, in a temporary folder removed
 * with the object. copy() finds the template, places a writable copy in the folder and returns the
 * name to connect with. That name differs from the file path when a server is set, so pathOf()
 * serves file access and nameOf() serves attaching.
 */
#include "platform/testing/TestDatabases.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testing_db
{

TestDatabases::TestDatabases()
    : dir_(std::make_unique<QTemporaryDir>())
{
    // The server process may run under another account: let it in.
    QFile::setPermissions(dir_->path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

TestDatabases::~TestDatabases() = default;

bool TestDatabases::serverMode()
{
    return !qEnvironmentVariable("TORVEL_TEST_SERVER").isEmpty();
}

QString TestDatabases::templatePath(const QString& templateName)
{
    const QString dir = qEnvironmentVariable("TORVEL_TEMPLATES");
    const QString path = QDir(dir).filePath(templateName + QStringLiteral(".fdb"));
    // An unset TORVEL_TEMPLATES is refused too; otherwise the name would be looked up in the
    // working directory.
    if (dir.isEmpty() || !QFile::exists(path))
        throw std::runtime_error("template database missing: " + path.toStdString());
    return path;
}

QString TestDatabases::copy(const QString& templateName, const QString& fileName)
{
    const QString file = fileName.isEmpty() ? templateName + QStringLiteral(".fdb") : fileName;
    const QString target = pathOf(file);
    // QFile::copy never overwrites, so an earlier copy under the same name has to go first. Any
    // connection name already given out for it then leads to the fresh copy.
    QFile::remove(target);
    if (!QFile::copy(templatePath(templateName), target))
        throw std::runtime_error("cannot copy template to " + target.toStdString());
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // database that cannot be written.
    QFile::setPermissions(target,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
            | QFileDevice::WriteOther);
    return nameOf(file);
}

QString TestDatabases::pathOf(const QString& fileName) const
{
    return QDir(dir_->path()).filePath(fileName);
}

QString TestDatabases::nameOf(const QString& fileName) const
{
    const QString server = qEnvironmentVariable("TORVEL_TEST_SERVER");
    return server.isEmpty() ? pathOf(fileName) : server + QLatin1Char(':') + pathOf(fileName);
}

} // namespace testing_db
