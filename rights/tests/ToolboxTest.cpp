/*
 * Checks the toolbox parts that need no database: the reversible password scrambler, the salted
 * password hash that replaces it, and the exception that carries an error code. The hash tests
 * pass their cost through the shared settings, which hashPassword reads, so each test that hashes
 * sets the cost first instead of relying on test order. Values from the scrambler are also given
 * to passwordMatches, which has to accept both stored forms.
 */
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <set>

#include "platform/core/Failure.h"
#include "platform/system/Settings.h"
#include "rights/toolbox/ECompErreur.h"
#include "rights/toolbox/PasswordHash.h"
#include "rights/toolbox/UBOTorvel.h"

namespace
{

using namespace rights;

// Sets one pass and 8192 bytes, libsodium's lowest Argon2id cost, to keep the tests quick. Call it
// before hashPassword.
void useMinimumHashCost()
{
    sys::Settings::setValue(sys::keys::Security, sys::keys::HashOpsLimit, 1);
    sys::Settings::setValue(sys::keys::Security, sys::keys::HashMemLimit, 8192);
}

TEST(Scrambler, StoredLengthAndFillerPositions)
{
    struct Case {
        QString password;
        int storedLength;
        std::vector<int> fillers; // positions counted from 1
    };
    // A filler follows every second character as long as more characters remain, so n characters
    // are stored as n + (n - 1) / 2 in whole numbers. "ABCDE" gives 5 + 2 = 7, while "AB" gets no
    // filler at its end.
    const Case cases[] = {
        { "A", 1, {} },
        { "AB", 2, {} },
        { "ABC", 4, { 3 } },
        { "ABCD", 5, { 3 } },
        { "ABCDE", 7, { 3, 6 } },
        { "ABCDEFG", 10, { 3, 6, 9 } },
        { "ABCDEFGH", 11, { 3, 6, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        const QString stored = CodeMotPasse(c.password);
        EXPECT_EQ(stored.size(), c.storedLength);
        // The other characters are the password's, reversed: removing the fillers and
        // unscrambling gives it back.
        QString withoutFillers = stored;
        // Goes from the last filler to the first, since a removal shifts everything after it. For
        // 3 and 6, index 5 goes first and index 2 is still right.
        for (auto it = c.fillers.rbegin(); it != c.fillers.rend(); ++it)
            withoutFillers.remove(*it - 1, 1);
        EXPECT_EQ(withoutFillers.size(), c.password.size());
        // DecodeMotPasse receives the stored text with its fillers still in place and drops them
        // itself; the stripped copy above serves only to check the length.
        EXPECT_EQ(DecodeMotPasse(stored), c.password);
    }
}

TEST(Scrambler, EveryAllowedPasswordComesBackAndStaysPrintable)
{
    const QStringList passwords
        = { "Z", "az", "a-_9", "MOT_PASS", "zzzzzzzz", "--------", "0a1B2c3D" };
    for (const QString& p : passwords) {
        // The fillers are random, so a single round could pass by luck; twenty give a bad filler
        // more chances to show.
        for (int i = 0; i < 20; ++i) {
            const QString stored = CodeMotPasse(p);
            for (QChar c : stored)
                EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F) << stored.toStdString();
            EXPECT_EQ(DecodeMotPasse(stored), p);
        }
    }
}

TEST(Scrambler, FillersAreDrawnAtRandom)
{
    std::set<QString> seen;
    // Repeats among the ten are allowed. The test fails only if all ten stored values are
    // identical.
    for (int i = 0; i < 10; ++i)
        seen.insert(CodeMotPasse(QStringLiteral("ABCDEFGH")));
    EXPECT_GT(seen.size(), 1u);
}

TEST(PasswordHash, MatchesWithoutRegardToCaseOnly)
{
    useMinimumHashCost();
    const QString stored = hashPassword(QStringLiteral("Mot-De_Pa"));
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_LE(stored.size(), 128); // MOT_DE_PASSE is varchar(128)
    struct Case {
        const char* typed;
        bool matches;
    };
    // Only case is ignored. Spaces before or after the password count, so the typed text must not
    // be trimmed.
    const Case cases[] = {
        { "Mot-De_Pa", true },
        { "MOT-DE_PA", true },
        { "mot-de_pa", true },
        { "mot-de_p", false },
        { " MOT-DE_PA", false },
        { "MOT-DE_PA ", false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(passwordMatches(stored, QString::fromUtf8(c.typed)), c.matches) << c.typed;
}

TEST(PasswordHash, IsSaltedSoTwoHashesDiffer)
{
    useMinimumHashCost();
    const QString a = hashPassword(QStringLiteral("SECRET"));
    const QString b = hashPassword(QStringLiteral("SECRET"));
    // Equal passwords give different stored texts, so a check has to go through passwordMatches
    // and never compare two hashes.
    EXPECT_NE(a, b);
    EXPECT_TRUE(passwordMatches(a, QStringLiteral("secret")));
    EXPECT_TRUE(passwordMatches(b, QStringLiteral("secret")));
}

TEST(PasswordHash, CostComesFromTheSettingsWithinBounds)
{
    useMinimumHashCost();
    EXPECT_TRUE(hashPassword(QStringLiteral("X")).contains(QLatin1String("$m=8,t=1,")));

    sys::Settings::setValue(sys::keys::Security, sys::keys::HashOpsLimit, 3);
    sys::Settings::setValue(sys::keys::Security, sys::keys::HashMemLimit, 16384);
    // The setting is in bytes but the hash text shows KiB: 16384 bytes appear as m=16, and the
    // three passes as t=3.
    EXPECT_TRUE(hashPassword(QStringLiteral("X")).contains(QLatin1String("$m=16,t=3,")));

    // Out of libsodium's bounds, or not a number: the minimum.
    sys::Settings::setValue(sys::keys::Security, sys::keys::HashOpsLimit, 0);
    sys::Settings::setValue(
        sys::keys::Security, sys::keys::HashMemLimit, QStringLiteral("beaucoup"));
    const HashCost c = HashCost::fromSettings();
    EXPECT_EQ(c.opsLimit, HashCost::minimum().opsLimit);
    EXPECT_EQ(c.memLimit, HashCost::minimum().memLimit);
}

TEST(PasswordHash, AnOldScrambledValueStillMatchesWithoutRegardToCase)
{
    const QString old = CodeMotPasse(QStringLiteral("Abc-1"));
    // The scrambled form is not recognised as a hash, yet passwordMatches still accepts it, so
    // values stored that way keep working.
    EXPECT_FALSE(isPasswordHash(old));
    EXPECT_TRUE(passwordMatches(old, QStringLiteral("ABC-1")));
    EXPECT_TRUE(passwordMatches(old, QStringLiteral("abc-1")));
    EXPECT_FALSE(passwordMatches(old, QStringLiteral("abc-2")));
    // With nothing stored, nothing matches, not even an empty typed password.
    EXPECT_FALSE(passwordMatches(QString(), QString()));
}

TEST(ECompErreur, CarriesItsCode)
{
    try {
        throw ECompErreur(QStringLiteral("PROE0039XXXX"));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "PROE0039XXXX");
        // Catching by reference keeps the thrown object's real type, so the cast can reach code().
        // A wrong type would throw std::bad_cast here, whereas the pointer cast below would give
        // null.
        EXPECT_EQ(dynamic_cast<const ECompErreur&>(e).code(), QStringLiteral("PROE0039XXXX"));
        // One of the suite's failures: the handlers' boundary knows it.
        EXPECT_NE(dynamic_cast<const core::Failure*>(&e), nullptr);
    }
}

} // namespace
