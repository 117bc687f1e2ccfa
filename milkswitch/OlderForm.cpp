/*
 * Takes a database back to the shape it had before the switch-over, in a chain of saves that each
 * commit by themselves, so a failure midway leaves the earlier groups applied.
 * makeOlderDemoDatabase first checks the stored version and that no article has a category, and
 * only then runs the chain and adds one article that points at category key 1.
 */
#include "milkswitch/OlderForm.h"

#include <functional>

#include "milkswitch/Statements.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

struct OldCategory {
    const char* code;
    const char* libelle;
    double montant;
    const char* unite;
};

// The categories of the former list (aid per unit, four decimals).
const OldCategory kOldCategories[] = {
    { "A", "Lait entier, demi-écrémé ou écrémé", 0.1815, "Litre" },
    { "B", "Lait aromatisé ou chocolaté", 0.1815, "Litre" },
    { "C", "Yaourts et laits fermentés", 0.1815, "Kg" },
    { "D", "Desserts lactés", 0.1634, "Kg" },
    { "E", "Fromages frais", 0.5445, "Kg" },
    { "I", "Fromages à pâte pressée", 1.6314, "Kg" },
    { "V", "Autres fromages", 1.3885, "Kg" },
};

} // namespace

void makeOlderOnilaitForm(db::Database& d)
{
    // Each group changes the schema that the next one works on: a group commits before the
    // next starts.
    const auto group = [&d](const std::function<void(db::Save&)>& statements) {
        db::runRecovering({ &d }, statements);
    };
    group([](db::Save& s) {
        run(s, "drop table VERSIONS_BASE");
        // The rows go before the columns change: LAI_CODE and LAI_MONTANT come back as not null
        // without a default, which existing rows could not satisfy.
        run(s, "delete from ONILAIT");
    });
    group([](db::Save& s) {
        // The unique constraint rests on LAI_CODE, so it is dropped before the column.
        run(s, "alter table ONILAIT drop constraint U_LAI_CODE");
        run(s, "alter table ONILAIT drop LAI_CODE, drop LAI_MONTANT, drop LAI_REGL");
    });
    group([](db::Save& s) {
        run(s,
            "alter table ONILAIT add LAI_CODE char(1) not null, add LAI_MONTANT numeric(10,4) not "
            "null");
    });
    // Declared outside the save because the generator needs the last key once the rows are
    // committed.
    int key = 0;
    group([&key](db::Save& s) {
        // Reset inside the lambda, so that the keys start at 1 each time it runs.
        key = 0;
        for (const OldCategory& c : kOldCategories)
            run(s,
                "insert into ONILAIT (LAI_ID, LAI_CODE, LAI_LIBELLE, LAI_MONTANT, LAI_UNITE, "
                "LAI_QTETP1, LAI_QTEBP1, LAI_QTERP1, LAI_QTETP2, LAI_QTEBP2, LAI_QTERP2, "
                "LAI_QTETP3, LAI_QTEBP3, LAI_QTERP3) values (:ID, :CODE, :LIBELLE, :MONTANT, "
                ":UNITE, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                { { "ID", ++key }, { "CODE", QString::fromUtf8(c.code) },
                    { "LIBELLE", QString::fromUtf8(c.libelle) }, { "MONTANT", c.montant },
                    { "UNITE", QString::fromUtf8(c.unite) } });
    });
    // The inserts name their keys themselves, so the generator is moved to the last one, 7 for the
    // seven rows above.
    d.setGenerator(QStringLiteral("GEN_ONILAIT_ID"), key);
}

bool makeOlderDemoDatabase(db::Database& d)
{
    if (LitVersion(d) != kVersionFinished)
        return false;
    if (TdmStructureBD(d).ExisteArticleOnilait())
        return false;
    makeOlderOnilaitForm(d);
    db::runRecovering({ &d }, [](db::Save& s) {
        // min() without a group by reduces the pairs of UNITE and PARAMETRE rows to a single row,
        // so exactly one article is inserted however many units there are.
        run(s,
            "insert into ARTICLE (ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LAI_ID, ART_EQM, "
            "ART_STOCKMINI, ART_PMP, ART_DP, ART_STOCKQTE, ART_QTESORTIE, ART_QTEENTREE, "
            "ART_QTEGC, ART_QTEAM, ART_QTEAUTRE, ART_QTELAIT, ART_AVQTEGC, ART_AVQTEAM, "
            "ART_AVQTEAUTRE, ART_AVQTELAIT) select 'LAI01', 'Lait demi-écrémé', min(u.UNI_ID), "
            "min(p.TVA_ID), 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 from UNITE u, "
            "PARAMETRE p");
    });
    return true;
}

} // namespace milkswitch
