#pragma once
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

using testing_db::attached;
using testing_db::scalar;

// A new article (ARTICLE of the stock and platform tests' databases); returns the key its
// trigger drew.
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
