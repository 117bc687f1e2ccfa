/*
 * Runs queries on fresh database copies and checks that text, numbers, dates, blobs and NULL reach
 * the engine through parameters and come back unchanged, or fail with an Error that says what was
 * wrong. Writes go through a Save, and most are read back inside its own transaction, so they need
 * no commit. A prepared query can be run many times by setting its parameters and opening or
 * executing it again, and several tests rely on this. The parameter parser, the script splitter
 * and the null binders are plain functions, tested without a database.
 */
#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "platform/db/NullValues.h"
#include "platform/db/Save.h"
#include "platform/db/Script.h"
#include "platform/db/tests/DbTestSupport.h"

using namespace db;

namespace
{

class QueryTest : public ::testing::Test
{
protected:
    void SetUp() override { stock = attached(dbs.copy(QStringLiteral("platform"))); }
    testing_db::TestDatabases dbs;
    std::unique_ptr<Database> stock;
};

TEST_F(QueryTest, Win1252TextRoundTripsThroughTheUtf8Connection)
{
    // Œ and € exist in WIN1252 but not in Latin-1, so a conversion that mixed up the two sets
    // would lose them.
    const QString label = QStringLiteral("Œufs 5€ à l'étuvée");
    {
        Save save(*stock);
        insertArticle(save.transaction(), label);
        save.commit();
    }
    Transaction t(*stock);
    // The label is also used as the search value, so it must be converted alike when stored and
    // when compared.
    Query q(t, QStringLiteral("SELECT ART_LIBELLE FROM ARTICLE WHERE ART_LIBELLE = :L"));
    q.setParam(QStringLiteral("L"), label);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("ART_LIBELLE")).toString(), label);
}

TEST_F(QueryTest, ACharacterThatWin1252CannotHoldIsRefusedClearly)
{
    Save save(*stock);
    try {
        // WIN1252 has è but neither the arrow nor ő.
        insertArticle(save.transaction(), QStringLiteral("Crème → ő"));
        FAIL() << "a character outside WIN1252 was stored";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isTransliteration()) << e.text().toStdString();
    }
}

