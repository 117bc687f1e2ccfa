#pragma once
// What a profiles database delivered by an earlier version lacks, added in place: each
// step checks whether its object exists and, when not, creates it in a transaction of
// its own. Running them again changes nothing.
#include <QStringList>

namespace db
{
class Database;
}

namespace rights
{

// Adds the missing objects; returns the names of the objects added (empty when the
// database was up to date). Throws db::Error when a step fails (its own statements are
// rolled back; the steps before it stay).
QStringList upgradeProfilesStructure(db::Database& profiles);

} // namespace rights
