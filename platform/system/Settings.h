#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace sys
{

// The settings of the suite, in place of the Windows registry.
//
// Keys are registry paths ("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar"; "\" is accepted as a
// separator) holding named values ("TORVEL"). They are stored in an INI file: the file
// named by TORVEL_REGISTRY when set, else "registry.ini" in the user's configuration
// folder. Keys and value names compare without regard to case, as in the registry; an
// existing key keeps the case it was written with.
//
// A value that is absent falls back to the table of defaults shipped with the programs
// (settings-defaults.ini): costs and time-outs live there, never in code. The database
// password of the table serves only the databases delivered with the programs (the tests'
// templates); an installation draws its own.
//
// Secrets (the database password, the server administrator's password) live in a file of
// their own, never in the settings file: the file named by TORVEL_SECRETS when set, else
// "secrets.ini" beside the settings file. Both files are created readable by their owner
// only (0600).
//
// Each file is read once, at the first use in a run; reads then come from memory, and
// the facade's own writes go to the file and to memory together. A change another
// program makes to the file is seen after reload() (or by the next run).
class Settings
{
public:
    static QString filePath();
    static QString secretsFilePath();
    // Whether a value is a secret, kept in the secrets file.
    static bool isSecret(const QString& key, const QString& name);
    // Reads the settings and secrets files again at the next use.
    static void reload();

    static bool contains(const QString& key, const QString& name);
    static QVariant value(const QString& key, const QString& name, const QVariant& fallback = {});
    static void setValue(const QString& key, const QString& name, const QVariant& value);
    static bool remove(const QString& key, const QString& name);
    static bool removeKey(const QString& key);
    static bool keyExists(const QString& key);
    static QStringList subKeys(const QString& key);
    static QStringList valueNames(const QString& key);

    // The default of a value from the shipped table, or a null QVariant.
    static QVariant defaultValue(const QString& key, const QString& name);
    // The value as stored on this site (secrets file, then settings file), without the
    // shipped default; a null QVariant when absent.
    static QVariant storedValue(const QString& key, const QString& name);
};

// The settings the programs share, under their registry names.
namespace keys
{
inline const QString Pelgar = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar");
inline const QString ProfilesPath = QStringLiteral("TORVEL"); // value of Pelgar
inline const QString Database = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Database");
inline const QString DatabaseUser = QStringLiteral("User"); // value of Database
inline const QString DatabasePassword = QStringLiteral("Password"); // value of Database
inline const QString ServerAdminPassword = QStringLiteral("AdminPassword"); // value of Database
inline const QString LockTimeout = QStringLiteral("LockTimeout"); // seconds, value of Database
inline const QString Security = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Security");
inline const QString HashOpsLimit = QStringLiteral("PasswordHashOps"); // value of Security
inline const QString HashMemLimit = QStringLiteral("PasswordHashMemory"); // value of Security
} // namespace keys

} // namespace sys