TEST_F(QueryTest, TheCharacterRefusedIsNamedWithItsParameterAndALoneSurrogateIsNeverStored)
{
    // The character is the whole code point expected in the error: one value for an emoji that
    // QString holds as two surrogates, or the surrogate itself when its other half is missing.
    struct Case {
        QString label;
        char32_t character;
    };
    const Case cases[] = {
        { QString::fromUtf8("Crème 😀 x"), U'😀' }, // refused by the engine, named here
        { QStringLiteral("Cr") + QChar(char16_t(0xD83D)) + QStringLiteral("me"), 0xD83D },
        { QStringLiteral("Crème") + QChar(char16_t(0xDE00)), 0xDE00 },
        // Behind a character the engine refuses, the lone surrogate is still found first.
        { QString::fromUtf8("→ ") + QChar(char16_t(0xD800)), 0xD800 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(uint(c.character));
        // Each case has its own save, abandoned after the refusal, so that one failure cannot
        // influence the next case.
        Save save(*stock);
        try {
            insertArticle(save.transaction(), c.label);
            FAIL() << "stored";
        } catch (const Error& e) {
            EXPECT_TRUE(e.isTransliteration()) << e.text().toStdString();
            EXPECT_EQ(e.character(), c.character);
            EXPECT_FALSE(e.parameter().isEmpty());
        }
    }
    Transaction t(*stock);
    Query q(t, QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ART_LIBELLE LIKE 'Cr%'"));
    q.open();
    EXPECT_EQ(q.field(0).toInt(), 0);
}

TEST_F(QueryTest, AParameterHoldingAQuoteIsAValueNotSql)
{
    const QString tricky = QStringLiteral("l'un' OR 1=1 --");
    Save save(*stock);
    const qint64 id = insertArticle(save.transaction(), tricky);
    EXPECT_GT(id, 0);
    // Reads in the save's own transaction, where the uncommitted row can be seen.
    Query sel(save.transaction(),
        QStringLiteral("SELECT COUNT(*) FROM ARTICLE WHERE ART_LIBELLE = :L AND ART_ID = :ID"));
    // The statement spells these names in capitals; parameter names are matched without regard to
    // case.
    sel.setParam(QStringLiteral("l"), tricky);
    sel.setParam(QStringLiteral("id"), id);
    sel.open();
    EXPECT_EQ(sel.field(0).toInt(), 1);
}

TEST_F(QueryTest, DialectOneDatesAndScaledNumericsAreExact)
{
    // Each rate is converted to whole hundredths. 2.675 becomes 268 although the nearest double
    // lies slightly below it, and -0.005 becomes -1, so halves are rounded away from zero on the
    // decimal value. Numeric { 7, 0 } is 7 units with no decimals, hence 700, and the text "0,05"
    // is read with a decimal comma.
    struct Case {
        Value rate;
        qint64 expectedUnits; // hundredths stored in NUMERIC(4,2)
    } cases[] = {
        { Value(5.5), 550 },
        { Value(2.675), 268 },
        { Value(19.6), 1960 },
        { Value(Numeric { 7, 0 }), 700 },
        { Value(QStringLiteral("0,05")), 5 },
        { Value(-0.005), -1 },
    };
    Save save(*stock);
    for (const Case& c : cases) {
        Query q(save.transaction(),
            QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES (:L, :T) RETURNING "
                           "TAX_ID, TAX_TAUX"));
        q.setParam(QStringLiteral("L"), QStringLiteral("T%1").arg(&c - cases));
        q.setParam(QStringLiteral("T"), c.rate);
        q.execute();
        const Value stored = q.field(QStringLiteral("TAX_TAUX"));
        // The column must come back as a scaled integer and not as a double, so that the
        // comparison of units below is exact.
        ASSERT_EQ(stored.kind(), Value::Kind::Numeric) << c.rate.toString().toStdString();
        EXPECT_EQ(stored.toNumeric(2).units, c.expectedUnits) << c.rate.toString().toStdString();
    }
    // A dialect-1 DATE is a timestamp; a date goes in as a date and comes back at midnight.
    Query upd(save.transaction(), QStringLiteral("UPDATE PARAMETRE SET PAR_DATETRAVAIL = :D"));
    upd.setParam(QStringLiteral("D"), QDate(2024, 3, 12));
    upd.execute();
    Query sel(save.transaction(), QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE"));
    sel.open();
    EXPECT_EQ(sel.field(0).toDate(), QDate(2024, 3, 12));
    EXPECT_EQ(sel.field(0).toDateTime(), QDateTime(QDate(2024, 3, 12), QTime(0, 0)));
    // At midnight the text is the date alone. With a time of day, as in the loop below, it also
    // gives hours, minutes and seconds but leaves out the milliseconds.
    EXPECT_EQ(sel.field(0).toString(), QStringLiteral("12/03/2024"));
    EXPECT_EQ(sel.field(0), Value(QDate(2024, 3, 12)));
    sel.close();

    // A time of day crosses both ways to the millisecond, on a day whose local clock moves
    // (the last Sunday of March) as on any other, and a date-time given in UTC keeps its
    // clock reading, as the engine stores no zone.
    const QDateTime times[] = { QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 250)),
        QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2024, 6, 1), QTime(8, 0), Qt::UTC) };
    for (const QDateTime& t : times) {
        upd.setParam(QStringLiteral("D"), t);
        upd.execute();
        sel.open();
        const Value read = sel.field(0);
        EXPECT_EQ(read.kind(), Value::Kind::Timestamp);
        // Date and time are compared as separate readings, with no time zone that could shift
        // them.
        EXPECT_EQ(read.toTimestamp(), (LocalTimestamp { t.date(), t.time() }));
        EXPECT_EQ(read, Value(t));
        EXPECT_EQ(read.toString(),
            t.date().toString(QStringLiteral("dd/MM/yyyy "))
                + t.time().toString(QStringLiteral("HH:mm:ss")));
        sel.close();
    }
}

