// The safekeep database: registrations, the schema's upgrade, the history and its quota.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"

namespace
{

using safekeep::SafekeepDb;

// Exercises SafekeepDb against a private copy of the "safekeep" database, made anew for each test,
// so that rows left by one test cannot reach another. The fixture copies the database and connects
// to it; its tests then go through registrations, the history and the purge. Archives are real
// files on disk, because the history and the purge are checked by which files remain. The upgrade
// test stands apart from the fixture: it has to alter its copy before SafekeepDb first connects to
// it.
class Safekeep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The copy comes first, since it yields the name that connect() opens.
        name = dbs.copy(QStringLiteral("safekeep"));
        sk.connect(name);
    }
    // Creates an empty file among the test databases and returns its path. Only the file's
    // presence matters to these tests; the QFile closes it on leaving the method.
    QString touch(const QString& file)
    {
        const QString path = dbs.pathOf(file);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    // Declared before sk, so it is destroyed after it: members go in reverse order, and the
    // connection ends before the copies' owner does.
    testing_db::TestDatabases dbs;
    QString name;
    SafekeepDb sk;
};

TEST_F(Safekeep, RegistrationsMakeTheCatalogueAndARemovedFileComesBack)
{
    EXPECT_EQ(sk.level(), QStringLiteral("0003"));
    sk.registerBase("GESTION", "Gestion", "GAL", "Stock alimentaire", "", false,
        "/srv/WinData/0750001A/gal.fdb", "0750001A");
    // Same application, another path: GAL gains a second base instead of a second module. This
    // path does not contain 0750001A, so its code is expected back blank.
    sk.registerBase("GESTION", "Gestion économat", "GAL", "Stock alimentaire", "", true,
        "/srv/WinData/gal2.fdb", "0750001A");
    sk.registerBase("OUTILS", "", "GDB_SVG", "Safekeep", "", false, "/srv/safekeep.fdb", "");

    std::vector<safekeep::Module> modules = sk.applications();
    // Three registrations give two modules, as the two GAL bases share one.
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].appli, "GAL");
    EXPECT_EQ(modules[0].groupLabel, "Gestion économat"); // the long name written last
    ASSERT_EQ(modules[0].bases.size(), 2u);
    EXPECT_TRUE(modules[0].bases[1].useWinTmp);
    EXPECT_EQ(modules[1].groupLabel, "OUTILS"); // a blank long name reads as the name
    // The establishment code is kept only when the path holds it.
    EXPECT_EQ(testing_db::rows(sk.database(),
                  QStringLiteral("SELECT ETAB FROM BASES WHERE APPLI = 'GAL' ORDER BY BASE_ID")),
        (QStringList { "0750001A", "" }));

    // The path is written with /SRV where the registration had /srv: the match ignores case, as
    // does module("gal") just below.
    sk.deactivateBase("/SRV/WinData/gal2.fdb");
    EXPECT_EQ(sk.module("gal")->bases.size(), 1u);
    // Registering the deactivated path again revives it: the count returns to 2.
    sk.registerBase("GESTION", "Gestion", "GAL", "Stock alimentaire", "", false,
        "/srv/WinData/gal2.fdb", "0750001A");
    EXPECT_EQ(sk.module("GAL")->bases.size(), 2u);
    EXPECT_FALSE(sk.module("AUTRE").has_value());
}

