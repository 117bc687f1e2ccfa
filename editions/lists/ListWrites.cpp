/*
 * Two updates that run in the transaction of the caller's save: one recomputes the current
 * supplier of the planned purchases, the other flags contracts as edited.
 */
#include "editions/lists/ListWrites.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace stock
{

void calculfoued(db::Save& save, const QDate& dateTravail)
{
    // There is no where clause, so the whole table is recomputed. A null PAA_DATEFOU2 makes the
    // comparison unknown, and the row falls to FOU_ID.
    db::Query q(save.transaction(),
        QStringLiteral("update paa set paa_foued = case when paa_idfou2 is not null and "
                       "paa_idfou2 <> 0 and paa_datefou2 <= :dateT then paa_idfou2 "
                       "else fou_id end"),
        QStringLiteral("ibdspaamaj"));
    q.setParam(QStringLiteral("dateT"), dateTravail);
    q.execute();
}

void markContractsEdited(
    db::Save& save, const std::vector<int>& contracts, const std::optional<QDate>& endingOn)
{
    db::Query q(save.transaction(),
        QStringLiteral("update marche set mar_ed = 'O' where mar_id = :cdm")
            + (endingOn ? QStringLiteral(" and mar_fin = :dateT") : QString()),
        QStringLiteral("ibdsmarmaj"));
    // An empty list executes nothing.
    for (int id : contracts) {
        q.setParam(QStringLiteral("cdm"), id);
        if (endingOn)
            q.setParam(QStringLiteral("dateT"), *endingOn);
        q.execute();
    }
}

} // namespace stock
