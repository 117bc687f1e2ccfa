// The databases the scripts of sql/ create: tables, keys, generators, delivered rows.
#include <gtest/gtest.h>

#include <sodium.h>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

using namespace db;

namespace
{

// Gives a test its own copies of the template databases. The test holds its Database in a local
// variable, which is destroyed before the fixture and its dbs, and reads it through one() for a
// single value or column() for a list.
class Schema : public ::testing::Test
{
protected:
    std::unique_ptr<Database> open(const QString& templateName)
    {
        auto d = std::make_unique<Database>();
        d->attach(dbs.copy(templateName), Credentials::suite());
        return d;
    }
    static Value one(Database& d, const QString& sql) { return testing_db::scalar(d, sql); }
    // Reads the first field of each row, in the order the SQL gives, within a transaction of its
    // own. Firebird pads the names in its system tables with blanks, hence the trim: without it a
    // comparison with "ARTICLE" would fail. No row gives an empty list.
    static QStringList column(Database& d, const QString& sql)
    {
        Transaction t(d);
        Query q(t, sql);
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.field(0).toString().trimmed();
        return out;
    }
    testing_db::TestDatabases dbs;
};

TEST_F(Schema, DatabasesAreDialectOneWin1252OwnedByTheSuiteLogin)
{
    // The checks are the same for the three templates, so each prints the name of the one that
    // failed. EXPECT lets the loop go on to the others.
    for (const char* name : { "stock", "profiles", "platform" }) {
        auto d = open(QString::fromLatin1(name));
        EXPECT_EQ(one(*d, QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")).toInt(), 1)
            << name;
        EXPECT_EQ(one(*d, QStringLiteral("SELECT RDB$CHARACTER_SET_NAME FROM RDB$DATABASE"))
                      .toString()
                      .trimmed(),
            QStringLiteral("WIN1252"))
            << name;
        EXPECT_EQ(
            one(*d, QStringLiteral("SELECT MON$OWNER FROM MON$DATABASE")).toString().trimmed(),
            Credentials::suite().user)
            << name;
    }
}

TEST_F(Schema, StockHoldsEveryTableAndGenerator)
{
    auto d = open(QStringLiteral("stock"));
    const QStringList tables = column(*d,
        QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                       "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"));
    // Only the presence of each name is tested: a script may add a table without a change here,
    // but a table dropped or renamed fails under its own name.
    for (const char* t : { "ACTIVITE", "ARTICLE", "BUDGET", "CATEGORIE", "COMMANDE", "COMPTE",
             "EFFECTIF", "ETABLISSEMENT", "FCJ", "FOURNISSEUR", "HISTORIQUE", "JOURSREELS",
             "JOURSTHEORIQUES", "JUSTIFICATIF", "LIGNECDE", "LOCALISATION", "MARCHE", "MENU",
             "MOUVEMENT", "NATURESORTIE", "ONILAIT", "PAA", "PARAMETRE", "RECETTE",
             "RECETTEMENSUELLE", "TAXE", "TAXEM", "UNITE", "VERSIONS_BASE" })
        EXPECT_TRUE(tables.contains(QString::fromLatin1(t))) << t;
    const QStringList generators = column(*d,
        QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS "
                       "WHERE RDB$SYSTEM_FLAG = 0"));
    for (const char* g : { "GEN_ACTIVITE_ID", "GEN_ARTICLE_ID", "GEN_COMMANDE_ID", "GEN_FCJ_ID",
             "GEN_FOURNISSEUR_ID", "GEN_LOCALISATION_ID", "GEN_MARCHE_ID", "GEN_MOUVEMENT_ID",
             "GEN_ONILAIT_ID", "GEN_TAXE_ID", "GEN_TAXEM_ID", "GEN_UNITE_ID" })
        EXPECT_TRUE(generators.contains(QString::fromLatin1(g))) << g;
}

TEST_F(Schema, ANewStockDatabaseIsInTheStateTheWelcomeDialogExpects)
{
    auto d = open(QStringLiteral("stock"));
    // The switch-over gate looks for the constraint of the version table.
    EXPECT_EQ(one(*d,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                 "WHERE RDB$CONSTRAINT_NAME = 'PK_VERSIONS_BASE'"))
                  .toInt(),
        1);
    // Comparing whole lists checks the number of rows too: a second version row would fail even
    // with 5.0 among them.
    EXPECT_EQ(column(*d, QStringLiteral("SELECT VERSION FROM VERSIONS_BASE")),
        QStringList { QStringLiteral("5.0") });
    EXPECT_EQ(one(*d, QStringLiteral("SELECT COUNT(*) FROM ONILAIT")).toInt(), 18);
    EXPECT_TRUE(one(*d, QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).isNull());
    EXPECT_TRUE(one(*d, QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).isNull());
    // Shows that the two nulls above are empty fields of one existing row.
    EXPECT_EQ(one(*d, QStringLiteral("SELECT COUNT(*) FROM PARAMETRE")).toInt(), 1);
    EXPECT_EQ(one(*d, QStringLiteral("SELECT ETA_RECUP FROM ETABLISSEMENT")).toString(),
        QStringLiteral("N"));
    EXPECT_EQ(one(*d, QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT")).toInt(), 1);
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT ACT_LIBELLE FROM ACTIVITE WHERE ACT_ID = 1")).toString(),
        QStringLiteral("GESTION ALIMENTAIRE"));
    EXPECT_EQ(one(*d, QStringLiteral("SELECT COUNT(*) FROM TAXE WHERE TAX_ID = 1")).toInt(), 1);
    // Tax 1 is delivered with the database. A generator still at 0 would give 1 as its next value,
    // a key already in use.
    EXPECT_GE(d->generatorValue(QStringLiteral("GEN_TAXE_ID")), 1);
    // The eleven fixed pupil categories, each with its headcount row of activity 1.
    EXPECT_EQ(column(*d,
                  QStringLiteral(
                      "SELECT CAT_CODE FROM CATEGORIE WHERE CAT_TYPE = '1' ORDER BY CAT_CODE")),
        QStringList({ "2", "3", "4", "7", "8", "21", "22", "23", "24", "25", "26" }));
    // Counts the categories that lack the row, so 0 means that none does. The query has no filter
    // on CAT_TYPE and so covers categories of other types as well.
    EXPECT_EQ(one(*d,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM CATEGORIE C WHERE NOT EXISTS (SELECT 1 FROM EFFECTIF E "
                      "WHERE E.CAT_CODE = C.CAT_CODE AND E.EFF_TYPE = 'T' AND E.ACT_ID = 1)"))
                  .toInt(),
        0);
}

// Inserts two suppliers without giving FOU_ID, so the key can only come from the database, and
// reads it back through RETURNING. The save is not committed, and the second insert sees the
// generator already advanced by the first.
TEST_F(Schema, TriggersDrawKeysThatTheInsertReturns)
{
    auto d = open(QStringLiteral("stock"));
    Save save(*d);
    std::vector<qint64> ids;
    for (int i = 0; i < 2; ++i) {
        Query q(save.transaction(),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES (:N) RETURNING FOU_ID"));
        q.setParam(QStringLiteral("N"), QStringLiteral("Fournisseur %1").arg(i));
        q.execute();
        ids.push_back(q.field(0).toInt64());
    }
    EXPECT_GT(ids[0], 0);
    // Consecutive keys can be expected because the copy belongs to this test and nothing else
    // draws from it.
    EXPECT_EQ(ids[1], ids[0] + 1);
}

TEST_F(Schema, ProfilesDeliverTheAdministratorDomainsMenusAndErrors)
{
    auto d = open(QStringLiteral("profiles"));
    EXPECT_EQ(column(*d, QStringLiteral("SELECT COD_DOMAINE FROM DOMAINE ORDER BY COD_DOMAINE")),
        QStringList({ QStringLiteral("GAL"), QStringLiteral("PRO") }));
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT COUNT(*) FROM DOMAINE WHERE ICO_DOMAINE IS NULL")).toInt(),
        0);
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT COUNT(*) FROM PROFIL WHERE NOM_PROFIL = 'ADMINISTRATEUR'"))
            .toInt(),
        1);
    // The rights pass of stock finds its menu items by component name.
    const QStringList names = column(*d,
        QStringLiteral("SELECT M.NAME FROM MENU M JOIN DOMAINE D ON "
                       "D.DOMAINE_ID = M.DOMAINE_ID WHERE D.COD_DOMAINE = 'GAL'"));
    // This name is also in mainMenuEntries() of stock/MainMenu.cpp. The menu rows and that list
    // must agree on names, so a rename has to be made on both sides.
    EXPECT_TRUE(names.contains(QStringLiteral("mitPTaxes")));
    EXPECT_GE(names.size(), 40);
    EXPECT_GT(one(*d, QStringLiteral("SELECT COUNT(*) FROM ERREUR")).toInt(), 50);
    EXPECT_GE(
        one(*d, QStringLiteral("SELECT COUNT(*) FROM ACADEMIE WHERE ACA_CODE IN (0, 28)")).toInt(),
        2);
    EXPECT_EQ(
        one(*d, QStringLiteral("SELECT COUNT(*) FROM SIGLE WHERE SIG_CODE = 'ZZZ'")).toInt(), 1);
}

