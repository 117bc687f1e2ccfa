#pragma once
#include <QString>

// Stored user passwords: a salted slow hash (libsodium crypto_pwhash_str, Argon2id) of the
// password in upper case, so that passwords compare without regard to case. The cost is a
// setting (HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Security: PasswordHashOps, PasswordHashMemory),
// kept within libsodium's bounds.
namespace rights
{

struct HashCost {
    unsigned long long opsLimit = 0;
    unsigned long long memLimit = 0; // bytes
    static HashCost fromSettings();
    static HashCost minimum();
};

// The stored form of a password. Throws core::Failure when the hash cannot be made
// (memory).
QString hashPassword(const QString& password);
QString hashPassword(const QString& password, const HashCost& cost);

// Initialises libsodium (again is harmless); throws core::Failure when it cannot.
void initSodium();

// Whether a stored value is a hash of ours (else it is a value of the old scrambler).
bool isPasswordHash(const QString& stored);

// Whether `typed` is the password of a stored value, compared without regard to case: a
// hash is verified, an old scrambled value is unscrambled. An empty stored value matches
// nothing.
bool passwordMatches(const QString& stored, const QString& typed);

// The longest password a user types (the login and every password field).
inline constexpr int kPasswordMaxLength = 8;

// Whether every character of a new password is allowed: "A" to "Z", "0" to "9", "-", "_".
bool CaracteresMotPasseValides(const QString& upperPassword);

// The refusal shown when a new password holds a character CaracteresMotPasseValides refuses.
QString invalidPasswordCharactersMessage();

} // namespace rights