TEST_F(QueryTest, AValueTooLargeForItsColumnIsAnErrorNotATruncation)
{
    Save save(*stock);
    Query q(save.transaction(),
        QStringLiteral("INSERT INTO TAXE (TAX_LIBELLE, TAX_TAUX) VALUES ('X', :T)"));
    // 400.0 would be 40000 hundredths, while a 16-bit integer ends at 32767.
    q.setParam(QStringLiteral("T"), 400.0); // NUMERIC(4,2) is a 16-bit integer of hundredths
    EXPECT_THROW(q.execute(), Error);
    // The same save goes on after the refused statement: an error ends that statement, not the
    // transaction.
    Query t(save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"));
    t.setParam(QStringLiteral("L"), QString(200, QLatin1Char('x')));
    EXPECT_THROW(t.execute(), Error);
}

TEST_F(QueryTest, NullCrossesAsAnEmptyValue)
{
    Transaction t(*stock);
    Query q(t, QStringLiteral("SELECT PAR_ANNEE, PAR_DATETRAVAIL FROM PARAMETRE"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_TRUE(q.field(QStringLiteral("PAR_ANNEE")).isNull());
    // A NULL date converts to an invalid QDate, so isValid() has to be asked before the date is
    // used.
    EXPECT_FALSE(q.field(QStringLiteral("PAR_DATETRAVAIL")).toDate().isValid());
}

// An empty text, the key 0 and an invalid date are bound as NULL; anything else as itself.
TEST(NullBinders, EmptyTextAndNoKeyAreNull)
{
    EXPECT_TRUE(textOrNull(QString()).isNull());
    EXPECT_TRUE(textOrNull(QStringLiteral("")).isNull());
    // A space is a text like any other: nothing is trimmed before the test for empty.
    EXPECT_EQ(textOrNull(QStringLiteral(" ")), Value(QStringLiteral(" ")));
    EXPECT_EQ(textOrNull(QStringLiteral("N")), Value(QStringLiteral("N")));
    EXPECT_TRUE(keyOrNull(0).isNull());
    // Negative keys are bound as NULL too, not only 0.
    EXPECT_TRUE(keyOrNull(-1).isNull());
    EXPECT_EQ(keyOrNull(42), Value(qint64(42)));
    EXPECT_TRUE(dateOrNull(QDate()).isNull());
    EXPECT_EQ(dateOrNull(QDate(2026, 2, 28)), Value(QDate(2026, 2, 28)));
}

TEST_F(QueryTest, EndingATransactionClosesTheQueriesWorkingInIt)
{
    Transaction t(*stock);
    Query q(t, QStringLiteral("SELECT CAT_CODE FROM CATEGORIE"));
    q.open();
    ASSERT_TRUE(q.isOpen());
    t.commit();
    // The commit closes the cursor with its transaction. A closed query reports eof(), so a loop
    // over it simply stops.
    EXPECT_FALSE(q.isOpen());
    EXPECT_TRUE(q.eof());
    // The query is still prepared and runs again in the restarted transaction.
    q.open();
    EXPECT_FALSE(q.eof());
}

TEST_F(QueryTest, UnknownFieldsAndParametersAreNamedInTheError)
{
    Transaction t(*stock);
    Query q(t, QStringLiteral("SELECT CAT_CODE FROM CATEGORIE WHERE CAT_CODE > :MINI"),
        QStringLiteral("ibqCategories"));
    // An unknown name is refused when it is set, before the statement runs, and the query can
    // still be used afterwards.
    EXPECT_THROW(q.setParam(QStringLiteral("MAXI"), 1), Error);
    q.setParam(QStringLiteral("MINI"), 0);
    q.open();
    try {
        q.field(QStringLiteral("CAT_LIB"));
        FAIL();
    } catch (const Error& e) {
        // The error carries the name given to the query when it was built as well as the field
        // asked for, so it can be traced to its query.
        EXPECT_TRUE(e.text().contains(QStringLiteral("ibqCategories")));
        EXPECT_TRUE(e.text().contains(QStringLiteral("CAT_LIB")));
    }
}

TEST_F(QueryTest, AFailingStatementIsAnErrorWithFirebirdsCodeAndText)
{
    Transaction t(*stock);
    // Building the query does not report the unknown column: the error only comes from open(),
    // which is why the try block starts after this line.
    Query q(t, QStringLiteral("SELECT NOPE FROM ARTICLE"));
    try {
        q.open();
        FAIL();
    } catch (const Error& e) {
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_NE(e.sqlCode(), 0);
        EXPECT_TRUE(e.text().contains(QStringLiteral("NOPE"))) << e.text().toStdString();
    }
}

TEST_F(QueryTest, GeneratorsAreReadAndSet)
{
    // The LL suffix makes the product a 64-bit one, the width a generator has.
    stock->setGenerator(QStringLiteral("GEN_COMMANDE_ID"), 2024LL * 100000);
    EXPECT_EQ(stock->generatorValue(QStringLiteral("GEN_COMMANDE_ID")), 202400000);
    // A generator's name is part of the SQL text and cannot be bound as a parameter, so anything
    // more than a plain name has to be refused.
    EXPECT_THROW(stock->setGenerator(QStringLiteral("GEN_X; DROP TABLE ARTICLE"), 1), Error);
}

TEST(Blobs, RoundTripThroughAParameter)
{
    testing_db::TestDatabases dbs;
    auto profiles = attached(dbs.copy(QStringLiteral("platform"), QStringLiteral("profiles.fdb")));
    // At 70000 bytes the blob is longer than the 65535 bytes one Firebird segment can hold, so it
    // must cross in several pieces and be joined again in order. The pattern i * 7 goes through
    // all 256 byte values, zero included.
    QByteArray icon(70000, '\0');
    for (int i = 0; i < icon.size(); ++i)
        icon[i] = char(i * 7);
    Save save(*profiles);
    Query q(save.transaction(),
        QStringLiteral("UPDATE DOMAINE SET ICO_DOMAINE = :I WHERE COD_DOMAINE = 'GAL'"));
    q.setParam(QStringLiteral("I"), icon);
    q.execute();
    Query r(save.transaction(),
        QStringLiteral("SELECT ICO_DOMAINE FROM DOMAINE WHERE COD_DOMAINE = 'GAL'"));
    r.open();
    EXPECT_EQ(r.field(0).toBytes(), icon);
}

TEST(ParseParameters, SkipsQuotedTextAndComments)
{
    // Only the markers outside quotes and comments count. :A, :b and :a give two names in
    // capitals, since :a repeats :A, but three question marks; slots gives for each mark the index
    // of its name, hence 0, 1, 0.
    const ParsedSql p = parseParameters(QStringLiteral(
        "SELECT ':NOT', \"x:NO\" FROM T -- :NOPE\nWHERE A = :A AND B = :b /* :NO */ OR A = :a"));
    EXPECT_EQ(p.names, QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(p.slots, (std::vector<int> { 0, 1, 0 }));
    EXPECT_EQ(p.sql.count(QLatin1Char('?')), 3);
    EXPECT_TRUE(p.sql.contains(QStringLiteral("':NOT'")));
}

TEST(SplitScript, HandlesTerminatorsCommentsAndQuotes)
{
    // Four statements remain: the table, the insert, the trigger and the select. SET and COMMIT
    // lines are not returned. While the terminator is ^ the semicolons in the trigger's body do
    // not split it, and neither do those inside quotes or comments.
    const QStringList s = splitScript(QStringLiteral(
        "SET SQL DIALECT 1;\n-- a comment; still a comment\nCREATE TABLE A (X VARCHAR(5));\n"
        "INSERT INTO A VALUES ('a;b''c');\nCOMMIT;\nSET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'y'; END^\nSET TERM ; ^\n/* x; "
        "*/SELECT 1 FROM A;"));
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[1], QStringLiteral("INSERT INTO A VALUES ('a;b''c')"));
    EXPECT_TRUE(s[2].endsWith(QStringLiteral("NEW.X = 'y'; END")));
    EXPECT_EQ(s[3].trimmed(), QStringLiteral("SELECT 1 FROM A"));
}

} // namespace

TEST_F(QueryTest, SetParamsSetsEachNamedParameterAndRefusesAnUnknownOne)
{
    Save save(*stock);
    insertArticle(save.transaction(), QStringLiteral("Beurre"), 4.0);
    insertArticle(save.transaction(), QStringLiteral("Crème"), 7.0);
    Query q(save.transaction(),
        QStringLiteral(
            "SELECT COUNT(*) FROM ARTICLE WHERE ART_LIBELLE = :L AND ART_STOCKQTE = :Q"));
    // Only the second article matches both values, so a count of 1 shows that each one reached its
    // own parameter.
    q.setParams({ { QStringLiteral("L"), QStringLiteral("Crème") }, { QStringLiteral("Q"), 7.0 } });
    q.open();
    EXPECT_EQ(q.field(0).toInt(), 1);
    q.close();
    EXPECT_THROW(q.setParams({ { QStringLiteral("L"), QStringLiteral("Beurre") },
                     { QStringLiteral("ABSENT"), 1 } }),
        Error);
}

// One prepared statement run again and again: each text reaches the engine whole, whether
// it is longer than every text before it, shorter, empty or NULL, beside a parameter of
// another type.
TEST_F(QueryTest, EachRunSendsItsOwnTextsWholeWhateverTheRunsBefore)
{
    Transaction t(*stock);
    // :T stands in two places and is set once. The casts give the parameters a type, which the
    // engine could not work out from a bare marker in a select list.
    Query q(t,
        QStringLiteral("SELECT CAST(:T AS VARCHAR(8000)), CHAR_LENGTH(CAST(:T AS VARCHAR(8000))), "
                       "CAST(:N AS INTEGER) + 1 FROM RDB$DATABASE"));
    const QString longText = QString(3000, QChar(0xE9)) + QStringLiteral("fin"); // 6 003 bytes
    // The lengths go up and down on purpose: 1, 40, 3003 and 2 characters, then empty, NULL and 33
    // euro signs, which take 99 bytes in UTF-8. Anything left from a longer run would show up in a
    // shorter one.
    const db::Value texts[] = { QStringLiteral("é"), QString(40, QLatin1Char('x')), longText,
        QStringLiteral("ab"), QString(), db::Value(), QString(33, QChar(0x20AC)) };
    int n = 0;
    for (const db::Value& text : texts) {
        SCOPED_TRACE(text.toString().left(10).toStdString());
        q.setParam(QStringLiteral("T"), text);
        q.setParam(QStringLiteral("N"), ++n);
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.field(0).isNull(), text.isNull());
        EXPECT_EQ(q.field(0).toString(), text.toString());
        // Characters and QString units agree because no text here needs surrogates. For NULL the
        // length is NULL as well, which reads as 0.
        EXPECT_EQ(q.field(1).toInt(), text.toString().size());
        EXPECT_EQ(q.field(2).toInt(), n + 1);
        q.close();
    }
}

// A PSQL block takes its values through parameters while its body keeps its variables.
TEST_F(QueryTest, ABlockTakesItsParametersInOrderAndKeepsItsVariables)
{
    Transaction t(*stock);
    Query q(t);
    // The values are bound to the question marks in the order of the names listed after the text.
    // The :N and :T in the body are the block's own variables and must reach the engine as they
    // are, so this text cannot go through the usual search for parameters.
    q.setBlock(QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, T VARCHAR(20) = ?) "
                              "RETURNS (R VARCHAR(200)) AS DECLARE I INTEGER = 0; BEGIN R = ''; "
                              "WHILE (I < :N) DO BEGIN R = R || :T; I = I + 1; END SUSPEND; END"),
        { QStringLiteral("n"), QStringLiteral("T") });
    EXPECT_EQ(q.paramNames(), QStringList({ QStringLiteral("N"), QStringLiteral("T") }));
    q.setParam(QStringLiteral("N"), 3);
    q.setParam(QStringLiteral("T"), QStringLiteral("l'é"));
    q.open();
    EXPECT_EQ(q.field(0).toString(), QStringLiteral("l'él'él'é"));
    // Runs again without a close in between. A single pass of the loop returns the new text once,
    // with nothing left of the three repeats before.
    q.setParam(QStringLiteral("N"), 1);
    q.setParam(QStringLiteral("T"), QStringLiteral("a longer text"));
    q.open();
    EXPECT_EQ(q.field(0).toString(), QStringLiteral("a longer text"));
}
