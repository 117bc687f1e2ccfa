/*
 * Changes the structure of throwaway databases and reads the outcome back with SQL. Most tests
 * start from a database in the older form and build a TdmStructureBD on it, which either prepares
 * the steps, leaving old and new categories side by side, or goes straight to the finished schema.
 * The state given by LitVersion tells how far a change got, and a function handed to
 * TdmStructureBD can stop it by throwing. The finished schema is judged against an unconverted
 * copy of the stock template.
 */
#include <gtest/gtest.h>

#include "milkswitch/Failure.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/tests/OlderStock.h"
#include "platform/db/Error.h"

using namespace milkswitch;
using milkswitchtest::OlderStock;
using testing_db::rows;
using testing_db::scalar;

namespace
{

// ONILAIT's columns in table order, with their type as the engine describes it.
QStringList onilaitColumns(db::Database& d)
{
    // Rows are compared as text and in field order, so a column that is right but in the wrong
    // place fails too. The engine leaves the null flag empty for a nullable column; coalesce turns
    // that into 0.
    return rows(d,
        "select trim(r.rdb$field_name), f.rdb$field_type, f.rdb$field_length, "
        "f.rdb$field_scale, coalesce(r.rdb$null_flag, 0) from rdb$relation_fields r "
        "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
        "where r.rdb$relation_name = 'ONILAIT' order by r.rdb$field_position");
}

bool tableExists(db::Database& d, const QString& table)
{
    // The query selects the constant 1, so a null result can only mean that no row matched. The
    // engine stores unquoted names in capitals, so `table` must be given in capitals.
    return !scalar(
        d, "select 1 from rdb$relations where rdb$relation_name = :T", { { "T", table } })
                .isNull();
}

QStringList articleColumns(db::Database& d)
{
    // STARTING WITH takes the underscore literally, where LIKE would read it as a wildcard.
    return rows(d,
        "select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = "
        "'ARTICLE' and rdb$field_name starting with 'NEW_' order by 1");
}

QStringList newCodes()
{
    QStringList codes;
    for (const NewCategory& c : nouvellesCategories())
        codes << c.code;
    return codes;
}

} // namespace

TEST_F(OlderStock, readsTheVersionStateOfEachForm)
{
    // Without a VERSIONS_BASE table the state is "missing"; with the table but no row it is
    // "empty". Once a row exists, its char(10) value must come back without padding.
    EXPECT_EQ(LitVersion(*d), kVersionMissing);
    testing_db::exec(*d,
        QStringList { "create table VERSIONS_BASE (VERSION char(10) not null, "
                      "constraint PK_VERSIONS_BASE primary key (VERSION))" });
    EXPECT_EQ(LitVersion(*d), kVersionEmpty);
    testing_db::exec(*d, "insert into versions_base (version) values ('9.1')");
    EXPECT_EQ(LitVersion(*d), QStringLiteral("9.1"));
    MajVersion(*d, kVersionArticlesOpened);
    // Read by plain SQL as well, so that MajVersion and LitVersion cannot agree on a wrong stored
    // text.
    EXPECT_EQ(scalar(*d, "select version from versions_base").toString(), "9.3");
    EXPECT_EQ(LitVersion(*d), kVersionArticlesOpened);
}

TEST_F(OlderStock, preparationKeepsTheOldCategoriesBesideTheNewOnes)
{
    // Seeded before the preparation, which copies each article's category and equivalence into the
    // NEW_ columns checked below.
    milkswitchtest::seedArticles(*d);
    TdmStructureBD structure(*d);
    ASSERT_TRUE(structure.ExisteArticleOnilait());
    structure.InitialiseBascule();

    EXPECT_EQ(LitVersion(*d), kVersionPrepared);
    // Old rows keep keys 1 to 7 and have no LAI_REGL; V becomes V* here, while OLD_ONILAIT still
    // says V.
    QStringList expected = { "1|A|<null>", "2|B|<null>", "3|C|<null>", "4|D|<null>", "5|E|<null>",
        "6|I|<null>", "7|V*|<null>" };
    // The key follows from the list's length: with seven old rows in it, the first new code gets
    // key 8, and new rows carry O.
    for (const QString& code : newCodes())
        expected << QStringLiteral("%1|%2|O").arg(expected.size() + 1).arg(code);
    EXPECT_EQ(rows(*d, "select lai_id, lai_code, lai_regl from onilait order by lai_id"), expected);
    // NEW_ONILAIT starts out as the category's own old key, so 1 maps to 1 and 7 to 7 until a
    // mapping is entered.
    EXPECT_EQ(rows(*d,
                  "select lai_code, lai_montant, new_onilait from old_onilait where "
                  "lai_id in (1, 7) order by lai_id"),
        QStringList({ "A|0.1815|1", "V|1.3885|7" }));
    EXPECT_EQ(rows(*d, "select art_id, new_lai_id, new_art_eqm from article order by art_id"),
        QStringList(
            { "1|1|1.00000", "2|3|0.12500", "3|7|1.00000", "4|4|1.00000", "5|<null>|<null>" }));
    // The amounts keep their value, five decimals allowed.
    EXPECT_EQ(
        scalar(*d, "select lai_montant from onilait where lai_code = 'IAZ'").toString(), "0.13541");
    EXPECT_EQ(
        scalar(*d, "select lai_montant from onilait where lai_code = 'D'").toString(), "0.1634");
    EXPECT_THROW(
        testing_db::exec(*d, "update onilait set lai_code = 'IA' where lai_id = 1"), db::Error);
}

