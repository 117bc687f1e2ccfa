#include "rights/toolbox/LaunchToken.h"

#include <sodium.h>

#include <QByteArray>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "rights/toolbox/PasswordHash.h"

namespace rights
{

QString newLaunchToken()
{
    initSodium();
    QByteArray bytes(32, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(bytes.size()));
    const QString token = QString::fromLatin1(bytes.toHex());
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    return token;
}

QString launchTokenHash(const QString& token)
{
    initSodium();
    const QByteArray in = token.toUtf8();
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
        reinterpret_cast<const unsigned char*>(in.constData()), size_t(in.size()), nullptr, 0);
    return QString::fromLatin1(out.toHex());
}

QString issueLaunchToken(db::Database& profiles, int utilisateurId, int etabId)
{
    const QString token = newLaunchToken();
    db::runRecovering(
        { &profiles },
        [&](db::Save& save) {
            db::Query purge(save.transaction(),
                QStringLiteral("DELETE FROM JETON_LANCEMENT WHERE EXPIRATION < CURRENT_TIMESTAMP"));
            purge.execute();
            db::Query insert(save.transaction(),
                QStringLiteral("INSERT INTO JETON_LANCEMENT (EMPREINTE, UTILISATEUR_ID, ETAB_ID, "
                               "EXPIRATION) VALUES (:EMPREINTE, :UTILISATEUR_ID, :ETAB_ID, "
                               "DATEADD(:DUREE SECOND TO CURRENT_TIMESTAMP))"));
            insert.setParams({ { QStringLiteral("EMPREINTE"), launchTokenHash(token) },
                { QStringLiteral("UTILISATEUR_ID"), utilisateurId },
                { QStringLiteral("ETAB_ID"), etabId },
                { QStringLiteral("DUREE"), kLaunchTokenLifetime } });
            insert.execute();
        },
        QStringLiteral("IBTrnJeton"));
    return token;
}

bool consumeLaunchToken(db::Transaction& t, const QString& token, int utilisateurId, int etabId)
{
    if (token.isEmpty())
        return false;
    db::Query consume(t,
        QStringLiteral("DELETE FROM JETON_LANCEMENT WHERE EMPREINTE = :EMPREINTE "
                       "RETURNING UTILISATEUR_ID, ETAB_ID, "
                       "CASE WHEN EXPIRATION > CURRENT_TIMESTAMP THEN 1 ELSE 0 END"));
    consume.setParam(QStringLiteral("EMPREINTE"), launchTokenHash(token));
    consume.execute();
    if (consume.rowsAffected() != 1)
        return false;
    return consume.field(0).toInt() == utilisateurId && consume.field(1).toInt() == etabId
        && consume.field(2).toInt() == 1;
}

QString takeLaunchToken()
{
    const QString token = qEnvironmentVariable(kLaunchTokenVariable);
    qunsetenv(kLaunchTokenVariable);
    return token;
}

} // namespace rights
