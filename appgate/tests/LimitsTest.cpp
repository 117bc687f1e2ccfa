// The guards against a runaway script that weigh its work: steps counted by what a line
// carries, and a bound on the time the run computes.
#include "appgate/tests/ScriptRunner.h"

#include "platform/system/Settings.h"

#include "platform/testing/Paths.h"
#include <QFile>

namespace appgate::test
{
namespace
{

using appgate_Limits = ScriptTest;

const QString kHelper = testing_paths::program(QStringLiteral(APPGATE_HELPER));

// A comparison, a search or a version comparison of two long texts costs as many steps as
// the characters it reads: a loop of them stops within the step limit after as many passes
// as a loop of any other work of that size.
TEST_F(appgate_Limits, AComparisonOrASearchCostsWhatItReads)
{
    struct Case {
        const char* line;
    };
    const Case cases[] = {
        { "IF A = B" },
        { "IF POS(B, A) > 0" },
        { "IF COMPAREVERSION(A, B) = 0" },
    };
    options.maxSteps = 200'000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const Outcome r = run(QStringLiteral("VAR A\nVAR B\nVAR N\nN = 0\n"
                                             "A = REPLICATE(\".\", 262144)\n"
                                             "B = REPLICATE(\".\", 262144)\n"
                                             ":L\n%1\nENDIF\nN = N + 1\nGOTO L\n")
                                  .arg(line));
        EXPECT_EQ(r.error(), QStringLiteral("Script arrêté après 200000 étapes (%1)").arg(line));
        // Each pass reads 2 × 262 144 characters: 16 384 steps.
        EXPECT_EQ(value("N").number, 11);
    }
}

// What could take time out of proportion to the texts takes time in proportion: a search
// whose needle nearly matches everywhere, versions of a million fields.
TEST_F(appgate_Limits, WorstCaseTextsTakeLinearTime)
{
    // Linear work here is a few hundred milliseconds of processor time, more on a machine
    // whose every core runs tests; work out of proportion to the texts would take hours.
    options.maxSeconds = 5;
    const Outcome r = run(QStringLiteral("VAR H\nVAR N\nVAR P\nVAR Q\nVAR V\nVAR C\n"
                                         "H = REPLICATE(\"a\", 1000000)\n"
                                         "N = \"b\" + REPLICATE(\"a\", 20000)\n"
                                         "P = POS(N, H)\nQ = POS(N, H + N)\n"
                                         "V = REPLICATE(\".\", 1048575)\nC = 0\n"
                                         "WHILE C < 16\n"
                                         "C = C + 1 + COMPAREVERSION(V, V + \"1\")\n"
                                         "ENDWHILE\n"));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(value("P").number, 0);
    EXPECT_EQ(value("Q").number, 1000001);
    EXPECT_EQ(value("C").number, 16); // only the first four fields count: all 0
}

TEST_F(appgate_Limits, SearchesFindTheFirstPlace)
{
    struct Case {
        const char* needle;
        const char* hay;
        int place;
    };
    const Case cases[] = {
        { "aab", "aaab", 2 },
        { "abab", "abaabab", 4 },
        { "abcabd", "abcabcabd", 4 },
        { "aa", "aaaa", 1 },
        { "é", "café", 4 },
        { "abc", "ab", 0 },
        { "ba", "aaaa", 0 },
    };
    for (const Case& c : cases) {
        run(QStringLiteral("VAR P\nP = POS(\"%1\", \"%2\")\n")
                .arg(QString::fromUtf8(c.needle), QString::fromUtf8(c.hay)));
        EXPECT_EQ(value("P").number, c.place) << c.needle << " " << c.hay;
    }
}

// A script that computes without end is stopped by the time bound, however few steps it
// takes, with its own message; the run ends as on any error.
TEST_F(appgate_Limits, AnEndlessScriptStopsAtItsTimeLimit)
{
    options.maxSteps = 0;
    options.maxSeconds = 0.02;
    const Outcome r = run(QStringLiteral(":L\nGOTO L\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.error(), "Script arrêté après 0,02 s (GOTO L)");
    EXPECT_EQ(host.errors,
        QStringList { QStringLiteral("Vantor : Script arrêté après 0,02 s (GOTO L)") });
}

// Only the time the run computes counts: an hour spent waiting for the user's answer, for a
// program it started, or between the tries of a copy leaves the bound untouched, while the
// same hour computing stops the run.
TEST_F(appgate_Limits, WaitsOutsideTheRunAreNotCounted)
{
    struct Case {
        const char* what;
        QString script;
        const char* error;
    };
    const QString marker = path(QStringLiteral("program-ran"));
    const Case cases[] = {
        { "the user's answer",
            QStringLiteral("VAR R\nR = MESSAGEDLG(\"Continuer ?\", \"MTCONFIRMATION\", "
                           "\"MBYES,MBNO\")\n"),
            "" },
        { "a program waited for",
            QStringLiteral("VAR R\nR = EXECUTE(\"%1 touch %2\", \"TRUE\")\n").arg(kHelper, marker),
            "" },
        { "the pauses between a copy's tries",
            QStringLiteral("VAR R\nR = COPYFILE(\"%1\", \"%2\", 4)\n")
                .arg(path(QStringLiteral("absent")), path(QStringLiteral("copie"))),
            "" },
        { "a computation", QStringLiteral(":L\nGOTO L\n"), "Script arrêté après 60 s (GOTO L)" },
    };
    constexpr qint64 kHour = 3600'000'000'000;
    qint64 now = 0;
    bool programSeen = false;
    // The clock goes on by a second at each reading, and jumps an hour across each wait:
    // the program's hour passes once it has run.
    options.clock = [&] {
        if (!programSeen && QFile::exists(marker)) {
            programSeen = true;
            now += kHour;
        }
        return now += 1'000'000'000;
    };
    options.sleep = [&now](int) { now += kHour; };
    host.whileShown = [&now] { now += kHour; };
    options.maxSeconds = 60;
    options.maxSteps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.answers = { Host::Button::Yes };
        const Outcome r = run(c.script);
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(programSeen);
}

// The program takes the bound from the settings: a few seconds as shipped, what the site
// stored otherwise (none for 0), the shipped bound for what is not a number.
TEST_F(appgate_Limits, TheTimeLimitIsASetting)
{
    const double shipped = scriptTimeLimit();
    EXPECT_GE(shipped, 1);
    EXPECT_LE(shipped, 10);
    struct Case {
        const char* stored;
        double seconds;
    };
    const Case cases[] = {
        { "0.25", 0.25 },
        { "0,5", 0.5 },
        { "12", 12 },
        { "0", 0 },
        { "vite", shipped },
    };
    for (const Case& c : cases) {
        sys::Settings::setValue(kTimeLimitKey, kTimeLimitName, QString::fromUtf8(c.stored));
        EXPECT_EQ(scriptTimeLimit(), c.seconds) << c.stored;
    }
    sys::Settings::remove(kTimeLimitKey, kTimeLimitName);
}

} // namespace
} // namespace appgate::test
