#pragma once
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/testing/TestDatabases.h"

// A database attached for a test, as the suite's login.
inline std::unique_ptr<db::Database> attached(
    const QString& name, const QString& component = QStringLiteral("DB"))
{
    auto d = std::make_unique<db::Database>(component);
    d->attach(name, db::Credentials::suite());
    return d;
}

// The first column of the first row of a statement, run in a transaction of its own.
inline db::Value scalar(db::Database& d, const QString& sql)
{
    db::Transaction t(d);
    db::Query q(t, sql);
    q.open();
    const db::Value v = q.eof() ? db::Value() : q.field(0);
    q.close();
    t.commit();
    return v;
}

// A new article of the stock database; returns the key its trigger drew.
inline qint64 insertArticle(db::Transaction& t, const QString& label, double stock = 0.0)
{
    db::Query q(t,
        QStringLiteral("INSERT INTO ARTICLE (ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE) "
                       "VALUES (:L, 1, 1, :Q) RETURNING ART_ID"));
    q.setParam(QStringLiteral("L"), label);
    q.setParam(QStringLiteral("Q"), stock);
    q.execute();
    return q.field(0).toInt64();
}
