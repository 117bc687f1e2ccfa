#include "stockcore/onilait/OnilaitWrites.h"

#include "platform/db/Query.h"
#include "stockcore/base/DatasetRoutines.h"

namespace stock
{

std::optional<bool> onilaitCodeStored(db::Save& save, const QString& code)
{
    db::Query ibqryOnilaitMax(save.transaction(), QStringLiteral("select * from ONILAIT"),
        QStringLiteral("ibqryOnilaitMax"));
    if (!OuvreQuery(ibqryOnilaitMax))
        return std::nullopt;
    bool stored = false;
    for (; !ibqryOnilaitMax.eof() && !stored; ibqryOnilaitMax.next())
        stored = ibqryOnilaitMax.field(QStringLiteral("LAI_CODE")).toString() == code;
    ibqryOnilaitMax.close();
    return stored;
}

} // namespace stock
