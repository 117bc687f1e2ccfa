// The settings facade: read once per run, keys and names without regard to case, the
// shipped defaults behind the file.
#include <gtest/gtest.h>

#include <QSettings>

#include "platform/system/Settings.h"
#include "platform/testing/Printers.h"

using sys::Settings;

namespace
{

const QString Pelgar = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar");

// Writes the settings file behind the facade's back, as another program would.
void writeBehind(const QString& key, const QVariant& value)
{
    QSettings s(Settings::filePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

TEST(Settings, TheFileIsReadOnceAndAgainOnlyOnReload)
{
    // This write goes through the facade, so its memory and the file agree until the file is
    // changed behind it.
    Settings::setValue(Pelgar, QStringLiteral("TORVEL"), QStringLiteral("/data/profils.fdb"));
    writeBehind(Pelgar + QStringLiteral("/TORVEL"), QStringLiteral("/other/profils.fdb"));
    // Adds a key the facade has never seen, besides the changed value: before the reload neither
    // change may show, after it both must.
    writeBehind(Pelgar + QStringLiteral("/Outils/Chemin"), QStringLiteral("/opt"));

    EXPECT_EQ(Settings::value(Pelgar, QStringLiteral("TORVEL")).toString(),
        QStringLiteral("/data/profils.fdb"));
    EXPECT_FALSE(Settings::keyExists(Pelgar + QStringLiteral("/Outils")));

    Settings::reload();
    EXPECT_EQ(Settings::value(Pelgar, QStringLiteral("TORVEL")).toString(),
        QStringLiteral("/other/profils.fdb"));
    EXPECT_EQ(
        Settings::value(Pelgar + QStringLiteral("/outils"), QStringLiteral("chemin")).toString(),
        QStringLiteral("/opt"));
}

TEST(Settings, KeysAndNamesCompareWithoutCaseAndKeepTheCaseTheyWereWrittenWith)
{
    Settings::setValue(Pelgar, QStringLiteral("TORVEL"), QStringLiteral("a"));
    // Backslashes and another case name the same key, so this replaces "a" with "b" and adds no
    // second value.
    Settings::setValue(QStringLiteral("hkey_local_machine\\software\\PELGAR"),
        QStringLiteral("torvel"), QStringLiteral("b"));
    Settings::setValue(Pelgar + QStringLiteral("/Outils"), QStringLiteral("Chemin"), 3);

    EXPECT_EQ(Settings::value(Pelgar, QStringLiteral("Torvel")).toString(), QStringLiteral("b"));
    EXPECT_EQ(Settings::subKeys(QStringLiteral("HKEY_LOCAL_MACHINE/software/pelgar")),
        QStringList { QStringLiteral("Outils") });
    // The second write spelled the name "torvel", yet the spelling of the first one is kept.
    EXPECT_EQ(Settings::valueNames(Pelgar), QStringList { QStringLiteral("TORVEL") });
    // What the file holds, read afresh, is what the facade holds.
    Settings::reload();
    EXPECT_EQ(Settings::value(Pelgar, QStringLiteral("TORVEL")).toString(), QStringLiteral("b"));
    EXPECT_EQ(
        Settings::value(Pelgar + QStringLiteral("/OUTILS"), QStringLiteral("chemin")).toInt(), 3);
    QSettings file(Settings::filePath(), QSettings::IniFormat);
    // QSettings reads the file independently of the facade: one entry for each value, under the
    // first spelling of its key. allKeys gives them sorted, so Outils comes before TORVEL.
    EXPECT_EQ(file.allKeys(),
        (QStringList {
            Pelgar + QStringLiteral("/Outils/Chemin"), Pelgar + QStringLiteral("/TORVEL") }));
}

TEST(Settings, RemovingTheLastValueOfAKeyRemovesTheKey)
{
    Settings::setValue(Pelgar + QStringLiteral("/Outils"), QStringLiteral("Chemin"), 1);
    Settings::setValue(Pelgar, QStringLiteral("TORVEL"), 2);

    EXPECT_TRUE(Settings::remove(Pelgar + QStringLiteral("/outils"), QStringLiteral("CHEMIN")));
    // The value is already gone, so a second removal returns false.
    EXPECT_FALSE(Settings::remove(Pelgar + QStringLiteral("/outils"), QStringLiteral("CHEMIN")));
    // Chemin was all that Outils held, and a key lives only as long as something is stored under
    // it.
    EXPECT_FALSE(Settings::keyExists(Pelgar + QStringLiteral("/Outils")));
    // Removing a key takes all that is below it, here Pelgar and its TORVEL value.
    EXPECT_TRUE(Settings::removeKey(QStringLiteral("hkey_local_machine/SOFTWARE")));
    EXPECT_FALSE(Settings::removeKey(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE")));
    // The hive goes too, having held nothing but SOFTWARE. The shipped defaults under it do not
    // make it exist.
    EXPECT_FALSE(Settings::keyExists(QStringLiteral("HKEY_LOCAL_MACHINE")));
    EXPECT_FALSE(Settings::contains(Pelgar, QStringLiteral("TORVEL")));
    Settings::reload();
    // Checks the file itself, so the removals are known to have been saved and not only made in
    // memory.
    EXPECT_TRUE(QSettings(Settings::filePath(), QSettings::IniFormat).allKeys().isEmpty());
}

TEST(Settings, AnAbsentValueFallsBackToTheShippedDefaults)
{
    const QString database = Pelgar + QStringLiteral("/Database");
    EXPECT_EQ(Settings::value(database, QStringLiteral("LockTimeout")).toInt(), 10);
    // contains looks at stored values only, although value has just answered 10 from the defaults.
    EXPECT_FALSE(Settings::contains(database, QStringLiteral("LockTimeout")));
    // The caller's own fallback, 42, serves only when the value is neither stored nor shipped.
    EXPECT_EQ(Settings::value(database, QStringLiteral("Absent"), 42).toInt(), 42);
    Settings::setValue(database, QStringLiteral("locktimeout"), 3);
    EXPECT_EQ(Settings::value(database, QStringLiteral("LockTimeout")).toInt(), 3);
    // The stored 3 hides the default without changing it, and defaults too are found without
    // regard to case.
    EXPECT_EQ(Settings::defaultValue(database, QStringLiteral("LOCKTIMEOUT")).toInt(), 10);
}

} // namespace
