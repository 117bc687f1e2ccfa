// Establishment codes' check letters and the expert mode's answers.
#include <gtest/gtest.h>

#include <QTime>

#include "deployment/common/Cipher.h"
#include "platform/system/Settings.h"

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

} // namespace
