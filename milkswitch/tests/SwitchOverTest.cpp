#include <gtest/gtest.h>

#include "milkswitch/Failure.h"
#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/TdmValidation.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/tests/OlderStock.h"
#include "platform/db/Save.h"

using namespace milkswitch;
using testing_db::rows;
using testing_db::scalar;

namespace
{

// The movements of the seeded articles, with what each adds (figures worked by hand, the
// establishment keeping 2 decimals).
void seedMovements(db::Database& d)
{
    const QString insert = QStringLiteral(
        "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, MVT_TYPECORR, "
        "MVT_MVT_ID, MVT_QUANTITE, MVT_PU, MVT_PUTTC, MVT_SANSTAXE, MVT_RRR, MVT_TVA, "
        "MVT_ONILAIT) VALUES (:ID, :DATE, :ART, 1, :TYPE, :CORR, :LINK, :Q, :PU, :PUTTC, :ST, "
        ":RRR, :TVA, :KIND)");
    struct Row {
        int id;
        QDate date;
        int art;
        const char* type;
        const char* corr;
        int link;
        double q, pu, puTtc;
        const char* sansTaxe;
        double rrr, tva;
        const char* kind;
    } movements[] = {
        // Lait (IA, 0.1815): value 20 keyed with taxes; 10 litres → T1 10.
        { 1, { 2026, 2, 3 }, 1, "E", nullptr, 0, 10, 0, 2.0, "O", 0, 5.5, "T" },
        // 8 at 2.50 less 25 %, VAT 12.5 %: value 16.875 → B2 8.
        { 2, { 2026, 8, 1 }, 1, "E", nullptr, 0, 8, 2.5, 0, "N", 25, 12.5, "B" },
        // An entry linked to another movement: not counted.
        { 3, { 2026, 4, 1 }, 1, "E", nullptr, 1, 50, 0, 1, "O", 0, 5.5, "T" },
        // Yaourt (IC, equivalence 0.25 from step 2): correction of an entry on 31 July,
        // 12 x 0.25 = 3 kg → R1 3.
        { 4, { 2026, 7, 31 }, 2, "C", "E", 0, 12, 0, 0.5, "O", 0, 5.5, "R" },
        // An exit: never counted.
        { 5, { 2026, 3, 1 }, 2, "S", nullptr, 0, 4, 0.5, 0, "N", 0, 5.5, "T" },
        // Fromage (old V, 1.3885): value 2 < 2 x 1.3885: 2 / 1.3885 = 1.440 → T1 1.44.
        { 6, { 2026, 5, 1 }, 3, "E", nullptr, 0, 2, 0, 1, "O", 0, 5.5, "T" },
        // Crème dessert, which leaves the milk subsidy in step 2: not counted.
        { 7, { 2026, 2, 1 }, 4, "E", nullptr, 0, 6, 0, 1, "O", 0, 5.5, "T" },
    };
    auto text = [](const char* s) { return s ? db::Value(QString::fromLatin1(s)) : db::Value(); };
    for (const Row& m : movements) {
        // The optional values named first: built inside the list, GCC takes their moves for
        // reads of an uninitialised variant.
        const db::Value type = text(m.type);
        const db::Value corr = text(m.corr);
        const db::Value link = m.link ? db::Value(m.link) : db::Value();
        const db::Value sansTaxe = text(m.sansTaxe);
        const db::Value kind = text(m.kind);
        testing_db::exec(d, insert,
            { { "ID", m.id }, { "DATE", m.date }, { "ART", m.art }, { "TYPE", type },
                { "CORR", corr }, { "LINK", link }, { "Q", m.q }, { "PU", m.pu },
                { "PUTTC", m.puTtc }, { "ST", sansTaxe }, { "RRR", m.rrr }, { "TVA", m.tva },
                { "KIND", kind } });
    }
}

int keyOf(db::Database& d, const QString& code)
{
    return scalar(d, "select lai_id from onilait where lai_code = :C", { { "C", code } }).toInt();
}

class SwitchOver : public milkswitchtest::OlderStock
{
protected:
    void SetUp() override
    {
        OlderStock::SetUp();
        milkswitchtest::seedArticles(*d);
        seedMovements(*d);
        TdmStructureBD(*d).InitialiseBascule();
    }