TEST_F(OlderStock, automaticSwitchOverGivesTheSchemaOfANewDatabase)
{
    TdmStructureBD structure(*d);
    // No article is seeded, so there is no mapping to ask for.
    ASSERT_FALSE(structure.ExisteArticleOnilait());
    structure.BasculeAutomatique();

    EXPECT_EQ(LitVersion(*d), kVersionFinished);
    EXPECT_EQ(rows(*d, "select trim(lai_code) from onilait order by lai_id"), newCodes());
    // The table and columns that only serve the steps must be gone at the end.
    EXPECT_FALSE(tableExists(*d, "OLD_ONILAIT"));
    EXPECT_TRUE(articleColumns(*d).isEmpty());
    // The same columns, types, order and constraints as a database made from sql/.
    testing_db::TestDatabases fresh;
    auto reference = testing_db::attached(fresh.copy(QStringLiteral("stock")));
    EXPECT_EQ(onilaitColumns(*d), onilaitColumns(*reference));
    // Only named kinds are compared: the engine numbers the names of NOT NULL constraints itself,
    // so they may differ between two equal schemas.
    const QString constraints = "select trim(rdb$constraint_name) || ' ' || "
                                "trim(rdb$constraint_type) from rdb$relation_constraints where "
                                "rdb$relation_name = 'ONILAIT' and rdb$constraint_type in "
                                "('PRIMARY KEY', 'UNIQUE') order by 1";
    EXPECT_EQ(rows(*d, constraints), rows(*reference, constraints));
    EXPECT_EQ(rows(*d,
                  "select lai_code, lai_libelle, lai_montant, lai_unite from onilait "
                  "order by lai_id"),
        rows(*reference,
            "select lai_code, lai_libelle, lai_montant, lai_unite from onilait "
            "order by lai_id"));
}

TEST_F(OlderStock, aPreparationStoppedHalfWayReadsAsEmptyState)
{
    milkswitchtest::seedArticles(*d);
    int groups = 0;
    // The function throws on its third call, after two calls have let the work go on.
    // VERSIONS_BASE then exists without its row, which is how a later start recognises an
    // interrupted preparation.
    TdmStructureBD structure(*d, [&] {
        if (++groups == 3)
            throw Failure(QStringLiteral("Impossible de lancer la bascule."));
    });
    EXPECT_THROW(structure.InitialiseBascule(), Failure);
    EXPECT_EQ(LitVersion(*d), kVersionEmpty);
}

TEST_F(OlderStock, aGuardThatRefusesBeforeTheFirstChangeLeavesTheDatabaseUntouched)
{
    const QStringList before = onilaitColumns(*d);
    // Throws on the first call, so both ways of switching must ask before they change anything,
    // even before creating VERSIONS_BASE.
    TdmStructureBD structure(*d, [] { throw Failure(QStringLiteral("refus")); });
    EXPECT_THROW(structure.BasculeAutomatique(), Failure);
    EXPECT_THROW(structure.InitialiseBascule(), Failure);
    EXPECT_EQ(LitVersion(*d), kVersionMissing);
    EXPECT_EQ(onilaitColumns(*d), before);
}

TEST(OlderDemo, aNewDemoDatabaseGoesBackToTheOlderFormOnce)
{
    testing_db::TestDatabases dbs;
    auto d = testing_db::attached(dbs.copy(QStringLiteral("stock")));
    testing_db::exec(*d, QStringList { "insert into UNITE (UNI_LIBELLE) values ('litre')" });
    // Only a unit was inserted, yet LAI01 in category A is found afterwards: the call supplies the
    // article itself.
    ASSERT_TRUE(makeOlderDemoDatabase(*d));
    EXPECT_EQ(LitVersion(*d), kVersionMissing);
    EXPECT_EQ(rows(*d,
                  "select a.art_code, o.lai_code, a.art_eqm from article a "
                  "join onilait o on o.lai_id = a.lai_id"),
        QStringList({ "LAI01|A|1" }));
    // The second call answers false and leaves the categorised article in place.
    EXPECT_FALSE(makeOlderDemoDatabase(*d));
    EXPECT_TRUE(TdmStructureBD(*d).ExisteArticleOnilait());
}