TEST_F(Safekeep, TheHistoryKeepsThirtyOperationsOfEachKindAndDropsTheOldestArchivesMadeHere)
{
    sk.registerBase("GESTION", "Gestion", "GAL", "Stock", "", false, "/srv/gal.fdb", "");
    QStringList zips;
    // One more than the quota, each with its own archive, so that a dropped row can be told by its
    // missing file.
    for (int i = 1; i <= 31; ++i) {
        zips << touch(QStringLiteral("svg%1.zip").arg(i));
        sk.addHistory("GAL", QLatin1Char('B'), false, QStringLiteral("n°%1").arg(i), zips.back());
    }
    sk.addHistory("GAL", QLatin1Char('R'), false, "restauration", zips.back());
    // Stored as 'B' like the backups, so it uses up one of their 30 places although it is listed
    // under optimisations.
    sk.addHistory("GAL", QLatin1Char('B'), true, "Mode optimisation - Sauvegarde", zips.back());

    const safekeep::History h = sk.history();
    // 31 backups and 1 optimisation make 32 rows of kind 'B'; the 2 oldest go, which leaves n°3 to
    // n°31.
    ASSERT_EQ(h.backups.size(), 29u); // 30 kept, one of them an optimisation
    EXPECT_EQ(h.optimisations.size(), 1u);
    EXPECT_EQ(h.restores.size(), 1u);
    EXPECT_EQ(h.backups.front().comment, QStringLiteral("n°31")); // newest first
    EXPECT_EQ(h.backups.back().comment, QStringLiteral("n°3"));
    EXPECT_EQ(h.backups.front().machine, safekeep::machineName());
    // The list counts from 0: zips[0] and zips[1] belong to n°1 and n°2, and zips[2] to n°3, the
    // oldest one kept.
    EXPECT_FALSE(QFileInfo::exists(zips[0]));
    EXPECT_FALSE(QFileInfo::exists(zips[1]));
    EXPECT_TRUE(QFileInfo::exists(zips[2]));

    // A backup at the default place whose archive is gone leaves the history.
    QFile::remove(zips.back());
    EXPECT_TRUE(sk.history().optimisations.empty());

    // An application that was never registered cannot receive history.
    EXPECT_THROW(sk.addHistory("INCONNUE", QLatin1Char('B'), false, "", ""), core::Failure);
}

TEST_F(Safekeep, ThePurgeTakesOnlyApplicationsWithoutAnActiveDatabase)
{
    sk.registerBase("G", "G", "GAL", "Stock", "", false, "/srv/gal.fdb", "");
    sk.registerBase("G", "G", "OLD", "Ancienne", "", false, "/srv/old1.fdb", "");
    // A second database for OLD, so that deactivating just one must not open it to the purge.
    sk.registerBase("G", "G", "OLD", "Ancienne", "", false, "/srv/old2.fdb", "");
    const QString zip = touch(QStringLiteral("old.zip"));
    sk.addHistory("GAL", QLatin1Char('B'), false, "", touch(QStringLiteral("gal.zip")));
    sk.addHistory("OLD", QLatin1Char('B'), false, "", zip);
    sk.deactivateBase("/srv/old1.fdb");

    QStringList asked;
    // Agrees to the purge and records the names it was shown.
    const auto yes = [&](const QStringList& names) {
        asked = names;
        return true;
    };
    EXPECT_FALSE(sk.purgeHistory(yes)); // one database of OLD is still active
    sk.deactivateBase("/srv/old2.fdb");
    // A refusal returns false and leaves the archive in place.
    EXPECT_FALSE(sk.purgeHistory([](const QStringList&) { return false; }));
    EXPECT_TRUE(QFileInfo::exists(zip));
    EXPECT_TRUE(sk.purgeHistory(yes));
    // The question shows the label, "Ancienne", and not the code OLD.
    EXPECT_EQ(asked, QStringList { "Ancienne" });
    EXPECT_FALSE(QFileInfo::exists(zip));
    EXPECT_EQ(sk.history().backups.size(), 1u);
}

TEST(SafekeepUpgrade, AnOlderDatabaseIsBroughtToTheCurrentLevel)
{
    const struct {
        const char* name;
        std::vector<const char*> older; // what makes the older database
    } cases[] = {
        { "before any upgrade",
            { "DROP TABLE INFO_VERSION", "ALTER TABLE BASES DROP USE_WINTMP" } },
        // A start stopped once the table of the level was committed, before its first row.
        { "stopped after the level's table was made",
            { "DELETE FROM INFO_VERSION", "ALTER TABLE BASES DROP USE_WINTMP" } },
        { "at the first level",
            { "UPDATE INFO_VERSION SET VALEUR = '0001'", "ALTER TABLE BASES DROP USE_WINTMP" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_db::TestDatabases dbs;
        const QString name = dbs.copy(QStringLiteral("safekeep"));
        {
            // The inner block destroys this connection before SafekeepDb opens the same database.
            db::Database d;
            d.attach(name, db::Credentials::suite());
            for (const char* sql : c.older)
                testing_db::exec(d, QString::fromLatin1(sql));
        }
        SafekeepDb sk;
        sk.connect(name);
        EXPECT_EQ(sk.level(), QStringLiteral("0003"));
        // Storing and reading back the flag shows that the dropped column exists again, which the
        // level alone would not prove.
        sk.registerBase("G", "G", "A", "A", "", true, "/srv/a.fdb", "");
        EXPECT_TRUE(sk.applications().front().bases.front().useWinTmp);
    }
}

} // namespace
