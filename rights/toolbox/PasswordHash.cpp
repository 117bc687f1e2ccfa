/*
 * Hashes and checks user passwords, with a cost read from the settings. Hashing and verifying both
 * pass through `normalised`, which is what makes them blind to case. passwordMatches looks at the
 * form of the stored value to choose between verifying a hash and decoding an older value.
 */
#include "rights/toolbox/PasswordHash.h"

#include <sodium.h>

#include <QByteArray>

#include <algorithm>

#include "platform/core/Failure.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rights
{
namespace
{

// A missing or unreadable setting gives the lowest cost, and a number out of range the nearest
// bound.
unsigned long long setting(const QString& name, unsigned long long low, unsigned long long high)
{
    bool ok = false;
    const unsigned long long v
        = sys::Settings::value(sys::keys::Security, name).toString().trimmed().toULongLong(&ok);
    if (!ok)
        return low;
    return std::clamp(v, low, high);
}

QByteArray normalised(const QString& password)
{
    // "Abc1" and "ABC1" give the same bytes. A change here would make the hashes already stored
    // fail to verify.
    return password.toUpper().toUtf8();
}

} // namespace

void initSodium()
{
    if (sodium_init() < 0)
        throw core::Failure(
            QStringLiteral("Le chiffrement des mots de passe ne peut pas démarrer."));
}

HashCost HashCost::fromSettings()
{
    HashCost c;
    c.opsLimit
        = setting(sys::keys::HashOpsLimit, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_OPSLIMIT_MAX);
    // The upper bound is also held to 1 << 32 bytes, that is 4 GiB, whatever larger limit
    // libsodium allows.
    c.memLimit = setting(sys::keys::HashMemLimit, crypto_pwhash_MEMLIMIT_MIN,
        std::min<unsigned long long>(crypto_pwhash_MEMLIMIT_MAX, 1ull << 32));
    return c;
}

HashCost HashCost::minimum()
{
    return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
}

QString hashPassword(const QString& password)
{
    return hashPassword(password, HashCost::fromSettings());
}

QString hashPassword(const QString& password, const HashCost& cost)
{
    initSodium();
    const QByteArray clear = normalised(password);
    char out[crypto_pwhash_STRBYTES];
    // A random salt is drawn on each call and written into the result, so hashing one password
    // twice gives two different strings: compare with passwordMatches, never by equality.
    if (crypto_pwhash_str(out, clear.constData(), static_cast<unsigned long long>(clear.size()),
            cost.opsLimit, static_cast<size_t>(cost.memLimit))
        != 0)
        throw core::Failure(
            QStringLiteral("Le mot de passe n'a pas pu être chiffré : mémoire insuffisante."));
    const QString stored = QString::fromLatin1(out);
    sodium_memzero(out, sizeof out);
    return stored;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    if (isPasswordHash(stored)) {
        initSodium();
        const QByteArray hash = stored.toLatin1();
        const QByteArray clear = normalised(typed);
        // The salt and the cost are read from the stored string, so hashes made under earlier
        // settings still verify after the cost changes.
        return crypto_pwhash_str_verify(hash.constData(), clear.constData(),
                   static_cast<unsigned long long>(clear.size()))
            == 0;
    }
    return DecodeMotPasse(stored).toUpper() == typed.toUpper();
}

// Expects text already in upper case: "a" is refused. An empty password passes, so its length is
// for the caller to check.
bool CaracteresMotPasseValides(const QString& upperPassword)
{
    for (QChar c : upperPassword) {
        const char16_t u = c.unicode();
        const bool ok
            = (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString invalidPasswordCharactersMessage()
{
    return QStringLiteral(
        "Caractère[s] invalide[s] dans votre mot de passe. Valeurs autorisées:\r\n"
        "- les lettres de 'a' ('A') à 'z' ('Z')\r\n"
        "- les chiffres de '0' à '9' \r\n"
        "- les tirets '-' ou '_' ");
}

} // namespace rights
