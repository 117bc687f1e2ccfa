// The launch line: its count, its numbers, its domain code, and the user it names checked
// against the profiles database.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "stockcore/app/Lancement.h"
#include "stockcore/app/tests/StartupTestSupport.h"

using stock::kErreurNombreParametres;
using stock::kErreurParametres;

namespace
{

// Starts each test with the five launch globals empty or 0, so a value found in them afterwards
// was written by the call under test and not left by an earlier test.
class LaunchLineTest : public startuptest::StartupFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so anything it leaves in these globals is cleared as well.
        StartupFixture::SetUp();
        using namespace globale;
        gLogin.clear();
        gEtabId = 0;
        gCodeDomaine.clear();
        gUAJ.clear();
        gUtilisateurId = 0;
    }

    // The line that the launcher writes for the user of the fixture.
    QStringList line() const
    {
        return { QStringLiteral("JDUPONT"), motDePasse, QStringLiteral("10"), QStringLiteral("GAL"),
            QStringLiteral("0440001A"), QStringLiteral("2") };
    }
};

TEST_F(LaunchLineTest, TheLauncherLineOfARealUserIsAcceptedAndKept)
{
    // No answer is scripted here because an accepted line must open no box, which the empty list
    // below confirms.
    forms::ModalScript script;
    ASSERT_TRUE(stock::VerifieParametresLancement(line()));
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(globale::gLogin, QStringLiteral("JDUPONT"));
    // The texts "10" and "2" of the line must arrive as the integers 10 and 2.
    EXPECT_EQ(globale::gEtabId, 10);
    EXPECT_EQ(globale::gCodeDomaine, QStringLiteral("GAL"));
    EXPECT_EQ(globale::gUAJ, QStringLiteral("0440001A"));
    EXPECT_EQ(globale::gUtilisateurId, 2);
}

TEST_F(LaunchLineTest, AMalformedLineIsRefusedBeforeAnyDatabaseIsRead)
{
    // No profiles database: a line refused for its form never reaches it.
    sys::Settings::removeKey(sys::keys::Pelgar);
    // Pairs a label for the failure trace with a line and the exact text its box must show.
    struct Case {
        const char* what;
        QStringList arguments;
        QString message;
    };
    const QStringList ok = line();
    // Copies the good line and replaces one argument, so each refusal can be put down to that
    // single value. Index 2 is the establishment id, 3 the domain code and 5 the user id.
    auto with = [&](int index, const QString& value) {
        QStringList l = ok;
        l[index] = value;
        return l;
    };
    // "0" and "dix" take different paths for the same argument: "0" converts and is then refused
    // with the general message, while "dix" fails the conversion and is quoted in its own message.
    // "GALX" has one character more than the three allowed.
    const Case cases[] = {
        { "five arguments", ok.mid(0, 5), kErreurNombreParametres },
        { "seven arguments", ok + QStringList { QStringLiteral("x") }, kErreurNombreParametres },
        { "no argument", {}, kErreurNombreParametres },
        { "establishment 0", with(2, QStringLiteral("0")), kErreurParametres },
        { "empty domain code", with(3, QString()), kErreurParametres },
        { "domain code leaving the folder", with(3, QStringLiteral("../")), kErreurParametres },
        { "domain code with a separator", with(3, QStringLiteral("a/b")), kErreurParametres },
        { "domain code too long", with(3, QStringLiteral("GALX")), kErreurParametres },
        { "establishment id not a number", with(2, QStringLiteral("dix")),
            QStringLiteral("'dix' n'est pas une valeur entière correcte") },
        { "user id not a number", with(5, QStringLiteral("2b")),
            QStringLiteral("'2b' n'est pas une valeur entière correcte") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script for each case, so the box count starts again from zero. Its answer is
        // queued before the call because the box opens inside it.
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(stock::VerifieParametresLancement(c.arguments));
        // Asserted, not expected, since the next lines index the first box. A failure here ends
        // the whole test, leaving the remaining cases unrun.
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(script.boxes()[0].text, c.message);
        // The globals are assigned only after the check has succeeded, so a refused line must
        // leave them as SetUp cleared them.
        EXPECT_TRUE(globale::gLogin.isEmpty());
        EXPECT_EQ(globale::gEtabId, 0);
    }
}

// These lines all have six arguments and readable numbers, so they get past the checks of form,
// and they all end on the same general message.
TEST_F(LaunchLineTest, ALineThatDoesNotNameTheUserOfTheEstablishmentIsRefused)
{
    const QStringList ok = line();
    auto with = [&](int index, const QString& value) {
        QStringList l = ok;
        l[index] = value;
        return l;
    };
    struct Case {
        const char* what;
        QStringList arguments;
    };
    // The last case is written out in full because it changes both the login and the user id,
    // while the helper replaces one argument at a time.
    const Case cases[] = {
        { "another user's login", with(0, QStringLiteral("PMARTIN")) },
        { "an unknown login", with(0, QStringLiteral("INCONNU")) },
        { "the password in clear", with(1, QStringLiteral("SECRET")) },
        { "a hash of the same password made elsewhere",
            with(1, rights::hashPassword(QStringLiteral("SECRET"), rights::HashCost::minimum())) },
        { "another user's id", with(5, QStringLiteral("3")) },
        { "an establishment without a profile of the user", with(2, QStringLiteral("11")) },
        { "the code of another establishment", with(4, QStringLiteral("0440002B")) },
        { "a user whose profile is elsewhere",
            { QStringLiteral("PMARTIN"), motDePasse, QStringLiteral("10"), QStringLiteral("GAL"),
                QStringLiteral("0440001A"), QStringLiteral("3") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(stock::VerifieParametresLancement(c.arguments));
        // Comparing the whole list checks the text and also that no second box was shown.
        EXPECT_EQ(script.texts(), QStringList { kErreurParametres });
        EXPECT_TRUE(globale::gLogin.isEmpty());
    }
}

// With a well-formed line the check goes as far as connecting to the profiles database. That
// failure has its own box, and the count of one shows that the general refusal is not added after
// it.
TEST_F(LaunchLineTest, WithoutTheProfilesDatabaseTheRunEndsOnItsOwnMessage)
{
    sys::Settings::removeKey(sys::keys::Pelgar);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(stock::VerifieParametresLancement(line()));
    ASSERT_EQ(script.boxes().size(), 1u);
    // Only the opening sentence is compared, so the rest of the message may vary.
    EXPECT_TRUE(script.boxes()[0].text.startsWith(
        QStringLiteral("L'installation de l'application TORVEL est incomplète.")));
}

} // namespace
