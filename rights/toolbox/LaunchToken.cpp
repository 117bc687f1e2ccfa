/*
 * Draws a launch token, derives the hash under which its row is stored and looked up, and takes
 * the token out of the environment of the started module.
 */
#include "rights/toolbox/LaunchToken.h"

#include <sodium.h>

#include <QByteArray>

#include "rights/toolbox/PasswordHash.h"

namespace rights
{

QString newLaunchToken()
{
    initSodium();
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    // The 32 bytes become 64 hexadecimal digits.
    const QString token = QString::fromLatin1(bytes.toHex());
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return token;
}

QString launchTokenHash(const QString& token)
{
    initSodium();
    const QByteArray in = token.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    // No key and no salt: the same token must always give the same hash, since its row is found by
    // it.
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
        reinterpret_cast<const unsigned char*>(in.constData()), size_t(in.size()), nullptr, 0);
    return QString::fromLatin1(out.toHex());
}

QString takeLaunchToken()
{
    const QString token = qEnvironmentVariable(kLaunchTokenVariable);
    qunsetenv(kLaunchTokenVariable);
    return token;
}

} // namespace rights
