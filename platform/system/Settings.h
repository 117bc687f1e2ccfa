#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/core/Failure.h"

namespace sys
{

// A settings file that could not be written (a folder or a file the account may not
// write, a read-only system): the text is the one the user reads, "Echec lecture dans la
// base de registre", followed on a line of its own by the file's path; nothing of the
// write is kept, in the file or in memory.
class SettingsFailure : public core::Failure
{
public:
    explicit SettingsFailure(const QString& file);
    const QString& file() const { return file_; }

private:
    QString file_;
};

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
// Secrets (every value named as a password, the cipher secret: isSecret) live in a file of
// their own, never in the settings file: the file named by TORVEL_SECRETS when set, else
// "secrets.ini" beside the settings file. Both files are created readable by their owner
// only (0600).
//
// Values of HKEY_LOCAL_MACHINE are also looked up in the machine file, shared by every
// user of the workstation: the file named by TORVEL_MACHINE_REGISTRY when set, else
// /etc/torvel/registry.ini, readable by every user and written by the administrator (the
// installation tools, appgate's registry methods). It holds no secret. A value is looked
// up in the user's file, then the machine file, then the shipped defaults.
//
// The administrator's secrets file (TORVEL_ADMIN_SECRETS, else
// /etc/torvel/admin-secrets.ini, readable by root only) holds the secrets that the
// installation writes for the whole workstation: it comes before the user's secrets file.
// Only the installation tools can read it; for every other program it is as if absent.
//
// Each file is read once, at the first use in a run; reads then come from memory, and
// the facade's own writes go to the file and to memory together. A change another
// program makes to the file is seen after reload() (or by the next run). A write that the
// file does not take throws SettingsFailure.
class Settings
{
public:
    // Where a write goes: the user's files, or the workstation's (the machine file, and
    // the administrator's secrets file for a secret).
    enum class Layer { User, Machine };

    static QString filePath();
    static QString secretsFilePath();
    static QString machineFilePath();
    static QString adminSecretsFilePath();
    // Whether a value is a secret, kept in the secrets file, masked in every trace: a value
    // named as a password (isPasswordName), and the secrets of the Database key (its
    // passwords and the cipher secret), in any key.
    static bool isSecret(const QString& key, const QString& name);
    // Whether a name is a password's: it holds PASS (PASSWORD, MOTDEPASSE), PWD or MDP
    // (SourceMDP), whatever the case.
    static bool isPasswordName(const QString& name);
    // Reads the settings and secrets files again at the next use.
    static void reload();

    static bool contains(const QString& key, const QString& name);
    static QVariant value(const QString& key, const QString& name, const QVariant& fallback = {});
    static void setValue(
        const QString& key, const QString& name, const QVariant& value, Layer layer = Layer::User);
    static bool remove(const QString& key, const QString& name, Layer layer = Layer::User);
    static bool removeKey(const QString& key, Layer layer = Layer::User);
    // Keys and value names of the user's file and, for HKEY_LOCAL_MACHINE, of the machine
    // file.
    static bool keyExists(const QString& key);
    static QStringList subKeys(const QString& key);
    static QStringList valueNames(const QString& key);

    // The default of a value from the shipped table, or a null QVariant.
    static QVariant defaultValue(const QString& key, const QString& name);
    // The value as stored on this site (the secrets files, the user's file, the machine
    // file), without the shipped default; a null QVariant when absent.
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
inline const QString CipherSecret = QStringLiteral("CipherSecret"); // value of Database
inline const QString LockTimeout = QStringLiteral("LockTimeout"); // seconds, value of Database
inline const QString Security = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Security");
inline const QString HashOpsLimit = QStringLiteral("PasswordHashOps"); // value of Security
inline const QString HashMemLimit = QStringLiteral("PasswordHashMemory"); // value of Security
// The system group of the workstation's administrators, who may read the administrator's
// secrets file (value of Security).
inline const QString AdminGroup = QStringLiteral("AdminGroup");
} // namespace keys

} // namespace sys
