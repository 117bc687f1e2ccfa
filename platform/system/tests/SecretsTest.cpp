// The settings facade: secrets kept in a file of their own, files made for their owner
// only, the shipped defaults.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include "platform/system/Settings.h"

namespace
{

using sys::Settings;
namespace keys = sys::keys;

// Mode 0600. A folder needs the owner's execute bit as well, or its owner could not enter it.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QFileDevice::Permissions modeOf(const QString& path)
{
    // Qt also reports the owner's bits under "User": keep the file's own bits.
    return QFileInfo(path).permissions()
        & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
}

// A file that does not open reads as empty text, so a file that was never made counts as one that
// lacks the text looked for.
QString contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(Settings, TheSettingsAndSecretsFilesAreMadeForTheirOwnerOnly)
{
    // A folder of its own that does not exist yet, as on a first run.
    const QString folder = QFileInfo(Settings::filePath()).absoluteDir().filePath("neuf/torvel");
    const QString settings = QDir(folder).filePath(QStringLiteral("registry.ini"));
    qputenv("TORVEL_REGISTRY", settings.toLocal8Bit());
    // An ordinary value and a secret, because each of the two files is made only when something is
    // written to it.
    Settings::setValue(keys::Pelgar, keys::ProfilesPath, QStringLiteral("/srv/profils.fdb"));
    Settings::setValue(keys::Database, keys::DatabasePassword, QStringLiteral("Site-1"));
    // With no path of its own set, the secrets file lies beside the settings file and follows it
    // into the new folder.
    EXPECT_EQ(Settings::secretsFilePath(), QDir(folder).filePath(QStringLiteral("secrets.ini")));
    for (const QString& path : { settings, Settings::secretsFilePath() }) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(modeOf(path), kOwnerOnly);
    }
    EXPECT_EQ(modeOf(folder), kOwnerOnly | QFileDevice::ExeOwner);
    // Rewritten, they keep their mode.
    Settings::setValue(keys::Pelgar, keys::ProfilesPath, QStringLiteral("/srv/autre.fdb"));
    // The second writes meet existing files, a different path from the creation checked above: a
    // save that replaces a file could give it a new mode.
    Settings::setValue(keys::Database, keys::DatabasePassword, QStringLiteral("Site-2"));
    EXPECT_EQ(modeOf(settings), kOwnerOnly);
    EXPECT_EQ(modeOf(Settings::secretsFilePath()), kOwnerOnly);
}

