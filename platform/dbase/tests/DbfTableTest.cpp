/*
 * Round-trip tests of the dBASE reader against files that writeDbf makes in a temporary directory.
 * The fixture turns rows into a file, a file into bytes and a refusal into its French text, so a
 * test can read the table directly or alter chosen header bytes and look at the outcome. Offsets
 * into a record are computed from the header length stored at byte 8. The last test instead runs
 * readAll over a corpus directory in the source tree.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/dbase/DbfTable.h"
#include "platform/dbase/DbfWriter.h"
#include "platform/dbase/fuzz/ReadAll.h"
#include "platform/testing/DesktopNumbers.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/Paths.h"

namespace
{

using dbase::DbfColumn;
using dbase::DbfError;
using dbase::DbfRow;
using dbase::DbfTable;

// A record of these columns takes 1 + 8 + 4 + 15 + 15 = 43 bytes, the first being the deletion
// mark. Tests that compute offsets into the raw bytes depend on this order and these widths.
const std::vector<DbfColumn> kColumns {
    { QStringLiteral("ETAB"), 'C', 8, 0 },
    { QStringLiteral("ANEX"), 'N', 4, 0 },
    { QStringLiteral("INTERNATB"), 'N', 15, 2 },
    { QStringLiteral("AR"), 'N', 15, 2 },
};

quint16 le16(const QByteArray& b, int at)
{
    // char may be signed: without quint8 a low byte such as 0xA1 would be sign-extended and swamp
    // the high byte. Bytes A1 00 give 0x00A1 = 161.
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

class DbfTest : public ::testing::Test
{
protected:
    QString write(const std::vector<DbfRow>& rows, const std::vector<DbfColumn>& columns = kColumns)
    {
        const QString path = dir.filePath(QStringLiteral("FTTORVEL.DBF"));
        EXPECT_TRUE(dbase::writeDbf(path, columns, rows));
        return path;
    }
    QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // Gives the refusal's text, or "(read)" when no DbfError is thrown, so acceptance and refusal
    // are compared in the same way.
    QString message(const QByteArray& bytes)
    {
        try {
            DbfTable::fromBytes(bytes, QStringLiteral("FTTORVEL.DBF"));
        } catch (const DbfError& e) {
            return e.text();
        }
        return QStringLiteral("(read)");
    }
    QTemporaryDir dir;
};

TEST_F(DbfTest, ReadsColumnsByNameSkippingDeletedRecords)
{
    const QString path = write({
        { { QStringLiteral("0123456A"), 2026, 1234.5, QVariant() }, true },
        { { QStringLiteral("Élève œuf"), 2026, -17.25, QVariant() }, false },
        { { QStringLiteral("X"), 2025, 3, 4 }, false },
    });
    const DbfTable table = DbfTable::read(path);
    // Three records are written and the first is marked deleted, so index 0 is the second one.
    ASSERT_EQ(table.recordCount(), 2);
    EXPECT_TRUE(table.hasField(QStringLiteral("internatb")));
    EXPECT_FALSE(table.hasField(QStringLiteral("CM_B")));
    // The nine characters are cut to the column's width of 8; the accented letters and œ take one
    // byte each in the Windows code page.
    EXPECT_EQ(table.text(0, QStringLiteral("ETAB")), QStringLiteral("Élève œu"));
    EXPECT_EQ(table.number(0, QStringLiteral("ANEX")), 2026.0);
    EXPECT_EQ(table.number(0, QStringLiteral("Internatb")), -17.25);
    EXPECT_EQ(table.number(0, QStringLiteral("AR")), 0.0); // empty
    EXPECT_EQ(table.number(1, QStringLiteral("AR")), 4.0);
    EXPECT_EQ(table.text(1, QStringLiteral("ANEX")), QStringLiteral("2025"));
}

// The numeric fields hold a point whatever the locale of the C library (a French desktop's);
// a number wider than its field is not written.
TEST_F(DbfTest, NumbersAreWrittenWithAPointWhateverTheLocale)
{
    const testing_locale::FrenchCNumbers french;
    ASSERT_TRUE(french.set()) << "no fr_FR.UTF-8 locale: tools/setup installs locales-all";
    const QByteArray bytes
        = bytesOf(write({ { { QStringLiteral("A"), 2026, -17.25, 1234567.5 }, false } }));
    // With a header of 32 + 4 * 32 + 1 = 161 bytes this gives 161 + 1 + 8 = 170.
    const int at = le16(bytes, 8) + 1 + 8; // the record's first number, after its text
    EXPECT_EQ(bytes.mid(at, 4 + 15 + 15), QByteArray("2026         -17.25     1234567.50"));
    const DbfTable table = DbfTable::fromBytes(bytes, QStringLiteral("FTTORVEL.DBF"));
    EXPECT_EQ(table.number(0, QStringLiteral("INTERNATB")), -17.25);
    // 20260 needs five characters and ANEX has four, so writeNumber refuses it and writeDbf
    // returns false.
    EXPECT_FALSE(dbase::writeDbf(dir.filePath(QStringLiteral("WIDE.DBF")), kColumns,
        { { { QStringLiteral("A"), 20260 }, false } }));
}

TEST_F(DbfTest, ColumnsAndValuesThatCannotBeReadAreNamed)
{
    // ANEX is declared as text here so that the file can hold values the numeric writer would not
    // produce.
    const std::vector<DbfColumn> columns { { QStringLiteral("ETAB"), 'C', 8, 0 },
        { QStringLiteral("ANEX"), 'C', 6, 0 } };
    // A comma, an exponent and an infinity: the last two are forms that general number parsers
    // accept, yet the reader must refuse them.
    const QString path = write({ { { QStringLiteral("A"), QStringLiteral("12,5") }, false },
                                   { { QStringLiteral("A"), QStringLiteral("1e5") }, false },
                                   { { QStringLiteral("A"), QStringLiteral("inf") }, false } },
        columns);
    const DbfTable table = DbfTable::read(path);
    for (int r = 0; r < 3; ++r) {
        try {
            table.number(r, QStringLiteral("ANEX"));
            ADD_FAILURE() << "read a number in record " << r;
        } catch (const DbfError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("La valeur « ")));
            EXPECT_TRUE(e.text().endsWith(
                QStringLiteral(" du champ ANEX du fichier FTTORVEL.DBF n'est pas un nombre.")));
        }
    }
    try {
        table.number(0, QStringLiteral("CM_B"));
        ADD_FAILURE();
    } catch (const DbfError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Le champ CM_B est absent du fichier FTTORVEL.DBF."));
    }
    // A handler's boundary, which catches core::Failure, shows the same text.
    EXPECT_EQ(testing_failures::failureText([&] { table.text(0, QStringLiteral("CM_B")); }),
        QStringLiteral("Le champ CM_B est absent du fichier FTTORVEL.DBF."));
}

TEST_F(DbfTest, DamagedFilesAreRefusedWithTheirReason)
{
    const QByteArray good = bytesOf(write({ { { QStringLiteral("A"), 2026, 1, 2 }, false } }));
    // Works on a copy, so each case damages one field of an otherwise good file; the value is
    // stored low byte first, as le16 reads it.
    auto withShort = [&](int at, quint16 v) {
        QByteArray b = good;
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
        return b;
    };
    const QString tronque
        = QStringLiteral("Le fichier FTTORVEL.DBF ne peut pas être lu : il est tronqué.");
    const QString entete
        = QStringLiteral("Le fichier FTTORVEL.DBF ne peut pas être lu : son en-tête est invalide.");
    // Offset 8 holds the header length and offset 10 the record length. For the four columns they
    // are 161 and 43, so the altered cases claim 162, 32 and 46 while the column descriptions
    // still add up to the old figures.
    const struct {
        const char* what;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        { "empty", QByteArray(),
            QStringLiteral("Le fichier FTTORVEL.DBF ne peut pas être lu : il est vide.") },
        { "shorter than a header", good.left(20), tronque },
        { "records cut", good.left(good.size() - 10), tronque },
        { "header cut", good.left(100), tronque },
        { "header length off by one", withShort(8, quint16(le16(good, 8) + 1)), entete },
        { "header length too small", withShort(8, 32), entete },
        { "record length wrong", withShort(10, quint16(le16(good, 10) + 3)), entete },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(message(c.bytes), c.expected);
    }
    EXPECT_EQ(message(good), QStringLiteral("(read)"));
}

TEST_F(DbfTest, TextFollowsTheLanguageDriverOfTheFile)
{
    // Only ETAB is declared: writeDbf stops at the last column, so the three further values are
    // ignored.
    QByteArray bytes = bytesOf(write({ { { QStringLiteral("x"), 2026, 1, 2 }, false } },
        { { QStringLiteral("ETAB"), 'C', 8, 0 } }));
    const int at = le16(bytes, 8) + 1; // the first character of the first record
    bytes[at] = char(0x82);
    const struct {
        quint8 driver;
        QString text;
    } cases[] = {
        { 0x57, QStringLiteral("‚") }, // Windows ANSI: a low quotation mark
        { 0x03, QStringLiteral("‚") }, { 0x00, QStringLiteral("‚") }, // none: the Windows code page
        { 0x02, QStringLiteral("é") }, // DOS 850
        { 0x01, QStringLiteral("é") }, // DOS 437
    };
    for (const auto& c : cases) {
        // Byte 29 of the header is the language driver. The same character 0x82 is read again
        // under each driver, with nothing else changed.
        bytes[29] = char(c.driver);
        EXPECT_EQ(
            DbfTable::fromBytes(bytes, QStringLiteral("T.DBF")).text(0, QStringLiteral("ETAB")),
            c.text)
            << int(c.driver);
    }
}

TEST_F(DbfTest, AMissingFileSaysWhy)
{
    try {
        DbfTable::read(dir.filePath(QStringLiteral("CBTORVEL.DBF")));
        ADD_FAILURE();
    } catch (const DbfError& e) {
        EXPECT_TRUE(
            e.text().startsWith(QStringLiteral("Le fichier CBTORVEL.DBF ne peut pas être lu : ")));
    }
}

// The fuzzer's seeds, replayed as it runs them: each is read to an end.
TEST(DbfCorpus, EveryInputIsReadOrRefused)
{
    const QDir corpus(testing_paths::inSource(QStringLiteral(DBASE_CORPUS)));
    const QStringList inputs = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(inputs.isEmpty());
    for (const QString& name : inputs) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const int values = dbase::fuzz::readAll(file.readAll());
        // The file name carries the expectation: "good..." must yield at least one value, and any
        // other name must be refused as a whole, which readAll reports as -1.
        if (name.startsWith(QStringLiteral("good")))
            EXPECT_GT(values, 0) << name.toStdString();
        else
            EXPECT_EQ(values, -1) << name.toStdString();
    }
}

} // namespace
