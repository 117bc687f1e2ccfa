/*
 * Holds the list of new milk categories, the test for articles that already have a category, and
 * the runner through which schema changes pass group by group. The runner consults the guard
 * before each group, so a change made of several groups can still be stopped between two of them.
 * Groups that were already committed then stay in place.
 */
#include "milkswitch/TdmStructureBD.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"

namespace milkswitch
{

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<NewCategory>& nouvellesCategories()
{
    // The last quotation mark is left out on purpose, for each row to close the label itself: IV
    // adds it directly, IVB adds " Bio" before it.
    static const QString grana = QStringLiteral("\"Grana Padano\" et \"Parmigiano Reggiano");
    static const std::vector<NewCategory> rows = {
        { "IA", "Lait nature traité thermiquement", 0.1815, "Litre" },
        { "IAZ", "Lait nature traité thermiquement en 20 cl (ZEP REP ZUS)", 0.13541, "20 cl" },
        { "IB", "Lait traité thermiquement chocolaté additionné jus de fruits ou aromatisé", 0.1815,
            "Litre" },
        { "IBZ", "Lait traité therm. chocolaté, jus fruits ou aromatisé, 20 cl (ZEP REP ZUS)",
            0.12461, "20 cl" },
        { "IC", "Produits à base de lait fermenté", 0.1815, "Kg" },
        { "II", "Produits à base de lait", 0.1634, "Kg" },
        { "III", "Fromages frais et transformés", 0.5445, "Kg" },
        { "IV", grana + "\"", 1.6314, "Kg" },
        { "V", "Fromages ne relevant pas des catégories III et IV", 1.3885, "Kg" },
        { "IAB", "Lait nature Bio traité thermiquement", 0.3315, "Litre" },
        { "IABZ", "Lait nature Bio traité thermiquement en 20 cl (ZEP REP ZUS)", 0.16541, "20 cl" },
        { "IBB", "Lait Bio traité thermiquement, chocolaté, + jus de fruits ou aromatisé", 0.3015,
            "Litre" },
        { "IBBZ", "Lait Bio traité therm. choc., jus fruits ou arom., 20 cl (ZEP REP ZUS)", 0.14861,
            "20 cl" },
        { "ICB", "Produits à base de lait fermenté Bio", 0.3015, "Kg" },
        { "IIB", "Produits à base de lait Bio", 0.2634, "Kg" },
        { "IIIB", "Fromages frais et transformés Bio", 0.9945, "Kg" },
        { "IVB", grana + " Bio\"", 2.6314, "Kg" },
        { "VB", "Fromages Bio ne relevant pas des catégories III et IV", 2.3885, "Kg" },
    };
    return rows;
}

TdmStructureBD::TdmStructureBD(db::Database& database, SchemaGuard guard)
    : database_(database)
    , guard_(std::move(guard))
{
}

bool TdmStructureBD::ExisteArticleOnilait()
{
    // One matching article is enough, hence "first 1"; with no match the value is null and the
    // answer is false.
    return !db::firstValue(database_,
        QStringLiteral("select first 1 art_id from article where lai_id is not null"), {},
        db::TransactionOptions::freshReadNoWait())
                .isNull();
}

void TdmStructureBD::group(const std::function<void(db::Save&)>& statements)
{
    // The guard throws before the transaction starts, so a refused group has changed nothing. An
    // empty guard means no check.
    if (guard_)
        guard_();
    db::runRecovering({ &database_ }, statements, QStringLiteral("trMaj"));
}

} // namespace milkswitch
