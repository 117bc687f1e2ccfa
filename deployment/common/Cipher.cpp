#include "deployment/common/Cipher.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QTime>

#include "platform/system/Settings.h"

namespace deploy
{
namespace
{

const QString Letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ");
// Fifteen symbols that no one misreads for another once upper-cased.
const QString Symbols = QStringLiteral("23456789ACEFHKM");

} // namespace

QChar checkLetter(qint32 n)
{
    return n < 0 ? QChar() : Letters.at(n % 23);
}

bool validCode(const QString& code)
{
    if (code.size() != 8)
        return false;
    qint32 n = 0;
    for (int i = 0; i < 7; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        n = n * 10 + (c.unicode() - '0');
    }
    return code.at(7) == checkLetter(n);
}

QString deriveCode(const QString& code)
{
    if (!validCode(code))
        return {};
    const QString secret
        = sys::Settings::value(sys::keys::Database, sys::keys::CipherSecret).toString();
    if (secret.isEmpty())
        return {};
    const QByteArray key = (secret + code.at(7)).toUtf8();
    const QByteArray mac
        = QMessageAuthenticationCode::hash(code.toUtf8(), key, QCryptographicHash::Sha256);
    QString answer;
    for (int i = 0; i < 8; ++i)
        answer += Symbols.at(quint8(mac.at(i)) % Symbols.size());
    return answer;
}

QString challengeAt(const QTime& time)
{
    const QString digits
        = (time.toString(QStringLiteral("hhmmss")) + QString::number(time.msec())).left(7);
    return digits + checkLetter(digits.toInt());
}

} // namespace deploy
