#include "milkswitch/TdmBasculeOnilait.h"

#include "milkswitch/Failure.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace milkswitch
{

std::vector<CategoryChoice> OuvreCategories(db::Database& d)
{
    std::vector<CategoryChoice> choices;
    try {
        db::Transaction read(d, db::TransactionOptions::freshReadNoWait(), "trLecture");
        db::Query q(read,
            QStringLiteral("select lai_id, lai_code, lai_regl, lai_libelle, lai_unite, lai_montant "
                           "from ONILAIT order by 3 nulls last, 1"),
            QStringLiteral("qrCategories"));
        for (q.open(); !q.eof(); q.next())
            choices.push_back({ q.field(0).toInt(), q.field(1).toString(), q.field(3).toString(),
                q.field(4).toString(), q.field(5).toDouble() });
    } catch (const std::exception& e) {
        throw Failure(QStringLiteral("Erreur lors de la construction de la requête de recherche "
                                     "des données  pour l'alimentation de la combo des code "
                                     "ONILAIT : "),
            e);
    }
    return choices;
}

} // namespace milkswitch
