/*
 * Reads the milk categories in one go into a plain vector for the category combos, and turns a
 * database error into a Failure that puts a French prefix before the cause.
 */
#include "milkswitch/TdmBasculeOnilait.h"

#include "milkswitch/Failure.h"
#include "platform/db/ShortRead.h"

namespace milkswitch
{

std::vector<CategoryChoice> OuvreCategories(db::Database& d)
{
    std::vector<CategoryChoice> choices;
    try {
        db::readEachRow(
            d,
            QStringLiteral("select lai_id, lai_code, lai_regl, lai_libelle, lai_unite, lai_montant "
                           "from ONILAIT order by 3 nulls last, 1"),
            {},
            [&](const db::Query& q) {
                // Field 2, lai_regl, is selected only so that the sort can name it by position:
                // rows where it is null come last, and equal values are ordered by lai_id.
                choices.push_back({ q.field(0).toInt(), q.field(1).toString(),
                    q.field(3).toString(), q.field(4).toString(), q.field(5).toDouble() });
            },
            db::TransactionOptions::freshReadNoWait());
    } catch (const std::exception& e) {
        throw Failure(QStringLiteral("Erreur lors de la construction de la requête de recherche "
                                     "des données  pour l'alimentation de la combo des code "
                                     "ONILAIT : "),
            e);
    }
    return choices;
}

} // namespace milkswitch
