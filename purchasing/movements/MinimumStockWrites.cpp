/*
 * Checks a typed minimum stock and writes a set of them in one save, whose transaction the caller
 * ends.
 */
#include "purchasing/movements/MinimumStockWrites.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace stock
{

std::optional<QString> minimumStockRefusal(double value)
{
    // The bound itself is refused: 999999.999 passes, 1000000 does not.
    if (value >= 1000000)
        return QStringLiteral("G_010");
    return std::nullopt;
}

void saveMinimumStocks(db::Save& save, db::Database& stock, const std::map<qint64, double>& values)
{
    db::Query q(save.transaction(), stock,
        QStringLiteral("update article set art_stockmini = :mini where art_id = :art"));
    for (const auto& [artId, mini] : values) {
        q.setParams({ { QStringLiteral("mini"), db::Value(mini) },
            { QStringLiteral("art"), db::Value(artId) } });
        q.execute();
        // No row touched means the article is gone; the exception also leaves the remaining
        // articles unwritten.
        if (q.rowsAffected() == 0)
            throw db::Error(db::Error::ModifiedElsewhere, 0,
                QStringLiteral("ARTICLE : l'article a été supprimé par un autre poste"));
    }
}

} // namespace stock