// Each row writes a secret, reads it back through the facade, then looks for its text in the two
// files on disk.
TEST(Settings, SecretsLiveInTheSecretsFileNeverInTheSettingsFile)
{
    struct Case {
        const char* what;
        QString key;
        QString name;
    };
    const Case cases[] = {
        { "database password", keys::Database, keys::DatabasePassword },
        { "server administrator password", keys::Database, keys::ServerAdminPassword },
        { "another case and separator",
            QStringLiteral("hkey_local_machine\\software\\pelgar\\DATABASE"),
            QStringLiteral("password") },
        { "cipher secret", keys::Database, keys::CipherSecret },
        // Any value named as a password, in any key.
        { "a kit's password", QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk/Temp"),
            QStringLiteral("MotDePasse") },
        { "a PWD", QStringLiteral("HKEY_CURRENT_USER/Software/Kit"), QStringLiteral("SysdbaPwd") },
        { "an MDP", QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit"),
            QStringLiteral("SourceMdp") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third row writes the key with backslashes and in another case, so the decision
        // cannot rest on an exact comparison of the text.
        EXPECT_TRUE(Settings::isSecret(c.key, c.name));
        Settings::setValue(c.key, c.name, QStringLiteral("Tres-Secret-9"));
        EXPECT_EQ(Settings::value(c.key, c.name).toString(), QStringLiteral("Tres-Secret-9"));
        EXPECT_FALSE(contents(Settings::filePath()).contains(QStringLiteral("Tres-Secret-9")));
        EXPECT_TRUE(
            contents(Settings::secretsFilePath()).contains(QStringLiteral("Tres-Secret-9")));
        // Every row uses the same secret text, so it has to be removed here: left in the secrets
        // file, it would satisfy the next row's check by itself.
        EXPECT_TRUE(Settings::remove(c.key, c.name));
    }
    // The user's name is stored beside the password but is an ordinary setting.
    EXPECT_FALSE(Settings::isSecret(keys::Database, keys::DatabaseUser));
    // The cipher secret is recognised by its key and name together, so the same name under another
    // key is ordinary. Names that look like a password are secret under any key.
    EXPECT_FALSE(Settings::isSecret(keys::Pelgar, keys::CipherSecret));
}

// A key removed takes its secrets with it, from the secrets file of its layer.
TEST(Settings, AKeyRemovedTakesItsSecretsWithIt)
{
    const QString temp = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk/Temp");
    // The same steps run for each layer, since each has a secrets file of its own and a removal
    // must reach the right one.
    for (const Settings::Layer layer : { Settings::Layer::User, Settings::Layer::Machine }) {
        const QString secrets = layer == Settings::Layer::User ? Settings::secretsFilePath()
                                                               : Settings::adminSecretsFilePath();
        // The key gets an ordinary value and a secret, so its removal has to work on two files of
        // the layer.
        Settings::setValue(temp, QStringLiteral("Unite"), QStringLiteral("X:"), layer);
        Settings::setValue(temp, QStringLiteral("MotDePasse"), QStringLiteral("Du-Kit-7"), layer);
        // A secret of another key in the same file, to show that removeKey takes out one key and
        // does not empty the file.
        Settings::setValue(
            keys::Database, keys::DatabasePassword, QStringLiteral("Reste-3"), layer);
        // Makes the later check of its absence meaningful: the secret was really in this file
        // before the removal.
        ASSERT_TRUE(contents(secrets).contains(QStringLiteral("Du-Kit-7")));
        EXPECT_TRUE(Settings::removeKey(temp, layer));
        EXPECT_FALSE(Settings::value(temp, QStringLiteral("MotDePasse")).isValid());
        EXPECT_FALSE(contents(secrets).contains(QStringLiteral("Du-Kit-7")));
        // The other keys' secrets stay.
        EXPECT_TRUE(contents(secrets).contains(QStringLiteral("Reste-3")));
        // A second removal finds neither values nor secrets under the key and says so by returning
        // false.
        EXPECT_FALSE(Settings::removeKey(temp, layer));
    }
}

TEST(Settings, TheSecretsFileCanBeNamedAndASecretOfAnEarlierSettingsFileMovesThere)
{
    const QString named = QFileInfo(Settings::filePath()).absoluteDir().filePath("site.secret");
    qputenv("TORVEL_SECRETS", named.toLocal8Bit());
    // A guard, because a failed ASSERT returns from the test at once and the variable would stay
    // set for the tests that follow.
    const auto restore = qScopeGuard([] { qunsetenv("TORVEL_SECRETS"); });
    // An earlier version wrote the password into the settings file: it is still read.
    QFile old(Settings::filePath());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("[HKEY_LOCAL_MACHINE]\nSOFTWARE\\Pelgar\\Database\\Password=Ancien\n");
    // Closing flushes the text to disk, which has to happen before the facade reads the file by
    // its path.
    old.close();
    EXPECT_EQ(Settings::value(keys::Database, keys::DatabasePassword).toString(), "Ancien");
    // Written again, it moves to the secrets file.
    Settings::setValue(keys::Database, keys::DatabasePassword, QStringLiteral("Nouveau"));
    EXPECT_EQ(Settings::value(keys::Database, keys::DatabasePassword).toString(), "Nouveau");
    // The old copy must leave the settings file, or the password would stay readable there after
    // the move.
    EXPECT_FALSE(contents(Settings::filePath()).contains(QStringLiteral("Ancien")));
    EXPECT_TRUE(contents(named).contains(QStringLiteral("Nouveau")));
}

TEST(Settings, NoServerAdministratorPasswordIsShippedAndTheSitesPasswordWinsOverTheDefault)
{
    // With neither a default nor a stored value the result is invalid, so a caller can tell that
    // no password is known.
    EXPECT_FALSE(Settings::defaultValue(keys::Database, keys::ServerAdminPassword).isValid());
    EXPECT_FALSE(Settings::value(keys::Database, keys::ServerAdminPassword).isValid());
    // The shipped database password serves a delivered database; a site's own wins.
    const QString shipped
        = Settings::defaultValue(keys::Database, keys::DatabasePassword).toString();
    EXPECT_EQ(Settings::value(keys::Database, keys::DatabasePassword).toString(), shipped);
    // storedValue leaves the defaults out, which tells a site's own password from the shipped one;
    // value() alone gives the same kind of answer for both.
    EXPECT_FALSE(Settings::storedValue(keys::Database, keys::DatabasePassword).isValid());
    Settings::setValue(keys::Database, keys::DatabasePassword, QStringLiteral("Du-Site"));
    EXPECT_EQ(Settings::value(keys::Database, keys::DatabasePassword).toString(), "Du-Site");
    EXPECT_EQ(Settings::storedValue(keys::Database, keys::DatabasePassword).toString(), "Du-Site");
}

} // namespace
