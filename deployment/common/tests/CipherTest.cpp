// Establishment codes' check letters and the expert mode's answers.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "deployment/common/Cipher.h"
#include "platform/system/Settings.h"
#include "platform/testing/Paths.h"
#include "platform/testing/TextFiles.h"

namespace
{

TEST(Cipher, AnEstablishmentCodeEndsWithTheCheckLetterOfItsDigits)
{
    struct Case {
        const char* code;
        bool valid;
    };
    const Case cases[] = {
        { "0750001A", false }, // 750001 mod 23 = 17: "U"
        { "0750001U", true },
        { "0000000A", true },
        { "0000022Z", true },
        { "0000023A", true },
        { "0750001u", false }, // a lower-case check letter
        { "075000U", false }, // 7 characters
        { "0750001UU", false }, // 9 characters
        { "07500O1U", false }, // a letter among the digits
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(deploy::validCode(QString::fromUtf8(c.code)), c.valid) << c.code;
    EXPECT_EQ(deploy::checkLetter(22), QLatin1Char('Z'));
    EXPECT_EQ(deploy::checkLetter(23), QLatin1Char('A'));
}

TEST(Cipher, EveryChallengeIsAValidCode)
{
    for (const QTime& t :
        { QTime(0, 0, 0, 0), QTime(9, 5, 7, 3), QTime(23, 59, 59, 999), QTime(12, 0, 1, 45) }) {
        const QString challenge = deploy::challengeAt(t);
        EXPECT_TRUE(deploy::validCode(challenge)) << challenge.toStdString();
    }
    EXPECT_EQ(deploy::challengeAt(QTime(9, 5, 7, 345)).left(7), "0905073");
}

TEST(Cipher, TheAnswerDependsOnTheCodeAndTheSitesSecretOnly)
{
    EXPECT_TRUE(deploy::deriveCode("0750001U").isEmpty()); // no secret: no answer
    sys::Settings::setValue(sys::keys::Database, sys::keys::CipherSecret, "secret du site");
    const QString answer = deploy::deriveCode("0750001U");
    ASSERT_EQ(answer.size(), 8);
    for (QChar c : answer)
        EXPECT_TRUE(QStringLiteral("23456789ACEFHKM").contains(c));
    EXPECT_EQ(deploy::deriveCode("0750001U"), answer);
    EXPECT_NE(deploy::deriveCode("0000000A"), answer);
    EXPECT_TRUE(deploy::deriveCode("0750001A").isEmpty()); // not a valid code
    sys::Settings::setValue(sys::keys::Database, sys::keys::CipherSecret, "autre secret");
    EXPECT_NE(deploy::deriveCode("0750001U"), answer);
}

// The answer command of the workstation's administrators: the answer on standard output.
std::pair<int, QString> answerCommand(const QString& challenge)
{
    QProcess p;
    p.start(testing_paths::program(QStringLiteral(PELGAR_MDP_PROGRAM)), { challenge });
    p.waitForFinished(-1);
    return { p.exitCode(),
        QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed() };
}

QString groupOf(const QString& path)
{
    struct stat s;
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return {};
    const struct group* g = ::getgrgid(s.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

// The installation draws the workstation's secret once, into the administrators' file that
// their group may read; the answer command of an administrator then answers the lock.
TEST(ExpertSecret, TheInstallationDrawsItOnceForTheAdministratorsGroupWhoseCommandAnswers)
{
    const QString file = sys::Settings::adminSecretsFilePath();
    EXPECT_FALSE(deploy::expertModeRefusal().isEmpty()); // nothing installed yet
    // This account's own group, which it may give a file to.
    const QString group = QString::fromLocal8Bit(::getgrgid(::getegid())->gr_name);
    sys::Settings::setValue(sys::keys::Security, sys::keys::AdminGroup, group);
    QString note;
    deploy::drawExpertSecret(&note);
    EXPECT_TRUE(note.isEmpty()) << note.toStdString();
    const QString secret
        = sys::Settings::value(sys::keys::Database, sys::keys::CipherSecret).toString();
    EXPECT_EQ(secret.size(), 32);
    EXPECT_TRUE(testing_files::readFile(file).contains(secret.toUtf8()));
    EXPECT_FALSE(
        testing_files::readFile(sys::Settings::secretsFilePath()).contains(secret.toUtf8()));
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::Permissions(0x7777),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ReadGroup);
    EXPECT_EQ(groupOf(file), group);
    EXPECT_TRUE(deploy::expertModeRefusal().isEmpty());

    // A second installation keeps it: the answers the technicians gave stay good.
    deploy::drawExpertSecret();
    sys::Settings::reload();
    EXPECT_EQ(
        sys::Settings::value(sys::keys::Database, sys::keys::CipherSecret).toString(), secret);

    const QString challenge = deploy::challengeAt(QTime(10, 11, 12, 5));
    EXPECT_EQ(answerCommand(challenge), std::make_pair(0, deploy::deriveCode(challenge)));
    EXPECT_EQ(answerCommand(challenge.toLower()).second, deploy::deriveCode(challenge));
    EXPECT_EQ(answerCommand(QStringLiteral("0750001A")),
        std::make_pair(2, QStringLiteral("Code invalide : 0750001A")));

    // A group that does not exist: the file stays its owner's only, and the note says why.
    sys::Settings::setValue(sys::keys::Security, sys::keys::AdminGroup, "groupe-inexistant");
    deploy::drawExpertSecret(&note);
    EXPECT_TRUE(note.contains("groupe inconnu")) << note.toStdString();
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::Permissions(0x7777),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);
}

// An account outside the administrators' group cannot read the secret: the lock and the
// answer command tell it that the expert mode needs an administrator's account, rather than
// refuse every answer.
TEST(ExpertSecret, AnAccountOutsideTheAdministratorsGroupIsToldItNeedsAnAdministrator)
{
    // The file in a folder every account may go through, as /etc/torvel.
    QTemporaryDir machine;
    QFile::setPermissions(machine.path(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther);
    qputenv("TORVEL_ADMIN_SECRETS", QFile::encodeName(machine.filePath("admin-secrets.ini")));
    deploy::drawExpertSecret();
    const QString expected = QStringLiteral("Le mode expert demande le compte d'un administrateur "
                                            "de ce poste (membre du groupe sudo).");
    // Another account (the test's own when it cannot change of account, with the file closed
    // to it) asks.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(2);
            } else {
                QFile::setPermissions(sys::Settings::adminSecretsFilePath(), {});
            }
            ::_exit(deploy::expertModeRefusal() == expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
