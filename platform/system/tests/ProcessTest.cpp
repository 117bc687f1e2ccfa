// Children run with an argument list, an environment of their own, their output as lines
// and a cancel.
#include <gtest/gtest.h>

#include "platform/system/Process.h"

namespace
{

using sys::Process;

TEST(Process, ArgumentsReachTheChildAsTheyAreAndItsOutputComesAsLines)
{
    struct Case {
        const char* what;
        QStringList arguments;
        std::map<QString, QString> environment;
        QStringList lines;
        int exitCode;
    };
    // With sh -c, the argument after the script becomes $0, so the "sh" in the first row fills
    // that place and $1, $2 and $3 are the two texts and the exit code. The script also writes a
    // CRLF line to the error stream and ends without a line end: both must come as plain lines,
    // the last one included.
    const QString script
        = QStringLiteral("printf '%s\\n' \"$1\" \"$2\"; printf 'erreur\\r\\n' >&2; "
                         "printf 'sans fin'; exit \"$3\"");
    const Case cases[] = {
        { "blanks, quotes and a dollar stay in their argument",
            { QStringLiteral("-c"), script, QStringLiteral("sh"), QStringLiteral("a b \"c\""),
                QStringLiteral("$HOME ;"), QStringLiteral("0") },
            {},
            { QStringLiteral("a b \"c\""), QStringLiteral("$HOME ;"), QStringLiteral("erreur"),
                QStringLiteral("sans fin") },
            0 },
        { "the exit code comes back", { QStringLiteral("-c"), QStringLiteral("exit 3") }, {}, {},
            3 },
        { "the environment is the child's",
            { QStringLiteral("-c"), QStringLiteral("echo \"$ISC_USER/$ISC_PASSWORD\"") },
            { { QStringLiteral("ISC_USER"), QStringLiteral("TORVEL") },
                { QStringLiteral("ISC_PASSWORD"), QStringLiteral("s e'cret") } },
            { QStringLiteral("TORVEL/s e'cret") }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList lines;
        Process::Options options;
        options.arguments = c.arguments;
        options.environment = c.environment;
        options.onLine = [&](const QString& line) { lines << line; };
        const Process::Result r = Process::run(QStringLiteral("/bin/sh"), options);
        // A child that ends with a code other than 0 still counts as started and not cancelled;
        // only exitCode tells the difference.
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(lines, c.lines);
    }
    // Our own environment is left as it was.
    EXPECT_TRUE(qEnvironmentVariable("ISC_PASSWORD").isEmpty());
}

TEST(Process, ACancelStopsTheChildAndAMissingProgramSaysWhy)
{
    Process::Options options;
    // exec puts sleep in the shell's own process, so stopping the child stops the sleep itself and
    // leaves no grandchild running.
    options.arguments = { QStringLiteral("-c"), QStringLiteral("echo début; exec sleep 30") };
    QStringList lines;
    options.onLine = [&](const QString& line) { lines << line; };
    // Turns false once the first line has arrived, so the cancel falls during the sleep and the
    // line received before it must be kept.
    options.keepGoing = [&] { return lines.isEmpty(); };
    const Process::Result r = Process::run(QStringLiteral("/bin/sh"), options);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(lines, QStringList { QStringLiteral("début") });

    // A program that cannot be launched is reported in the result, with its path at the start of
    // the error text.
    const Process::Result missing
        = Process::run(QStringLiteral("/nulle/part/gbak"), Process::Options {});
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("/nulle/part/gbak : lancement impossible")))
        << missing.error.toStdString();
}

} // namespace
