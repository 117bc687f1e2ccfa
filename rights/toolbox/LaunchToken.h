#pragma once
// The one-time token with which the launcher starts a module. The launcher draws a random
// token, records its hash with a short expiry in the profiles database (JETON_LANCEMENT)
// and hands the token to the child through its environment, never its command line. The
// module takes it out of its environment and consumes it: the row is deleted whatever the
// outcome, so a token serves once.
#include <QString>

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace rights
{

// The environment variable that carries the token to the module.
inline constexpr char kLaunchTokenVariable[] = "TORVEL_JETON_LANCEMENT";
// What the launch line holds in place of a credential.
inline const QString kLaunchTokenPlaceholder = QStringLiteral("*");
// How long a token stays valid, in seconds.
inline constexpr int kLaunchTokenLifetime = 120;

// A new token: 32 random bytes (libsodium), in hexadecimal.
QString newLaunchToken();
// The stored form of a token (BLAKE2b, hexadecimal).
QString launchTokenHash(const QString& token);

// Draws a token for a user in an establishment and records it in the save (expired tokens
// of every user are purged in it): a new token each time the save runs.
QString recordLaunchToken(db::Save& save, int utilisateurId, int etabId);
// The same in a save of its own. Throws on a database failure.
QString issueLaunchToken(db::Database& profiles, int utilisateurId, int etabId);

// Deletes the token's row in `t` and tells whether it was live and given to that user in
// that establishment. The caller commits.
bool consumeLaunchToken(db::Transaction& t, const QString& token, int utilisateurId, int etabId);

// The token of this run, taken out of the environment (empty when there is none); later
// calls and child processes no longer see it.
QString takeLaunchToken();

} // namespace rights
