#pragma once
// The installation's writes in the suite's databases, each in a save of its own.
#include <QString>

namespace db
{
class Database;
}

namespace deploy
{

// Marks a database inactive in the safekeep database's register (BASES, by its path in any
// case): backups no longer offer it.
void deactivateRegisteredBase(db::Database& safekeep, const QString& path);

// Stores the password hash of the launcher's login TORVEL in the profiles database.
void storeLauncherPassword(db::Database& profiles, const QString& hash);

} // namespace deploy
