/*
 * Builds a fresh installation for each test: two copies of one template database are put in place,
 * registered under a single application code, and looked up again as the module handed to the
 * engine. Tests then change rows through the helpers, run a backup, restore or optimisation, and
 * compare row counts and the files left in the folder.
 */
#pragma once
// The safekeep tests' application: GAL's two databases (one in a sub-folder), registered in
// a safekeep database, and the server's tools on them.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/db/Database.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace testing_safekeep
{

inline QString serverHost()
{
    return testing_db::TestDatabases::serverMode() ? qEnvironmentVariable("TORVEL_TEST_SERVER")
                                                   : QString();
}

class Backup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drive C points inside the test's own folder, so the default backup folder resolves to
        // C/WinData/Svg/GAL there.
        sys::Settings::setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives"),
            QStringLiteral("C"), dbs.pathOf(QStringLiteral("C")));
        QDir().mkpath(dbs.pathOf(QStringLiteral("WinData/GAL/BDD")));
        first = dbs.pathOf(QStringLiteral("WinData/GAL/gal.fdb"));
        second = dbs.pathOf(QStringLiteral("WinData/GAL/BDD/caisse.fdb"));
        QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), first);
        QFile::copy(testing_db::TestDatabases::templatePath(QStringLiteral("platform")), second);
        // QFile::copy carries over the template's permissions; the tests need to write, and check
        // that a restored file is not readable by others.
        for (const QString& f : { first, second })
            QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sk.connect(dbs.copy(QStringLiteral("safekeep")));
        sk.registerBase("GESTION", "Gestion", "GAL", "Stock alimentaire", "", false, first, "");
        sk.registerBase("GESTION", "Gestion", "GAL", "Stock alimentaire", "", false, second, "");
        // Must follow the registrations, as the result is dereferenced unchecked.
        module = *sk.module(QStringLiteral("GAL"));
    }
    QString nameOf(const QString& path) const { return tools.nameForTools(path); }
    // Attaches anew on each call and keeps no connection, because a restore refuses a database
    // somebody is attached to.
    qint64 units(const QString& path)
    {
        db::Database d;
        d.attach(nameOf(path), db::Credentials::suite());
        return testing_db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM UNITE")).toInt64();
    }
    void addUnit(const QString& path)
    {
        db::Database d;
        d.attach(nameOf(path), db::Credentials::suite());
        testing_db::exec(d, QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('Ajoutée')"));
    }

    // Declared before sk, so destroyed after it.
    testing_db::TestDatabases dbs;
    safekeep::SafekeepDb sk;
    deploy::ServerTools tools { serverHost() };
    QString first, second;
    safekeep::Module module;
};

// The files beside the application's databases, sub-folder included.
inline QStringList filesBeside(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    // The iterator guarantees no order; sorting is case-sensitive, so "BDD/caisse.fdb" comes
    // before "gal.fdb", as in OnlyTheDatabases.
    out.sort();
    return out;
}

inline const QStringList OnlyTheDatabases { "BDD/caisse.fdb", "gal.fdb" };

} // namespace testing_safekeep
