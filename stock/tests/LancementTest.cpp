// The launch line: its count, its numbers, its domain code, the user it names checked
// against the profiles database, and the one-time token that vouches for that user.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "rights/toolbox/LaunchToken.h"
#include "stock/Lancement.h"
#include "stock/tests/StartupTestSupport.h"
#include "stockcore/base/TdmProfils.h"

using stock::kErreurNombreParametres;
using stock::kErreurParametres;

namespace
{

// The tests hand an argument list to VerifieParametresLancement and look at four things: its
// result, the message boxes, the globals it fills and what becomes of the token. A ModalScript
// stands in for the user, with one answer queued where a refusal is expected and none where the
// line should pass in silence.
class LaunchLineTest : public startuptest::StartupFixture
{
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        using namespace globale;
        // These globals last as long as the process. Emptied here, they let a test read an empty
        // gLogin or a zero gEtabId after a refusal as proof that nothing of the line was kept.
        gLogin.clear();
        gEtabId = 0;
        gCodeDomaine.clear();
        gUAJ.clear();
        gUtilisateurId = 0;
        // The user's profile CUISINE covers the food domain.
        testing_db::exec(*profils,
            { QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (2, 2)") });
    }

    void TearDown() override
    {
        // The environment too outlives a test: a token left by one would still be set when the
        // next begins.
        qunsetenv(rights::kLaunchTokenVariable);
        StartupFixture::TearDown();
    }

    // The line that the launcher writes for the user of the fixture.
    QStringList line() const
    {
        // The order is login, placeholder, establishment id, domain code, UAJ, user id. The tests
        // change arguments by their index here, so index 2 is the establishment and index 5 the
        // user id.
        return { QStringLiteral("JDUPONT"), QStringLiteral("*"), QStringLiteral("10"),
            QStringLiteral("GAL"), QStringLiteral("0440001A"), QStringLiteral("2") };
    }

    // A token recorded as the launcher records it, put in the environment of this run.
    QString liveToken(int utilisateur = 2, int etab = 10)
    {
        // The defaults, user 2 in establishment 10, are those of line(), so a plain call gives a
        // token that matches the unchanged line. Other values make a token that is valid in itself
        // but belongs to another user or establishment.
        const QString token = rights::issueLaunchToken(*profils, utilisateur, etab);
        qputenv(rights::kLaunchTokenVariable, token.toLatin1());
        return token;
    }
};

TEST_F(LaunchLineTest, TheLauncherLineOfARealUserIsAcceptedAndKept)
{
    liveToken();
    forms::ModalScript script;
    ASSERT_TRUE(stock::VerifieParametresLancement(line()));
    // No answer was queued because an accepted line must not show a box.
    EXPECT_TRUE(script.boxes().empty());
    // Read once, the token is gone from the environment and from the database.
    EXPECT_FALSE(qEnvironmentVariableIsSet(rights::kLaunchTokenVariable));
    EXPECT_EQ(testing_db::scalar(*profils, QStringLiteral("SELECT COUNT(*) FROM JETON_LANCEMENT"))
                  .toInt(),
        0);
    EXPECT_EQ(globale::gLogin, QStringLiteral("JDUPONT"));
    EXPECT_EQ(globale::gEtabId, 10);
    EXPECT_EQ(globale::gCodeDomaine, QStringLiteral("GAL"));
    EXPECT_EQ(globale::gUAJ, QStringLiteral("0440001A"));
    EXPECT_EQ(globale::gUtilisateurId, 2);
}

// A well-formed line without the profiles settings gets the message about an incomplete
// installation, as the last test shows. Getting the message of the form instead, in each case,
// tells that the refusal came before the database was needed.
TEST_F(LaunchLineTest, AMalformedLineIsRefusedBeforeAnyDatabaseIsRead)
{
    // No profiles database: a line refused for its form never reaches it.
    sys::Settings::removeKey(sys::keys::Pelgar);
    struct Case {
        const char* what;
        QStringList arguments;
        QString message;
    };
    const QStringList ok = line();
    // Copies the good line and changes a single argument, so that argument alone explains the
    // refusal.
    auto with = [&](int index, const QString& value) {
        QStringList l = ok;
        l[index] = value;
        return l;
    };
    // Three kinds of message are expected: one for a wrong number of arguments, one for a value
    // that is out of bounds, and a conversion message that quotes the text as given. A number
    // followed by a letter, such as 2b, counts as no number at all; it is not read as 2.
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
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(stock::VerifieParametresLancement(c.arguments));
        // Exactly one box: the check stops at the first fault and does not go on to report a
        // second.
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(script.boxes()[0].text, c.message);
        EXPECT_TRUE(globale::gLogin.isEmpty());
        EXPECT_EQ(globale::gEtabId, 0);
    }
}

// These lines are all well formed, so they pass the checks of the test above and are refused only
// on what the profiles database and the token say.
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
    // All cases but the last change one argument of the good line. The last changes the login and
    // the user id together, and puts the stored password hash in the placeholder's position.
    const Case cases[] = {
        { "another user's login", with(0, QStringLiteral("PMARTIN")) },
        { "an unknown login", with(0, QStringLiteral("INCONNU")) },
        { "another user's id", with(5, QStringLiteral("3")) },
        { "an establishment without a profile of the user", with(2, QStringLiteral("11")) },
        { "the code of another establishment", with(4, QStringLiteral("0440002B")) },
        { "a user whose profile is elsewhere",
            { QStringLiteral("PMARTIN"), motDePasse, QStringLiteral("10"), QStringLiteral("GAL"),
                QStringLiteral("0440001A"), QStringLiteral("3") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A check takes the token out of the environment, so each case needs a new one. It is
        // always for user 2 in establishment 10, whatever the line claims.
        liveToken();
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        EXPECT_FALSE(stock::VerifieParametresLancement(c.arguments));
        // The text is the same for every case, so the user is not told which part of the line
        // failed.
        EXPECT_EQ(script.texts(), QStringList { kErreurParametres });
        EXPECT_TRUE(globale::gLogin.isEmpty());
    }
}

// Acceptance needs a chain of rows: the user holds a profile in the establishment of the line, and
// that same profile covers the domain of the line. Each refused case breaks the chain at a
// different place.
TEST_F(LaunchLineTest, TheUserMustHoldAProfileCoveringTheDomainInTheEstablishment)
{
    // The statements are applied on top of the restored fixture rows, and domaine replaces the
    // fourth argument of the line.
    struct Case {
        const char* what;
        QStringList statements;
        QString domaine;
        bool accepted;
    };
    // User 2 starts with profiles 2 and 3 in establishment 10, and only profile 2 covers food,
    // domain 2. In the second case the cover moves from profile 2 to profile 3, which the user
    // also holds, so the line still passes. In the fifth, profile 2 is held in establishment 11
    // only and profile 3, still held in 10, covers nothing, so it is refused.
    const Case cases[] = {
        { "a profile covering the food domain", {}, QStringLiteral("GAL"), true },
        { "another of the user's profiles covering it",
            { QStringLiteral("DELETE FROM PROFIL_DOMAINE WHERE PROFIL_ID = 2"),
                QStringLiteral(
                    "INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (3, 2)") },
            QStringLiteral("GAL"), true },
        { "the administrator's profile, on the profiles domain only",
            { QStringLiteral("DELETE FROM PROFIL_UTI WHERE UTILISATEUR_ID = 2"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (1, 2, 10)") },
            QStringLiteral("GAL"), false },
        { "profiles covering no domain",
            { QStringLiteral("DELETE FROM PROFIL_DOMAINE WHERE PROFIL_ID = 2") },
            QStringLiteral("GAL"), false },
        { "the profile covering it held in another establishment only",
            { QStringLiteral("DELETE FROM PROFIL_UTI WHERE UTILISATEUR_ID = 2 AND PROFIL_ID = 2"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (2, 2, 11)") },
            QStringLiteral("GAL"), false },
        { "a line naming a domain that no profile covers", {}, QStringLiteral("PRO"), false },
    };
    // Both tables are emptied before the rows are inserted again, so a case neither inherits the
    // changes of the one before nor inserts a row twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's profiles again, then the case's changes.
        testing_db::exec(*profils,
            QStringList { QStringLiteral("DELETE FROM PROFIL_DOMAINE"),
                QStringLiteral("DELETE FROM PROFIL_UTI"),
                QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (1, 1)"),
                QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (2, 2)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (2, 2, 10)"),
                QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                               "VALUES (3, 2, 10)") }
                + c.statements);
        // The token matches the user and the establishment in every case, which leaves the
        // profiles and the domain to decide the result.
        liveToken();
        QStringList l = line();
        l[3] = c.domaine;
        forms::ModalScript script;
        if (!c.accepted)
            script.answer(QMessageBox::Ok);
        EXPECT_EQ(stock::VerifieParametresLancement(l), c.accepted);
        EXPECT_EQ(script.texts(), c.accepted ? QStringList() : QStringList { kErreurParametres });
    }
}

// The line is the good one throughout; only what the environment and the token table hold differs
// from case to case.
TEST_F(LaunchLineTest, OnlyALiveTokenOfThatUserInThatEstablishmentVouchesForTheLine)
{
    struct Case {
        const char* what;
        // Run just before the check, with the token variable already unset, so an empty function
        // means a run without a token.
        std::function<void()> arrange;
    };
    const Case cases[] = {
        { "no token", [] {} },
        { "a forged token", [] { qputenv(rights::kLaunchTokenVariable, QByteArray(64, 'a')); } },
        { "the stored password hash in place of a token",
            [this] { qputenv(rights::kLaunchTokenVariable, motDePasse.toUtf8()); } },
        { "the stored token hash in place of the token",
            [this] {
                const QString token = rights::issueLaunchToken(*profils, 2, 10);
                // The table identifies a token by its hash. Presenting that hash must fail, so
                // that reading the table is not enough to start the program.
                qputenv(rights::kLaunchTokenVariable, rights::launchTokenHash(token).toLatin1());
            } },
        { "a token of another user", [this] { liveToken(3, 10); } },
        { "a token of the user in another establishment", [this] { liveToken(2, 11); } },
        { "an expired token",
            [this] {
                // The token stays in the environment and its row stays in the table; only the
                // expiry is moved to one second before the database's current time.
                const QString token = liveToken();
                testing_db::exec(*profils,
                    QStringLiteral("UPDATE JETON_LANCEMENT SET EXPIRATION = "
                                   "DATEADD(-1 SECOND TO CURRENT_TIMESTAMP) WHERE EMPREINTE = :E"),
                    { { "E", rights::launchTokenHash(token) } });
            } },
        { "a replayed token",
            [this] {
                // The first check accepts the token and spends it, taking it out of the
                // environment as well. Putting the same text back leaves the missing row as the
                // reason for the second refusal.
                const QString token = liveToken();
                forms::ModalScript first;
                ASSERT_TRUE(stock::VerifieParametresLancement(line()));
                qputenv(rights::kLaunchTokenVariable, token.toLatin1());
            } },
    };
    // Checked alone, or on a side thread while the start-up builds its window: the refusal is
    // told once the window is built.
    for (const bool whileBuilding : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (whileBuilding ? " (while building)" : ""));
            qunsetenv(rights::kLaunchTokenVariable);
            c.arrange();
            // The replay case has just had a line accepted, which filled gLogin; without this the
            // check after the refusal would find that earlier login.
            globale::gLogin.clear();
            forms::ModalScript script;
            script.answer(QMessageBox::Ok);
            // Stays at -1 if the building function is never called. A 0 tells that it was called
            // and that no box had been shown by then.
            qsizetype boxesWhileBuilding = -1;
            std::function<void()> building;
            // Left empty in the first pass, which is how the check is asked to run alone.
            if (whileBuilding)
                building = [&] { boxesWhileBuilding = script.boxes().size(); };
            EXPECT_FALSE(stock::VerifieParametresLancement(line(), nullptr, building));
            EXPECT_EQ(boxesWhileBuilding, whileBuilding ? 0 : -1);
            EXPECT_EQ(script.texts(), QStringList { kErreurParametres });
            EXPECT_TRUE(globale::gLogin.isEmpty());
            EXPECT_FALSE(qEnvironmentVariableIsSet(rights::kLaunchTokenVariable));
        }
    }
}

// An exception thrown while the window is built reaches the caller unchanged, and no box is shown
// although the line itself was good.
TEST_F(LaunchLineTest, AWindowThatFailsToBuildEndsTheCheckWithItsError)
{
    liveToken();
    forms::ModalScript script;
    EXPECT_THROW(stock::VerifieParametresLancement(
                     line(), nullptr, [] { throw std::runtime_error("window"); }),
        std::runtime_error);
    EXPECT_TRUE(script.boxes().empty());
    // The check ran to its end on its thread: the token is spent.
    EXPECT_EQ(testing_db::scalar(*profils, QStringLiteral("SELECT COUNT(*) FROM JETON_LANCEMENT"))
                  .toInt(),
        0);
}

TEST_F(LaunchLineTest, TheStartUpReadsThroughTheConnectionTheCheckOpened)
{
    // The two items allowed here, and mitGestion left out, are what the visibility checks at the
    // end rely on.
    allow(2, { startuptest::mitFichier, startuptest::mitFArticle });
    liveToken();
    forms::ModalScript script;
    std::unique_ptr<stock::TdmProfils> module;
    // The window is built while the line is checked, as the program does.
    std::optional<stock::TfmMain> main;
    // The window is held in an optional because it must be constructed inside the callback, during
    // the check, and still be there afterwards. The module pointer is filled with the connection
    // the check opened.
    ASSERT_TRUE(stock::VerifieParametresLancement(line(), &module, [&main] { main.emplace(); }));
    ASSERT_TRUE(module);
    ASSERT_TRUE(main);
    EXPECT_TRUE(module->PROFILSDatabase.connected());
    EXPECT_EQ(globale::gLogin, QStringLiteral("JDUPONT"));
    // The settings no longer name the profiles database: connecting again would end the run.
    sys::Settings::removeKey(sys::keys::Pelgar);
    welcome(script);
    // Ownership of the open connection passes to the window. This has to come before FormCreate,
    // which could no longer open one from the settings.
    main->adopteProfils(std::move(module));
    ASSERT_TRUE(main->FormCreate()) << script.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script.texts(), QStringList());
    EXPECT_TRUE(main->item(QStringLiteral("mitFArticle"))->isVisible());
    EXPECT_FALSE(main->item(QStringLiteral("mitGestion"))->isVisible());
    EXPECT_EQ(globale::gCheminBase, stockName);
}

// The caller's pointer stays null after a refusal, so a caller can't go on with a connection
// opened for a line that failed.
TEST_F(LaunchLineTest, ALineThatIsRefusedHandsNoConnectionOn)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    std::unique_ptr<stock::TdmProfils> module;
    EXPECT_FALSE(stock::VerifieParametresLancement(line(), &module)); // no token
    EXPECT_FALSE(module);
    EXPECT_EQ(script.texts(), QStringList { kErreurParametres });
}

// Five arguments are refused on the count alone, yet the token is removed all the same, so it does
// not stay in the environment of the process.
TEST_F(LaunchLineTest, ATokenOfAMalformedLineIsStillTakenOutOfTheEnvironment)
{
    liveToken();
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(stock::VerifieParametresLancement(line().mid(0, 5)));
    EXPECT_FALSE(qEnvironmentVariableIsSet(rights::kLaunchTokenVariable));
}

TEST_F(LaunchLineTest, WithoutTheProfilesDatabaseTheRunEndsOnItsOwnMessage)
{
    sys::Settings::removeKey(sys::keys::Pelgar);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(stock::VerifieParametresLancement(line()));
    ASSERT_EQ(script.boxes().size(), 1u);
    // Only the start of the message is compared; whatever follows it is left open.
    EXPECT_TRUE(script.boxes()[0].text.startsWith(
        QStringLiteral("L'installation de l'application TORVEL est incomplète.")));
}

} // namespace
