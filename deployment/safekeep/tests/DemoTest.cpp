// The demo's safekeep installation: made twice, it names the demo databases once, and
// safekeep backs them up.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "deployment/common/Cipher.h"
#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/Backup.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "deployment/safekeep/Task.h"
#include "deployment/safekeep/demo/DemoSafekeep.h"
#include "platform/testing/TestDatabases.h"

namespace
{

// The installation is made three times with the same arguments, then read back as the program
// itself would read it: parameter set, safekeep database, modules, engine. A second registration
// would show as an extra module or an extra base.
TEST(DemoSafekeep, TheDemoDatabasesAreRegisteredOnceAndBackedUp)
{
    if (testing_db::TestDatabases::serverMode())
        GTEST_SKIP() << "the demo runs on the embedded engine";
    testing_db::TestDatabases dbs;
    const QString data = dbs.pathOf(QStringLiteral("torvel"));
    const QString sk = data + QStringLiteral("/WinData/safekeep/safekeep.fdb");
    // This comes before the copies because QFile::copy creates no folder.
    QDir().mkpath(data + QStringLiteral("/WinData/safekeep"));
    QFile::copy(testing_db::TestDatabases::templatePath("safekeep"), sk);
    QFile::copy(testing_db::TestDatabases::templatePath("profiles"), data + "/profils.fdb");
    QFile::copy(testing_db::TestDatabases::templatePath("stock"), data + "/gal_demo.fdb");
    for (int run = 0; run < 2; ++run)
        safekeep::makeDemoInstallation(
            data, sk, data + "/profils.fdb", data + "/gal_demo.fdb", "0999999Z");

    // The site's expert-mode secret is drawn once: its answers hold across runs.
    const QString answer = deploy::deriveCode(QStringLiteral("0000000A"));
    EXPECT_EQ(answer.size(), 8);
    // The answer above was taken after two runs, so this further run is what would reveal a secret
    // drawn again.
    safekeep::makeDemoInstallation(
        data, sk, data + "/profils.fdb", data + "/gal_demo.fdb", "0999999Z");
    EXPECT_EQ(deploy::deriveCode(QStringLiteral("0000000A")), answer);

    const auto sets = safekeep::parameterSets(false, {});
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets.front().establishments, QStringList { "0999999Z" });
    safekeep::SafekeepDb db;
    // The connection goes through the set that was found, not through sk, so the parameter file
    // must lead to the right database.
    db.connect(sets.front().safekeepDatabase());
    const std::vector<safekeep::Module> modules = db.applications();
    ASSERT_EQ(modules.size(), 2u);
    EXPECT_EQ(modules[0].appli, "GAL");
    EXPECT_EQ(modules[0].bases.size(), 1u);
    deploy::ServerTools tools;
    safekeep::Engine engine(db, tools);
    const QString zip = engine.backup(modules[0], safekeep::defaultBackupFolder("GAL"), "", true);
    // No folder is given by hand here: the default backup folder has to fall inside the demo's own
    // data folder.
    EXPECT_TRUE(zip.startsWith(data + QStringLiteral("/WinData/Svg/GAL/")));
}

} // namespace
