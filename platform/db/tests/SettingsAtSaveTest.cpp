// A save takes the suite's login and lock timeout from the settings read at the start
// of the run: a change to the settings file is seen after an explicit reload, never by
// reading the file again at each transaction.
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/system/Settings.h"

using namespace db;

namespace
{

// The lock timeout the engine gives the transaction of one save.
int lockTimeoutOfASave(Database& d)
{
    Save save(d);
    Query q(save.transaction(),
        QStringLiteral("SELECT MON$LOCK_TIMEOUT FROM MON$TRANSACTIONS "
                       "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    q.open();
    const int seconds = q.field(0).toInt();
    q.close();
    save.commit();
    return seconds;
}

TEST(SettingsAtSave, ASaveDoesNotReadTheSettingsFileAgain)
{
    testing_db::TestDatabases dbs;
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 7);
    auto stock = attached(dbs.copy(QStringLiteral("platform")));
    EXPECT_EQ(lockTimeoutOfASave(*stock), 7);

    // Another program changes the file, and leaves it a mess for any reader.
    {
        QSettings file(sys::Settings::filePath(), QSettings::IniFormat);
        file.setValue(sys::keys::Database + QStringLiteral("/") + sys::keys::LockTimeout, 3);
        file.setValue(sys::keys::Database + QStringLiteral("/") + sys::keys::DatabasePassword,
            QStringLiteral("not the password"));
    }
    EXPECT_EQ(lockTimeoutOfASave(*stock), 7);
    auto again = attached(dbs.nameOf(QStringLiteral("platform.fdb")));
    EXPECT_EQ(lockTimeoutOfASave(*again), 7);

    sys::Settings::reload();
    sys::Settings::remove(sys::keys::Database, sys::keys::DatabasePassword);
    EXPECT_EQ(lockTimeoutOfASave(*stock), 3);
}

} // namespace
