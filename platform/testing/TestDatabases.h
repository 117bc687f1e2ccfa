#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing_db
{

// Databases of one test: copies of the template databases built from sql/, in a
// folder of the test's own. With TORVEL_TEST_SERVER set (e.g. "127.0.0.1") the names
// go through that Firebird server; otherwise the embedded engine opens them.
class TestDatabases
{
public:
    TestDatabases();
    ~TestDatabases();

    // A fresh copy of a template ("stock", "profiles", "platform"), under `fileName`.
    QString copy(const QString& templateName, const QString& fileName = {});
    // The connection name of a file of the folder (server prefix included).
    QString nameOf(const QString& fileName) const;
    // The file path of a file of the folder.
    QString pathOf(const QString& fileName) const;
    QString folder() const { return dir_->path(); }

    static bool serverMode();
    static QString templatePath(const QString& templateName);

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace testing_db