    void mapCategory(const QString& oldCode, const QString& newCode)
    {
        db::Save save(*d);
        MajNouvelleCategorie(save,
            scalar(*d, "select lai_id from old_onilait where lai_code = :C", { { "C", oldCode } })
                .toInt(),
            keyOf(*d, newCode));
        save.commit();
    }

    void validateCategories()
    {
        db::Save save(*d);
        ValideCategories(save);
        save.commit();
    }

    void saveArticle(int article, std::optional<int> category, const QString& eqm)
    {
        db::Save save(*d);
        MajArticle(save, article, category, eqm);
        save.commit();
    }
};

} // namespace

TEST_F(SwitchOver, threeStepsInOrderWithTheirStates)
{
    EXPECT_EQ(LitVersion(*d), kVersionPrepared);

    // Step 1: A onto IA, C onto IC; D and V stay on themselves.
    mapCategory("A", "IA");
    EXPECT_EQ(LitVersion(*d), kVersionMappingEntered);
    mapCategory("C", "IC");
    // Stopped here: a later run finds the state and the mapping where they were.
    d->detach();
    d = testing_db::attached(name, QStringLiteral("IBDatabase"));
    EXPECT_EQ(LitVersion(*d), kVersionMappingEntered);
    EXPECT_EQ(rows(*d,
                  "select lai_code, new_onilait from old_onilait where lai_code in "
                  "('A', 'C', 'D') order by 1"),
        QStringList({ QStringLiteral("A|%1").arg(keyOf(*d, "IA")),
            QStringLiteral("C|%1").arg(keyOf(*d, "IC")), "D|4" }));
    validateCategories();
    EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);
    EXPECT_EQ(rows(*d,
                  "select art_id, new_lai_id from article where lai_id is not null "
                  "order by 1"),
        QStringList({ QStringLiteral("1|%1").arg(keyOf(*d, "IA")),
            QStringLiteral("2|%1").arg(keyOf(*d, "IC")), "3|7", "4|4" }));

    // Step 2: the article list records "9.3"; the yoghurt's equivalence becomes 0.25 and the
    // dessert cream leaves the milk subsidy.
    MajVersion(*d, kVersionArticlesOpened);
    saveArticle(2, keyOf(*d, "IC"), "0.25");
    saveArticle(4, std::nullopt, "0.75");
    EXPECT_EQ(rows(*d,
                  "select new_lai_id, new_art_eqm from article where art_id in (2, 4) "
                  "order by art_id"),
        QStringList({ QStringLiteral("%1|0.25000").arg(keyOf(*d, "IC")), "<null>|0.00000" }));
    EXPECT_EQ(LitVersion(*d), kVersionArticlesOpened);

    // Step 3.
    TdmValidation validation(*d);
    EXPECT_EQ(validation.AnciennesCategoriesRestantes(), QStringList({ "V" }));
    validation.Valide();

    EXPECT_EQ(LitVersion(*d), kVersionFinished);
    EXPECT_EQ(rows(*d, "select art_id, lai_id, art_eqm, art_qtelait from article order by 1"),
        QStringList({ QStringLiteral("1|%1|1|18").arg(keyOf(*d, "IA")),
            QStringLiteral("2|%1|0.25|12").arg(keyOf(*d, "IC")), "3|7|1|2", "4|<null>|0|0",
            "5|<null>|<null>|0" }));
    EXPECT_EQ(rows(*d, "select mvt_id from mouvement where mvt_onilait is null order by 1"),
        QStringList({ "7" }));
    // The old categories that no article uses are gone; V stays as V*.
    EXPECT_EQ(scalar(*d, "select count(*) from onilait where lai_regl is null").toInt(), 1);
    EXPECT_EQ(scalar(*d, "select lai_code from onilait where lai_id = 7").toString(), "V*");
    EXPECT_EQ(scalar(*d, "select count(*) from onilait where lai_regl = 'O'").toInt(), 18);
    // The recomputed quantities, against the figures worked by hand above.
    EXPECT_EQ(rows(*d,
                  "select trim(lai_code), lai_qtetp1, lai_qtebp1, lai_qterp1, lai_qtetp2, "
                  "lai_qtebp2, lai_qterp2, lai_qtetp3 + lai_qtebp3 + lai_qterp3 from onilait "
                  "where lai_qtetp1 + lai_qtebp1 + lai_qterp1 + lai_qtetp2 + lai_qtebp2 + "
                  "lai_qterp2 <> 0 order by lai_id"),
        QStringList({ "V*|1.44|0|0|0|0|0|0", "IA|10|0|0|0|8|0|0", "IC|0|0|3|0|0|0|0" }));
    // The work objects are gone.
    EXPECT_TRUE(
        scalar(*d, "select 1 from rdb$relations where rdb$relation_name = 'OLD_ONILAIT'").isNull());
    EXPECT_TRUE(scalar(*d,
        "select 1 from rdb$relation_fields where rdb$relation_name = "
        "'ARTICLE' and rdb$field_name = 'NEW_LAI_ID'")
                    .isNull());
}

