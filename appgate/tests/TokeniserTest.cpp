/*
 * Checks how a script line is cut into tokens and quoted strings, how a whole script is cleaned,
 * how integers are read, and how the trace log bounds and saves its lines. The tokeniser tests
 * call it as a parser would: next() takes a token, peek() looks at the following one, and
 * readString() is called just after next() has given an opening quote. An empty token marks the
 * end of the line, and both the helper and the counting loop rely on that to stop. Each test
 * builds its own objects, so no state passes from one to another.
 */
#include "appgate/Tokeniser.h"
#include "appgate/TraceLog.h"
#include "appgate/tests/ScriptRunner.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/TextFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace appgate
{
namespace
{

// Collects what next() gives until the first empty token. Strings are not read as a whole here, so
// text between quotes comes out as separate words.
QStringList tokens(const QString& line)
{
    Tokeniser t(line);
    QStringList out;
    for (QString token = t.next(); !token.isEmpty(); token = t.next())
        out << token;
    return out;
}

TEST(appgate_Tokeniser, SplitsLinesIntoTokens)
{
    struct Case {
        const char* line;
        QStringList expected;
    };
    // Neighbouring operator characters join into one token, as in <>=, while quotes, brackets and
    // commas stand alone even when they touch: F("a gives F, (, " and a. A minus sign is a token
    // of its own, so -5 is two tokens.
    const Case cases[] = {
        { "X=Y+1", { "X", "=", "Y", "+", "1" } }, { "IF A>=B", { "IF", "A", ">=", "B" } },
        { "IF A <> B", { "IF", "A", "<>", "B" } }, { "X = -5", { "X", "=", "-", "5" } },
        { "A-B", { "A", "-", "B" } },
        { "F(\"a b\",2)", { "F", "(", "\"", "a", "b", "\"", ",", "2", ")" } },
        { "$TRACE ON", { "$", "TRACE", "ON" } }, { ":LOOP", { ":", "LOOP" } },
        { "A\tB C", { "A\tB", "C" } }, // a tab is an ordinary character
        { "  X   ==  Y  ", { "X", "==", "Y" } },
        { "X=<>=Y", { "X", "=<>=", "Y" } }, // one run of operator characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(QString::fromUtf8(c.line)), c.expected) << c.line;
}

TEST(appgate_Tokeniser, ReadsStringsUpToTheNextQuoteAndPeeksWithoutReading)
{
    Tokeniser t(QStringLiteral("X = \"  Hello, World \" + Y"));
    EXPECT_EQ(t.next(), "X");
    EXPECT_EQ(t.next(), "=");
    EXPECT_EQ(t.peek(), "\"");
    EXPECT_EQ(t.next(), "\"");
    // The opening quote has already been taken by next(). The string keeps its outer spaces and
    // its comma, and its closing quote is consumed too, so the next token is the plus sign.
    EXPECT_EQ(t.readString(), std::optional<QString>(QStringLiteral("  Hello, World ")));
    EXPECT_EQ(t.peek(), "+");
    EXPECT_EQ(t.next(), "+");
    EXPECT_EQ(t.next(), "Y");
    EXPECT_EQ(t.next(), "");

    // The three calls take X, the equals sign and the opening quote. No closing quote follows,
    // which gives nullopt and not the rest of the line.
    Tokeniser open(QStringLiteral("X = \"abc"));
    open.next();
    open.next();
    open.next();
    EXPECT_EQ(open.readString(), std::nullopt);
}

// Reading a line, or looking at its next token, never copies it: a long expression is read
// in a time in proportion to its length.
TEST(appgate_Tokeniser, ReadingALineNeverCopiesIt)
{
    QString line = QStringLiteral("X = \"a\"");
    for (int i = 0; i < 1000; ++i)
        line += QStringLiteral(" + 1");
    Tokeniser t(line);
    int read = 0;
    // X is read before counting starts. Then come the equals sign, the opening quote, whose string
    // is taken by readString() without being counted, and 1000 pairs of + and 1: 1 + 1 + 2000 =
    // 2002.
    for (t.next(); !t.peek().isEmpty(); ++read)
        t.next() == QLatin1String("\"") ? void(t.readString()) : void();
    EXPECT_EQ(read, 2002);
    // A QString shares its buffer until it is modified, so equal data pointers show that the
    // tokeniser still works on the caller's own characters.
    EXPECT_EQ(t.line().constData(), line.constData());
}

TEST(appgate_Tokeniser, CleaningDropsShortAndCommentLinesAndUpperCasesOutsideQuotes)
{
    // Of eight lines four remain: the comment, the empty line, the single x and the blank line go.
    // The kept lines are trimmed, tabs included, and accented letters are put in upper case as
    // well.
    QStringList lines { QStringLiteral("  // a comment"), QStringLiteral(""), QStringLiteral("x"),
        QStringLiteral("\t var name  "), QStringLiteral("name = \"Keep Case\" + other"),
        QStringLiteral("   "), QStringLiteral("msg(\"a\", b, \"c\")"), QStringLiteral("été") };
    cleanScript(lines);
    EXPECT_EQ(lines,
        (QStringList { QStringLiteral("VAR NAME"), QStringLiteral("NAME = \"Keep Case\" + OTHER"),
            QStringLiteral("MSG(\"a\", B, \"c\")"), QStringLiteral("ÉTÉ") }));
}

TEST(appgate_Tokeniser, ReadsIntegers)
{
    // wordToInteger takes digits alone, with no sign, and stops at the largest qint32; one more
    // gives nullopt instead of wrapping round.
    EXPECT_EQ(wordToInteger(QStringLiteral("0042")), 42);
    EXPECT_EQ(wordToInteger(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(wordToInteger(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(wordToInteger(QStringLiteral("-1")), std::nullopt);
    EXPECT_EQ(wordToInteger(QStringLiteral("1A")), std::nullopt);
    EXPECT_EQ(wordToInteger(QString()), std::nullopt);

    // textToInteger also takes leading spaces and a sign, but no trailing space.
    EXPECT_EQ(textToInteger(QStringLiteral("  -12")), -12);
    EXPECT_EQ(textToInteger(QStringLiteral("+7")), 7);
    // The smallest qint32 must be read although its magnitude, 2147483648, does not fit in a
    // positive qint32.
    EXPECT_EQ(textToInteger(QStringLiteral("-2147483648")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(textToInteger(QStringLiteral("12 ")), std::nullopt);
    EXPECT_EQ(textToInteger(QStringLiteral("$1F")), std::nullopt);
    EXPECT_EQ(textToInteger(QStringLiteral("-")), std::nullopt);
    EXPECT_EQ(textToInteger(QStringLiteral("99999999999")), std::nullopt);
}

TEST(appgate_TraceLog, KeepsItsFirstLinesAndTheLatestOnesWithinItsBound)
{
    // A thousand lines of 12 characters make 12000, far over the bound of 2048. The first 16 lines
    // stay, the notice of omitted lines takes index 16, and the latest lines follow it.
    TraceLog log(2048);
    for (int i = 0; i < 1000; ++i)
        log.add(QStringLiteral("Ligne : %1").arg(i, 4, 10, QLatin1Char('0')));
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.first(), "Ligne : 0000");
    EXPECT_EQ(lines[15], "Ligne : 0015");
    EXPECT_TRUE(lines[16].endsWith(QLatin1String("lignes omises)"))) << lines[16].toStdString();
    EXPECT_EQ(lines.last(), "Ligne : 0999");
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size();
    // The total includes the notice, hence the 64 characters allowed above the bound.
    EXPECT_LE(total, 2048 + 64);

    TraceLog small(2048);
    small.add(QString(10000, QLatin1Char('x')));
    // A single line of 10000 characters is itself shortened, to 256 + 6 = 262, so it cannot fill
    // the log alone.
    EXPECT_EQ(small.lines().first().size(), 256 + 6);
}

// Saved, the trace is its owner's only; a file that cannot be written says so.
TEST(appgate_TraceLog, IsSavedForItsOwnerOnlyOrSaysWhyNot)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("journaux"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Vantor.log");
    TraceLog log;
    log.add(QStringLiteral("Début interprétation"));
    log.add(QStringLiteral("Fin interprétation"));
    log.save(path);
    EXPECT_EQ(
        testing_files::readFile(path), QByteArray("Début interprétation\nFin interprétation\n"));
    // The mask keeps the owner's bits and those of group and others, so equality below requires
    // the last two to be clear. QFile::permissions can also report the current user's bits, which
    // the mask leaves out.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    EXPECT_EQ(
        QFile::permissions(path) & (others | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    const testing_files::BlockedFolder blocked(folder);
    // The failure expected below has a meaning only if the folder really refuses writing, so the
    // test stops here otherwise.
    ASSERT_TRUE(blocked.blocked());
    const QString failure = testing_failures::failureText([&] { log.save(path); });
    EXPECT_TRUE(failure.startsWith(path + QStringLiteral(" : écriture impossible (")))
        << failure.toStdString();
}

} // namespace
} // namespace appgate
