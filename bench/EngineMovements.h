#pragma once
#include <vector>

// What the movement engine's benchmarks post: the food domain's working state and an early
// entry of an article.
#include "platform/db/Query.h"
#include "purchasing/engine/MovementEngine.h"

namespace bench
{

inline purchasing::EngineState engineState()
{
    purchasing::EngineState s;
    s.nbDecimales = 2;
    s.domain = QStringLiteral("GAL");
    s.activity = 1;
    return s;
}

// An entry on 8 January (id 0 for a new one) of `quantity` at 2, before every other movement.
inline purchasing::Movement earlyEntry(qint64 id, qint64 article, qint64 supplier, double quantity)
{
    purchasing::Movement m;
    m.id = id;
    m.date = QDate(2024, 1, 8);
    m.articleId = article;
    m.supplierId = supplier;
    m.quantity = quantity;
    m.unitPrice = 2;
    m.vatRate = 5.5;
    m.free = QStringLiteral("N");
    m.withTaxes = QStringLiteral("N");
    return m;
}

// A supplier, then articles of it with no stock yet: their ids.
inline qint64 insertSupplier(db::Transaction& t)
{
    db::Query f(t,
        QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE, FOU_CAHT, FOU_CATTC) "
                       "VALUES ('Primeurs', 0, 0) RETURNING FOU_ID"));
    f.execute();
    return f.field(0).toInt64();
}

inline std::vector<qint64> insertArticles(db::Transaction& t, qint64 supplier, int count)
{
    db::Query a(t,
        QStringLiteral("INSERT INTO ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID, "
                       "ART_PMP, ART_DP, ART_STOCKQTE, ART_QTEGC, ART_QTEAM, ART_QTEAUTRE, "
                       "ART_QTELAIT, ART_QTEENTREE, ART_QTESORTIE) "
                       "VALUES (:C, :L, 1, 1, :F, 0, 0, 0, 0, 0, 0, 0, 0, 0) RETURNING ART_ID"));
    std::vector<qint64> ids;
    for (int i = 0; i < count; ++i) {
        a.setParam(QStringLiteral("C"), QStringLiteral("ART%1").arg(i));
        a.setParam(QStringLiteral("L"), QStringLiteral("Article %1").arg(i));
        a.setParam(QStringLiteral("F"), supplier);
        a.execute();
        ids.push_back(a.field(0).toInt64());
    }
    return ids;
}

} // namespace bench
