// Text parameters at the length limit of a message's text item: what fits is stored
// whole, what does not is refused before it reaches the engine; a blob takes any length.
#include <gtest/gtest.h>

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/Script.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/testing/Printers.h"

using namespace db;

namespace
{

class TextLimitTest : public ::testing::Test
{
protected:
    // Runs before each test, on a new fixture, so NOTE is created and filled afresh. NOTE_TEXTE
    // has exactly the greatest length that the first test expects to fit.
    void SetUp() override
    {
        stock = attached(dbs.copy(QStringLiteral("platform")));
        runScript(*stock,
            QStringLiteral("CREATE TABLE NOTE (NOTE_ID INTEGER NOT NULL, NOTE_TEXTE VARCHAR(32765) "
                           "CHARACTER SET NONE, "
                           "NOTE_LONG BLOB SUB_TYPE 1);"));
    }

    testing_db::TestDatabases dbs;
    // Declared after `dbs` so that it is destroyed first: the connection is gone before the object
    // that manages the test databases.
    std::unique_ptr<Database> stock;
};

TEST_F(TextLimitTest, TextUpToTheLimitIsStoredWholeAndLongerTextIsRefusedByName)
{
    // 32765 and 32766 lie on either side of the column's length. The others surround the range of
    // a 16-bit length: 65535 is its greatest value, 65536 would wrap to 0 and 65544 to 8.
    const struct Case {
        qsizetype bytes;
        bool fits;
    } cases[] = {
        { 32765, true },
        { 32766, false },
        { 65535, false },
        { 65536, false },
        { 65544, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The last eight bytes differ from the rest: a length kept modulo 65 536 would
        // store only them.
        const QString text = QString(c.bytes - 8, QLatin1Char('a')) + QStringLiteral("12345678");
        // A new save for each length, so a refused text cannot affect the next case. The text is
        // plain ASCII, so its count of characters is also its count of bytes.
        Save save(*stock);
        // The last argument is the name that the error message must repeat, together with that of
        // the parameter.
        Query q(save.transaction(),
            QStringLiteral("INSERT INTO NOTE (NOTE_ID, NOTE_TEXTE) VALUES (:ID, :TEXTE)"),
            QStringLiteral("ibqNote"));
        q.setParam(QStringLiteral("ID"), c.bytes);
        q.setParam(QStringLiteral("TEXTE"), text);
        if (c.fits) {
            q.execute();
            save.commit();
            EXPECT_EQ(
                scalar(*stock, QStringLiteral("SELECT NOTE_TEXTE FROM NOTE WHERE NOTE_ID = :ID"),
                    { { QStringLiteral("ID"), c.bytes } })
                    .toString(),
                text);
            continue;
        }
        // The parameters are set outside this block: an error is expected from execute or commit,
        // and one thrown by setParam would fail the test.
        try {
            q.execute();
            save.commit();
            FAIL() << "a text of " << c.bytes << " bytes was taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.gdsCode(), Error::BadValue);
            EXPECT_TRUE(e.text().contains(QStringLiteral("ibqNote"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QStringLiteral("paramètre TEXTE")))
                << e.text().toStdString();
        }
    }
    // Only the 32765 case may have left a row, so a count of 1 shows that no refused text was
    // stored, even cut short.
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT COUNT(*) FROM NOTE")).toInt(), 1);
}

TEST_F(TextLimitTest, ABlobParameterTakesTextOfAnyLength)
{
    // 65544 characters, the longest length refused for the VARCHAR column above.
    const QString text = QString(65536, QLatin1Char('b')) + QStringLiteral("12345678");
    {
        // The inner scope ends the save before the text is read back.
        Save save(*stock);
        Query q(save.transaction(),
            QStringLiteral("INSERT INTO NOTE (NOTE_ID, NOTE_LONG) VALUES (1, :LONG)"));
        q.setParam(QStringLiteral("LONG"), text);
        q.execute();
        save.commit();
    }
    EXPECT_EQ(scalar(*stock, QStringLiteral("SELECT NOTE_LONG FROM NOTE")).toString(), text);
}

} // namespace