TEST_F(SwitchOver, validatingTheMappingAgainOverwritesTheArticleReview)
{
    mapCategory("A", "IB");
    validateCategories();
    MajVersion(*d, kVersionArticlesOpened);
    saveArticle(1, keyOf(*d, "IA"), "2");
    mapCategory("A", "IB");
    EXPECT_EQ(LitVersion(*d), kVersionMappingEntered);
    validateCategories();
    EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);
    EXPECT_EQ(rows(*d, "select new_lai_id, new_art_eqm from article where art_id = 1"),
        QStringList({ QStringLiteral("%1|2.00000").arg(keyOf(*d, "IB")) }));
}

TEST_F(SwitchOver, aFailingValidationChangesNothing)
{
    mapCategory("A", "IA");
    validateCategories();
    // Every statement of the validation changes rows: one article leaves the milk subsidy.
    saveArticle(4, std::nullopt, "0");
    const QStringList articles = rows(*d, "select * from article order by art_id");
    const QStringList categories = rows(*d, "select * from onilait order by lai_id");
    struct Case {
        const char* table;
        const char* event;
        const char* prefix;
    } cases[] = {
        { "MOUVEMENT", "UPDATE", "Erreur lors de la mise à jour des mouvements : " },
        { "ONILAIT", "DELETE", "Erreur lors de la suppression des anciennes catégories : " },
        { "VERSIONS_BASE", "UPDATE", "Erreur lors de la mise à jour de la version de la base : " },
    };
    for (const Case& c : cases) {
        testing_db::refuseWrites(*d, QString::fromLatin1(c.table), QString::fromLatin1(c.event));
        try {
            TdmValidation(*d).Valide();
            ADD_FAILURE() << c.table << " " << c.event;
        } catch (const Failure& f) {
            EXPECT_TRUE(f.text().startsWith(QString::fromUtf8(c.prefix))) << f.text().toStdString();
        }
        EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);
        EXPECT_EQ(rows(*d, "select * from article order by art_id"), articles);
        EXPECT_EQ(rows(*d, "select * from onilait order by lai_id"), categories);
        const QString table = QString::fromLatin1(c.table);
        testing_db::exec(*d, QStringList { QStringLiteral("drop trigger %1_REFUS").arg(table) });
        testing_db::exec(
            *d, QStringList { QStringLiteral("drop exception E_REFUS_%1").arg(table) });
    }
}
