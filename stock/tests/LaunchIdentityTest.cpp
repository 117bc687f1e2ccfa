// The launch line's identity, checked the same way by rightsdesk and by the stock program:
// the launcher's one-time token vouches for the user the line names.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rights/rightsdesk/Lancement.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"
#include "rights/toolbox/LaunchToken.h"
#include "stock/Lancement.h"

namespace
{

// Runs one table of launch lines through the argument check of both programs and compares the
// verdict and the message boxes with what each line deserves. The token travels in the process
// environment, not in the line, so issue() puts it there for one user and establishment just
// before a check, and each case removes it afterwards. A line passes only when the user it names
// is the one the token was issued for.
class LaunchIdentityTest : public rightsdesk_testing::RightsdeskFixture
{
protected:
    void TearDown() override
    {
        // The environment belongs to the process, so a token left by a test that stops early would
        // reach the next one.
        qunsetenv(rights::kLaunchTokenVariable);
        RightsdeskFixture::TearDown();
    }

    void issue(int user, int etab)
    {
        qputenv(
            rights::kLaunchTokenVariable, rights::issueLaunchToken(check, user, etab).toLatin1());
    }
};

} // namespace

TEST_F(LaunchIdentityTest, TheLaunchIdentityIsCheckedForRightsdeskAndStockAlike)
{
    const int jd = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"), { etabA });
    hold(jd, addProfil(QStringLiteral("CUISINE"), { 2 }), etabA);
    struct Program {
        const char* name;
        QString domain;
        int user;
        QString login;
        std::function<bool(const QStringList&)> check;
        QString refused;
    };
    const Program programs[] = {
        { "rightsdesk", QStringLiteral("PRO"), 1, QStringLiteral("TORVEL"),
            [this](const QStringList& a) { return rightsdesk::VerifieParametresLancement(a, dm); },
            rightsdesk::kErreurParametres },
        { "stock", QStringLiteral("GAL"), jd, QStringLiteral("JDUPONT"),
            [](const QStringList& a) { return stock::VerifieParametresLancement(a); },
            stock::kErreurParametres },
    };
    struct Case {
        const char* what;
        int line; // 0 the program's own line, 1 TORVEL's line of the program, 2 a user id changed
        QString second; // argument 2
        int tokenUser; // 0: no token
        bool accepted;
    };
    for (const Program& p : programs) {
        // For rightsdesk, whose own user is already TORVEL with id 1, the second line equals the
        // first and only the missing token refuses it. The wrong id is the program's own plus 100:
        // 101 for rightsdesk, against a token issued for 1.
        const Case cases[] = {
            { "the launcher's line", 0, rights::kLaunchTokenPlaceholder, p.user, true },
            { "a forged administrator", 1, rights::kLaunchTokenPlaceholder, 0, false },
            { "a forged administrator with another's token", 1, rights::kLaunchTokenPlaceholder, jd,
                false },
            { "the password in place of the token", 0, QStringLiteral("SECRET"), 0, false },
            { "a wrong user id", 2, rights::kLaunchTokenPlaceholder, p.user, false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ": " + c.what);
            // Each case starts from a closed connection, whatever the previous check left open.
            if (dm.IBDtbTorvel.connected())
                dm.IBDtbTorvel.detach();
            QStringList line { c.line == 1 ? QStringLiteral("TORVEL") : p.login, c.second,
                QString::number(etabA), p.domain, QStringLiteral("0440001A"),
                QString::number(c.line == 1 ? 1
                        : c.line == 2       ? p.user + 100
                                            : p.user) };
            if (c.tokenUser)
                issue(c.tokenUser, etabA);
            forms::ModalScript script;
            // An answer is queued only where a refusal box is due.
            if (!c.accepted)
                script.answer(QMessageBox::Ok);
            EXPECT_EQ(p.check(line), c.accepted);
            EXPECT_EQ(script.texts(), c.accepted ? QStringList() : QStringList { p.refused });
            // Otherwise the next case, meant to have no token, would find this one.
            qunsetenv(rights::kLaunchTokenVariable);
        }
    }
}
