/*
 * Checks and makes codes of seven digits and a check letter, and answers them with symbols taken
 * from a keyed hash. The hash needs a secret from the settings, which drawExpertSecret writes at
 * installation. answerChallenge normalises the typed text, tests its form, asks expertModeRefusal
 * whether this account can answer, and only then calls deriveCode. What challengeAt makes passes
 * validCode because both use checkLetter on the same number.
 */
#include "deployment/common/Cipher.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>
#include <QTime>

#include "platform/core/Failure.h"
#include "platform/system/Files.h"

#include "platform/system/Settings.h"

namespace deploy
{
namespace
{

const QString Letters = QStringLiteral("ABCDEFGHJKLMNPRSTUVWXYZ");
// Fifteen symbols that no one misreads for another once upper-cased.
const QString Symbols = QStringLiteral("23456789ACEFHKM");

} // namespace

// 1234567 leaves 19 when divided by 23, which gives W. A negative number gives a null character
// instead of a negative index.
QChar checkLetter(qint32 n)
{
    return n < 0 ? QChar() : Letters.at(n % 23);
}

// The letter must be upper case, so typed text is folded before it gets here. Seven digits reach
// at most 9999999, which fits a qint32.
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
    // The cast to quint8 keeps the index from going negative where char is signed: a byte of 200
    // gives 200 % 15 = 5, the symbol 7.
    for (int i = 0; i < 8; ++i)
        answer += Symbols.at(quint8(mac.at(i)) % Symbols.size());
    return answer;
}

namespace
{

// The secret as the administrator's secrets file holds it (not a user's file).
QString adminSecret(const QString& file)
{
    const QString wanted = sys::keys::Database + QLatin1Char('/') + sys::keys::CipherSecret;
    QSettings s(file, QSettings::IniFormat);
    for (const QString& key : s.allKeys())
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return s.value(key).toString();
    return {};
}

} // namespace

void drawExpertSecret(QString* note)
{
    const QString file = sys::Settings::adminSecretsFilePath();
    if (adminSecret(file).isEmpty()) {
        QString secret;
        for (int i = 0; i < 32; ++i)
            secret += Symbols.at(int(QRandomGenerator::system()->bounded(Symbols.size())));
        sys::Settings::setValue(
            sys::keys::Database, sys::keys::CipherSecret, secret, sys::Settings::Layer::Machine);
        // Reading the file back proves that the secret reached it.
        if (adminSecret(file) != secret)
            throw core::Failure(
                QStringLiteral("Le secret du mode expert n'a pas pu être écrit dans %1").arg(file));
    }
    const QString group
        = sys::Settings::value(sys::keys::Security, sys::keys::AdminGroup).toString();
    try {
        // Also runs when the secret was already there, so a later run can still share the file.
        sys::shareWithGroup(file, group);
    } catch (const core::Failure& f) {
        // The secret is drawn and kept to its owner: the installation goes on and tells why
        // the group was not given it.
        if (note)
            *note = f.text();
    }
}

QString expertModeRefusal()
{
    const QString file = sys::Settings::adminSecretsFilePath();
    QFile secrets(file);
    // Tested before the secret, because an account that cannot open the file could otherwise be
    // told that nothing is installed.
    if (QFileInfo::exists(file) && !secrets.open(QIODevice::ReadOnly))
        return QStringLiteral("Le mode expert demande le compte d'un administrateur de ce poste "
                              "(membre du groupe %1).")
            .arg(sys::Settings::value(sys::keys::Security, sys::keys::AdminGroup).toString());
    if (sys::Settings::value(sys::keys::Database, sys::keys::CipherSecret).toString().isEmpty())
        return QStringLiteral("Le mode expert n'est pas installé sur ce poste : aucun secret n'y "
                              "a été tiré par l'installation.");
    return {};
}

QString challengeAt(const QTime& time)
{
    // 14:05:09.042 gives "140509" and "42", cut to 1405094; that leaves 1 when divided by 23, so
    // the challenge is 1405094B.
    const QString digits
        = (time.toString(QStringLiteral("hhmmss")) + QString::number(time.msec())).left(7);
    return digits + checkLetter(digits.toInt());
}

ChallengeAnswer answerChallenge(const QString& typed)
{
    const QString challenge = typed.trimmed().toUpper();
    if (!validCode(challenge))
        return { {}, QStringLiteral("Code invalide : %1").arg(typed), 2 };
    if (const QString refusal = expertModeRefusal(); !refusal.isEmpty())
        return { {}, refusal, 1 };
    // A bad code and a missing secret, the two causes of an empty answer, are ruled out by now.
    return { deriveCode(challenge), {}, 0 };
}

} // namespace deploy
