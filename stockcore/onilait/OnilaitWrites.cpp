/*
 * Answers by scanning the ONILAIT rows in the save's own transaction, stopping at the first row
 * whose code matches.
 */
#include "stockcore/onilait/OnilaitWrites.h"

#include <QDebug>

#include <exception>

#include "platform/db/Query.h"
#include "platform/db/Quiet.h"

namespace stock
{

std::optional<bool> onilaitCodeStored(db::Save& save, const QString& code)
{
    db::Query ibqryOnilaitMax(save.transaction(), QStringLiteral("select * from ONILAIT"),
        QStringLiteral("ibqryOnilaitMax"));
    try {
        ibqryOnilaitMax.open();
        bool stored = false;
        // The comparison is QString's, so case and trailing spaces count: "a1" does not match
        // "A1". An empty table gives false.
        for (; !ibqryOnilaitMax.eof() && !stored; ibqryOnilaitMax.next())
            stored = ibqryOnilaitMax.field(QStringLiteral("LAI_CODE")).toString() == code;
        ibqryOnilaitMax.close();
        return stored;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Lecture des codes Onilait :" << QString::fromUtf8(e.what());
        db::closeQuietly(ibqryOnilaitMax);
        return std::nullopt;
    }
}

} // namespace stock
