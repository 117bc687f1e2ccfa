// The settings layers: the user's file, the workstation's machine file, the shipped
// defaults, and the administrator's secrets file before the user's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/system/Settings.h"
#include "platform/testing/TextFiles.h"

namespace
{

using sys::Settings;
using Layer = sys::Settings::Layer;
namespace keys = sys::keys;

using testing_files::writeFile;

// Reads the file itself, past the facade, so that a check sees what was written to disk and not
// what Settings holds in memory.
QString contents(const QString& path)
{
    return QString::fromUtf8(testing_files::readFile(path));
}

// Each row fills the four files, reloads and reads one value. An empty column is a layer that has
// nothing to say, so the expected text shows which layer won.
TEST(SettingsLayers, AValueIsLookedUpInTheUsersFileThenTheMachineFileThenTheDefaults)
{
    struct Case {
        const char* what;
        QString key;
        QString name;
        QByteArray user; // lines under [HKEY_LOCAL_MACHINE] or [HKEY_CURRENT_USER]
        QByteArray machine;
        QByteArray adminSecrets;
        QByteArray userSecrets;
        QString expected;
    };
    const QString lock = keys::LockTimeout;
    const QString tools = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk");
    const QString user = QStringLiteral("HKEY_CURRENT_USER/Software/Pelgar");
    // In the files the section is the hive and the backslashes separate the rest:
    // SOFTWARE\Pelgar\Database\LockTimeout under [HKEY_LOCAL_MACHINE] is the value LockTimeout of
    // the key HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Database.
    const Case cases[] = {
        { "the shipped default alone", keys::Database, lock, "", "", "", "", "10" },
        { "the machine file over the default", keys::Database, lock, "",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\LockTimeout=20\n", "", "", "20" },
        { "the user's file over the machine file", keys::Database, lock,
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\LockTimeout=30\n",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\LockTimeout=20\n", "", "", "30" },
        { "a machine value without default", tools, QStringLiteral("Local"), "",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\setupdesk\\Local=/srv/setupdesk.ini\n", "", "",
            "/srv/setupdesk.ini" },
        { "a user's hive is never the machine's", user, QStringLiteral("Dernier"), "",
            "[HKEY_CURRENT_USER]\nSoftware\\Pelgar\\Dernier=1\n", "", "", "" },
        { "no secret is read from the machine file", keys::Database, keys::ServerAdminPassword, "",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\AdminPassword=Lisible\n", "", "",
            "" },
        { "the user's secret", keys::Database, keys::ServerAdminPassword, "", "", "",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\AdminPassword=DuCompte\n",
            "DuCompte" },
        { "the administrator's secret over the user's", keys::Database, keys::ServerAdminPassword,
            "", "", "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\AdminPassword=DuPoste\n",
            "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\AdminPassword=DuCompte\n",
            "DuPoste" },
        { "the cipher's secret from the administrator's file", keys::Database, keys::CipherSecret,
            "", "", "[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\CipherSecret=Clef\n", "",
            "Clef" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All four files are written for each row, the empty ones too, since the paths stay the
        // same and a value of the row before would otherwise still be found.
        writeFile(Settings::filePath(), c.user);
        writeFile(Settings::machineFilePath(), c.machine);
        writeFile(Settings::adminSecretsFilePath(), c.adminSecrets);
        writeFile(Settings::secretsFilePath(), c.userSecrets);
        // The facade keeps what it has read, so without a reload it would answer with the previous
        // row's values.
        Settings::reload();
        // A value found nowhere is an invalid QVariant, whose text is empty: this is what the rows
        // expecting "" rely on.
        EXPECT_EQ(Settings::value(c.key, c.name).toString(), c.expected);
    }
}

// One ordinary value and one secret go to the machine layer and one ordinary value to the user's.
// The files are then checked on disk, the merged reading after a reload, and last the removal from
// the machine layer alone.
TEST(SettingsLayers, MachineWritesGoToTheMachineFileAndSecretsToTheAdministratorsFile)
{
    const QString tools = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk");
    Settings::setValue(
        tools, QStringLiteral("Reseau"), QStringLiteral("/srv/r.ini"), Layer::Machine);
    Settings::setValue(
        keys::Database, keys::ServerAdminPassword, QStringLiteral("Choisi-7"), Layer::Machine);
    // Without a layer argument the write goes to the user's file, which gives the listing below a
    // name from each layer.
    Settings::setValue(tools, QStringLiteral("Local"), QStringLiteral("/home/l.ini"));

    EXPECT_TRUE(contents(Settings::machineFilePath()).contains(QStringLiteral("/srv/r.ini")));
    // The secret must stay out of the machine file even though it was written with Layer::Machine,
    // because that file is readable by other accounts, as checked below.
    EXPECT_FALSE(contents(Settings::machineFilePath()).contains(QStringLiteral("Choisi-7")));
    EXPECT_TRUE(contents(Settings::adminSecretsFilePath()).contains(QStringLiteral("Choisi-7")));
    EXPECT_FALSE(contents(Settings::filePath()).contains(QStringLiteral("/srv/r.ini")));
    const auto mode = QFileInfo(Settings::machineFilePath()).permissions();
    EXPECT_TRUE(mode & QFileDevice::ReadOther);
    EXPECT_FALSE(mode & QFileDevice::WriteOther);
    // Both bits are tested at once: the result is zero only if neither the group nor the others
    // may read the file.
    EXPECT_FALSE(QFileInfo(Settings::adminSecretsFilePath()).permissions()
        & (QFileDevice::ReadGroup | QFileDevice::ReadOther));

    // Both layers answer the listing, each name once.
    Settings::reload();
    // Local comes from the user's file and Reseau from the machine file.
    EXPECT_EQ(Settings::valueNames(tools),
        (QStringList { QStringLiteral("Local"), QStringLiteral("Reseau") }));
    EXPECT_TRUE(Settings::keyExists(tools));
    EXPECT_EQ(Settings::value(keys::Database, keys::ServerAdminPassword).toString(), "Choisi-7");

    // Removing from the machine layer leaves the user's value alone.
    EXPECT_TRUE(Settings::removeKey(tools, Layer::Machine));
    // Reseau was in the machine layer only, so it disappears, while Local still answers from the
    // user's file.
    EXPECT_EQ(Settings::valueNames(tools), QStringList { QStringLiteral("Local") });
    EXPECT_TRUE(Settings::remove(keys::Database, keys::ServerAdminPassword, Layer::Machine));
    // Neither secrets file holds the password now and no default is shipped for it, so the value
    // is invalid and not just empty.
    EXPECT_FALSE(Settings::value(keys::Database, keys::ServerAdminPassword).isValid());
}

// A file that does not take a write: a folder in its place, or a file in place of its
// folder (the permissions of a read-only file do not stop root, who runs the tests).
TEST(SettingsLayers, AWriteTheFileDoesNotTakeThrowsWithItsPathAndKeepsNothing)
{
    const QString tools = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk");
    // Taken before the loop, because a row may point TORVEL_REGISTRY, and with it
    // Settings::filePath(), at a blocked path.
    const QString base = QFileInfo(Settings::filePath()).absolutePath();
    struct Case {
        const char* what;
        // The environment variable that gives the path of the file under test.
        const char* variable;
        Layer layer;
        QString name;
        // True puts a folder at the file's own path; false puts a plain file where its parent
        // folder should be.
        bool folderInItsPlace;
    };
    const Case cases[] = {
        { "the machine file is a folder", "TORVEL_MACHINE_REGISTRY", Layer::Machine,
            QStringLiteral("Local"), true },
        { "the machine file's folder is a file", "TORVEL_MACHINE_REGISTRY", Layer::Machine,
            QStringLiteral("Local"), false },
        { "the user's file is a folder", "TORVEL_REGISTRY", Layer::User, QStringLiteral("Local"),
            true },
        { "the administrator's secrets file's folder is a file", "TORVEL_ADMIN_SECRETS",
            Layer::Machine, keys::ServerAdminPassword, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray former = qgetenv(c.variable);
        // The difference of the addresses is the row's index, giving bloque-0 to bloque-3, so that
        // no row meets what another left. It needs c to be a reference into the array; a copy
        // would have an unrelated address.
        const QString blocked = QDir(base).filePath(QStringLiteral("bloque-%1").arg(&c - cases));
        QString file;
        if (c.folderInItsPlace) {
            file = blocked;
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            writeFile(blocked, "");
            file = blocked + QStringLiteral("/registry.ini");
        }
        qputenv(c.variable, QFile::encodeName(file));
        // Stays outside the try: reloading with the blocked path must not throw, only the write
        // may.
        Settings::reload();
        // The password has to be written under keys::Database to reach the administrator's secrets
        // file, which is the one blocked in its row.
        const QString key = c.name == keys::ServerAdminPassword ? keys::Database : tools;
        try {
            Settings::setValue(key, c.name, QStringLiteral("X:"), c.layer);
            // Reached only when setValue returns normally, so a write lost in silence fails the
            // test.
            ADD_FAILURE() << "no failure";
        } catch (const sys::SettingsFailure& f) {
            EXPECT_EQ(
                f.text(), QStringLiteral("Echec lecture dans la base de registre\r\n") + file);
            EXPECT_EQ(f.file(), file);
        }
        // Nothing of the write is kept in memory either.
        EXPECT_FALSE(Settings::contains(key, c.name));
        // Put back before the reload, so that the next row starts again from the usual files.
        qputenv(c.variable, former);
        Settings::reload();
    }
}

} // namespace