// Checks both the hash and the rule on case: the upper-cased password must match the stored value
// and the lower-cased one must not. The pair means something only for a password that holds a
// letter, as the two forms would otherwise be equal.
TEST_F(Schema, TheAdministratorsPasswordIsASlowHashOfTheUpperCasedPassword)
{
    // sodium_init() gives 0 the first time, 1 when the library is already initialised and a
    // negative value on failure, so 1 must pass too.
    ASSERT_GE(sodium_init(), 0);
    auto d = open(QStringLiteral("profiles"));
    const QByteArray stored
        = one(*d, QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'TORVEL'"))
              .toString()
              .toUtf8();
    // An ASSERT, since without a stored hash the checks below would have nothing to verify.
    ASSERT_FALSE(stored.isEmpty());
    const QByteArray upper = Credentials::suite().password.toUpper().toUtf8();
    const QByteArray lower = Credentials::suite().password.toLower().toUtf8();
    // crypto_pwhash_str_verify() returns 0 on a match, so EXPECT_EQ means accepted and EXPECT_NE
    // below means refused.
    EXPECT_EQ(crypto_pwhash_str_verify(stored.constData(), upper.constData(), upper.size()), 0);
    EXPECT_NE(crypto_pwhash_str_verify(stored.constData(), lower.constData(), lower.size()), 0);
}

// Calls the procedure directly rather than through rights::GetIdent, which would turn its error
// into -1.
TEST_F(Schema, GetIdentDrawsFromANamedGeneratorOnly)
{
    auto d = open(QStringLiteral("profiles"));
    Save save(*d);
    Query q(save.transaction(), QStringLiteral("EXECUTE PROCEDURE GETIDENT(:G)"));
    q.setParam(QStringLiteral("G"), QStringLiteral("GEN_UTILISATEUR_ID"));
    q.execute();
    const qint64 first = q.field(QStringLiteral("S_IDENT")).toInt64();
    // Runs again with the same parameter, so the result must be the next value of the same
    // generator.
    q.execute();
    EXPECT_EQ(q.field(QStringLiteral("S_IDENT")).toInt64(), first + 1);
    // This text holds more than a generator's name; pasted into a statement, its tail would be
    // read as SQL. The procedure must fail on it, whatever the exception's type.
    q.setParam(QStringLiteral("G"), QStringLiteral("GEN_UTILISATEUR_ID, 1) FROM RDB$DATABASE --"));
    EXPECT_ANY_THROW(q.execute());
}

} // namespace
