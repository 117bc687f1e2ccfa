#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>

#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/system/Settings.h"
#include "platform/testing/TestDatabases.h"

namespace rights_testing
{

using Params = std::vector<std::pair<QString, db::Value>>;

// A fresh profiles database made from sql/profiles.sql, named "profils.fdb" as an installed
// one is, with the settings pointing at it and the cheapest password hash cost.
class ProfilesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sys::Settings::setValue(sys::keys::Security, sys::keys::HashOpsLimit, 1);
        sys::Settings::setValue(sys::keys::Security, sys::keys::HashMemLimit, 8192);
        freshDatabase(QStringLiteral("profils.fdb"));
    }

    // Another fresh profiles database (a file name holding "profil"), in the settings.
    void freshDatabase(const QString& fileName)
    {
        if (check.connected())
            check.detach();
        path = dbs.copy(QStringLiteral("profiles"), fileName);
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, path);
        check.attach(path, db::Credentials::suite());
    }

    // Runs a statement in a transaction of its own and commits it; returns the first
    // column of a RETURNING clause, if any.
    db::Value exec(const QString& sql, const Params& params = {})
    {
        db::Transaction t(check);
        db::Query q(t, sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        q.execute();
        const db::Value v = q.fieldCount() > 0 ? q.field(0) : db::Value();
        t.commit();
        return v;
    }

    // Every row of a select, its columns joined by "|".
    QStringList rows(const QString& sql, const Params& params = {})
    {
        db::Transaction t(check);
        db::Query q(t, sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        QStringList out;
        for (q.open(); !q.eof(); q.next()) {
            QStringList cols;
            for (int i = 0; i < q.fieldCount(); ++i)
                cols << (q.field(i).isNull() ? QStringLiteral("<null>") : q.field(i).toString());
            out << cols.join(QLatin1Char('|'));
        }
        t.commit();
        return out;
    }

    db::Value scalar(const QString& sql, const Params& params = {})
    {
        db::Transaction t(check);
        db::Query q(t, sql);
        for (const auto& [n, v] : params)
            q.setParam(n, v);
        q.open();
        const db::Value v = q.eof() ? db::Value() : q.field(0);
        q.close();
        t.commit();
        return v;
    }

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

    testing_db::TestDatabases dbs;
    QString path;
    db::Database check { QStringLiteral("check") };
};

} // namespace rights_testing
