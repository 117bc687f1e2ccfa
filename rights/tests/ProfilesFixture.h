/*
 * Gives each test a fresh profiles database and short helpers that fill and read it over a
 * connection of the test's own. SetUp writes the hash settings, then freshDatabase copies the
 * file, records its path in the settings and attaches check to it. The insert helpers go through
 * exec and return the generated key, so rows are built in order: an establishment and a domain
 * first, then the installation that refers to both.
 */
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include "platform/db/Database.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace rights_testing
{

using testing_db::Params;

// A fresh profiles database made from sql/profiles.sql, named "profils.fdb" as an installed
// one is, with the settings pointing at it and the cheapest password hash cost.
class ProfilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Written before a derived SetUp hashes its first password, so the low cost already
        // applies there.
        sys::Settings::setValue(sys::keys::Security, sys::keys::HashOpsLimit, 1);
        sys::Settings::setValue(sys::keys::Security, sys::keys::HashMemLimit, 8192);
        freshDatabase(QStringLiteral("profils.fdb"));
    }

    // Another fresh profiles database (a file name holding "profil"), in the settings.
    void freshDatabase(const QString& fileName)
    {
        // On a second call within one test, check is still attached to the previous copy; it is
        // detached before path moves on to the new file.
        if (check.connected())
            check.detach();
        path = dbs.copy(QStringLiteral("profiles"), fileName);
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, path);
        check.attach(path, db::Credentials::suite());
    }

    // Statements on the fresh database, each in a transaction of its own.
    db::Value exec(const QString& sql, const Params& params = {})
    {
        return testing_db::exec(check, sql, params);
    }
    QStringList rows(const QString& sql, const Params& params = {})
    {
        return testing_db::rows(check, sql, params);
    }
    db::Value scalar(const QString& sql, const Params& params = {})
    {
        return testing_db::scalar(check, sql, params);
    }

    // RETURNING hands back the generated key in the same statement, so no second query has to find
    // the row again.
    qint64 addEtab(const QString& uaj)
    {
        return exec(QStringLiteral("INSERT INTO ETAB (UAJ) VALUES (:U) RETURNING ETAB_ID"),
            { { "U", uaj } })
            .toInt64();
    }
    qint64 addDomaine(const QString& code, const QString& nom)
    {
        return exec(QStringLiteral("INSERT INTO DOMAINE (COD_DOMAINE, NOM_DOMAINE, ICO_DOMAINE) "
                                   "VALUES (:C, :N, :I) RETURNING DOMAINE_ID"),
            { { "C", code }, { "N", nom }, { "I", QByteArray("icone") } })
            .toInt64();
    }
    qint64 addInstallation(qint64 etab, qint64 domaine, const QString& base, const QString& exe,
        const QString& version)
    {
        return exec(QStringLiteral("INSERT INTO INSTALLATION (ETAB_ID, DOMAINE_ID, FIC_BASE, "
                                   "FIC_EXE, FIC_AIDE, VERSION) "
                                   "VALUES (:E, :D, :B, :X, :A, :V) RETURNING INSTALLATION_ID"),
            { { "E", etab }, { "D", domaine }, { "B", base }, { "X", exe },
                { "A", QStringLiteral("aide.html") }, { "V", version } })
            .toInt64();
    }
    qint64 domaineId(const QString& code)
    {
        return scalar(QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :C"),
            { { "C", code } })
            .toInt64();
    }

    // Declared before check, hence destroyed after it: the connection goes away before the object
    // that made the database files.
    testing_db::TestDatabases dbs;
    QString path;
    db::Database check { QStringLiteral("check") };
};

} // namespace rights_testing
