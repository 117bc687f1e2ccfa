// Zip archives: written with the best compression and checked by unzip, read back,
// extracted only when every name stays inside the destination.
#include <gtest/gtest.h>

#include "platform/testing/FailureText.h"
#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/archive/Zip.h"

#include <zip.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace
{

using archive::ZipReader;
using archive::ZipWriter;
using testing_failures::failureText;
using testing_files::readFile;
using testing_files::writeFile;

// Bytes that do not compress.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run.
    QRandomGenerator generator(7);
    for (char& b : bytes)
        b = char(generator.bounded(256));
    return bytes;
}

// `unzip -t`'s exit code and output.
std::pair<int, QString> unzipTest(const QString& archive)
{
    QProcess p;
    // With -t, unzip decompresses the entries and checks their CRC without writing files.
    p.start(QStringLiteral("unzip"), { QStringLiteral("-t"), archive });
    p.waitForFinished(-1);
    return { p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()) };
}

TEST(Zip, AnArchiveWrittenHereIsSoundForUnzipAndReadsBackTheSame)
{
    QTemporaryDir dir;
    // 19 bytes repeated 20000 times make 380000, so the size check below asks for an archive under
    // 7600 bytes.
    const QByteArray big = QByteArray("Mouvement de stock ").repeated(20000);
    const QString source = writeFile(dir.filePath(QStringLiteral("GAL.GBK")), big);
    const QString zipPath = dir.filePath(QStringLiteral("svg.zip"));
    ZipWriter w;
    w.open(zipPath, ZipWriter::Mode::Create);
    w.addFile(QStringLiteral("BDD/GAL.GBK"), source);
    w.addData(QStringLiteral("iNFO.TXT"), "Date=16/12/2026\r\nÉtab=é\r\n");
    EXPECT_FALSE(QFileInfo::exists(zipPath)); // nothing before the commit
    w.commit();

    const auto [code, output] = unzipTest(zipPath);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("BDD/GAL.GBK")));
    EXPECT_LT(QFileInfo(zipPath).size(), big.size() / 50); // compressed

    ZipReader r;
    r.open(zipPath);
    EXPECT_EQ(r.entries(), (QStringList { "BDD/GAL.GBK", "iNFO.TXT" }));
    EXPECT_EQ(r.read(QStringLiteral("iNFO.TXT")), QByteArray("Date=16/12/2026\r\nÉtab=é\r\n"));
    EXPECT_EQ(failureText([&] { r.read(QStringLiteral("absent")); }),
        QStringLiteral("absent : entrée introuvable"));
    // Neither "out" nor "out/BDD" exists yet; extractAll has to create both.
    r.extractAll(dir.filePath(QStringLiteral("out")));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("out/BDD/GAL.GBK"))), big);

    // Updated, an archive keeps its entries and takes the new one.
    w.open(zipPath, ZipWriter::Mode::Update);
    w.addData(QStringLiteral("Param.txt"), "x");
    w.remove(QStringLiteral("iNFO.TXT"));
    w.commit();
    // Reopening is needed to see the update, since the reader still holds the archive it opened
    // before.
    r.open(zipPath);
    // The removed entry leaves the list, and the added one comes after those that were kept.
    EXPECT_EQ(r.entries(), (QStringList { "BDD/GAL.GBK", "Param.txt" }));
}

TEST(Zip, AStoppedOrDiscardedArchiveLeavesNoFileAndAnUnreadableOneSaysSo)
{
    QTemporaryDir dir;
    const QString source
        = writeFile(dir.filePath(QStringLiteral("a.gbk")), QByteArray(1 << 20, 'a'));
    const QString zipPath = dir.filePath(QStringLiteral("svg.zip"));
    ZipWriter w;
    w.open(zipPath, ZipWriter::Mode::Create);
    w.addFile(QStringLiteral("a.gbk"), source);
    // The first progress report already answers false, which cancels the write. The path in the
    // message is the one kept by open.
    EXPECT_EQ(failureText([&] { w.commit([](double) { return false; }); }),
        zipPath + QStringLiteral(" : opération annulée"));
    EXPECT_FALSE(QFileInfo::exists(zipPath));

    w.open(zipPath, ZipWriter::Mode::Create);
    w.addFile(QStringLiteral("a.gbk"), source);
    w.discard();
    EXPECT_FALSE(QFileInfo::exists(zipPath));
    // The source is missing as well, but the check for an open archive comes first and decides the
    // message.
    EXPECT_EQ(failureText(
                  [&] { w.addFile(QStringLiteral("b"), dir.filePath(QStringLiteral("absent"))); }),
        QStringLiteral("archive non ouverte"));

    ZipReader r;
    // The text starts with the "PK" of zip signatures but has no archive structure behind it.
    const QString error = failureText(
        [&] { r.open(writeFile(dir.filePath(QStringLiteral("faux.zip")), "PK pas un zip")); });
    EXPECT_TRUE(error.contains(QStringLiteral("archive illisible"))) << error.toStdString();
}

// A full disk, a folder that cannot be written and an archive that cannot be read: each
// failure says why in French, never in libzip's English.
TEST(Zip, FailuresSayWhyInFrench)
{
    const QString full = QStringLiteral("le disque est plein");
    const QString refused
        = QStringLiteral("le dossier ou le fichier n'est pas accessible (droits insuffisants)");
    const QString unreadable = QStringLiteral("l'archive est illisible ou endommagée");
    struct Case {
        int zipCode;
        int systemCode;
        QString reason;
    };
    // In the first four rows the system code decides, whatever the libzip code says. In the others
    // it is 0, so the libzip code gives the reason.
    const Case cases[] = {
        { ZIP_ER_WRITE, ENOSPC, full },
        { ZIP_ER_CLOSE, EDQUOT, full },
        { ZIP_ER_TMPOPEN, EACCES, refused },
        { ZIP_ER_OPEN, EROFS, refused },
        { ZIP_ER_NOZIP, 0, unreadable },
        { ZIP_ER_INCONS, 0, unreadable },
        { ZIP_ER_CRC, 0, unreadable },
        { ZIP_ER_NOENT, 0, QStringLiteral("le fichier est introuvable") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(archive::errorReason(c.zipCode, c.systemCode), c.reason) << c.zipCode;

    QTemporaryDir dir;
    ZipReader r;
    QString error = failureText(
        [&] { r.open(writeFile(dir.filePath(QStringLiteral("faux.zip")), "PK pas un zip")); });
    // ZipReader::open puts the reason in parentheses, hence the closing one expected here.
    EXPECT_TRUE(error.endsWith(unreadable + QLatin1Char(')'))) << error.toStdString();

    // A folder nobody may write into (root may write anywhere but in /sys).
    const QString locked = dir.filePath(QStringLiteral("verrouillé"));
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores permission bits, so the locked folder would not stop it.
    const QString folder = geteuid() == 0 ? QStringLiteral("/sys") : locked;
    // One MiB that deflate cannot shrink, so the archive made from it also exceeds the 64 KiB
    // limit set further down.
    const QString source = writeFile(dir.filePath(QStringLiteral("a.gbk")), randomBytes(1 << 20));
    ZipWriter w;
    // The refusal may come from open or from commit, which word their messages differently, so the
    // check looks for the reason anywhere in the text.
    error = failureText([&] {
        w.open(folder + QStringLiteral("/svg.zip"), ZipWriter::Mode::Create);
        w.addFile(QStringLiteral("a.gbk"), source);
        w.commit();
    });
    EXPECT_TRUE(error.contains(refused)) << error.toStdString();
    QFile::setPermissions(
        locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A disk that fills up while an archive is written or extracted: the files of this
    // process may not grow beyond 64 KiB for a moment.
    const QString sound = dir.filePath(QStringLiteral("bon.zip"));
    // Written before the limit is lowered, because the extraction test needs a complete archive to
    // read.
    w.open(sound, ZipWriter::Mode::Create);
    w.addFile("a.gbk", source);
    w.commit();
    r.open(sound);
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with EFBIG instead, which errorReason reports as a full disk.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit goes down; with the hard limit unchanged, the process may raise it again
    // afterwards.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString zipPath = dir.filePath(QStringLiteral("plein.zip"));
    error = failureText([&] {
        w.open(zipPath, ZipWriter::Mode::Create);
        w.addFile(QStringLiteral("a.gbk"), source);
        w.commit();
    });
    // Both failures are collected first and checked once the limit and the signal handler are
    // restored, so that test output is not written under the limit.
    const QString extractError
        = failureText([&] { r.extract("a.gbk", dir.filePath(QStringLiteral("a.out"))); });
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    // commit appends the reason bare, while extract puts it in parentheses, so the two endings
    // differ.
    EXPECT_TRUE(error.endsWith(full)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(zipPath));
    EXPECT_TRUE(extractError.endsWith(full + QLatin1Char(')'))) << extractError.toStdString();
    // The first 64 KiB went to QSaveFile's temporary file, so the destination itself was not
    // created.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.out"))));
}

// An entry compressed with a method this reader does not know (here PPMd, 98) is refused as
// such, not as missing; a missing entry is still told missing.
TEST(Zip, AnEntryCompressedWithAnUnsupportedMethodSaysSo)
{
    QTemporaryDir dir;
    const QString zipPath = dir.filePath(QStringLiteral("svg.zip"));
    ZipWriter w;
    w.open(zipPath, ZipWriter::Mode::Create);
    w.addData(QStringLiteral("BDD/GAL.GBK"), QByteArray("image ").repeated(1000));
    w.commit();
    // The method, in the entry's local header and in the central directory.
    QByteArray bytes = readFile(zipPath);
    // The length is given because these signatures contain control bytes and are searched as raw
    // bytes.
    const qsizetype local = bytes.indexOf(QByteArray("PK\x03\x04", 4));
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_EQ(local, 0);
    ASSERT_GT(central, 0);
    // The method is a two-byte little-endian field, at offset 8 in the local header and 10 in the
    // central one, which has an extra two-byte version field before it. Both are changed alike,
    // since an open with ZIP_CHECKCONS compares the two headers.
    bytes[local + 8] = char(98);
    bytes[local + 9] = 0;
    bytes[central + 10] = char(98);
    bytes[central + 11] = 0;
    writeFile(zipPath, bytes);

    const QString unsupported
        = QStringLiteral("BDD/GAL.GBK : la méthode de compression n'est pas prise en charge");
    ZipReader r;
    r.open(zipPath);
    // Listing needs only the central directory, so the entry shows up although its data cannot be
    // decompressed.
    EXPECT_EQ(r.entries(), QStringList { QStringLiteral("BDD/GAL.GBK") });
    EXPECT_EQ(failureText([&] { r.read(QStringLiteral("BDD/GAL.GBK")); }), unsupported);
    EXPECT_EQ(failureText([&] {
        r.extract(QStringLiteral("BDD/GAL.GBK"), dir.filePath(QStringLiteral("GAL.GBK")));
    }),
        unsupported);
    // The entry fails to open before a block is written, and the uncommitted QSaveFile leaves
    // nothing behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("GAL.GBK"))));
    EXPECT_EQ(failureText([&] { r.read(QStringLiteral("BDD/AUTRE.GBK")); }),
        QStringLiteral("BDD/AUTRE.GBK : entrée introuvable"));
}

TEST(Zip, ExtractionRefusesNamesThatLeaveTheDestination)
{
    struct Case {
        const char* name;
        bool safe;
    };
    // The refused names cover "..", also behind a folder or a backslash, then an absolute path, a
    // drive, an empty part, "." and the empty name.
    const Case cases[] = {
        { "BDD/GAL.GBK", true },
        { "iNFO.TXT", true },
        { "dossier/", true },
        { "../evade.txt", false },
        { "BDD/../../evade.txt", false },
        { "/etc/evade.txt", false },
        { "..\\evade.txt", false },
        { "C:/evade.txt", false },
        { "a//b", false },
        { "./a", false },
        { "", false },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Adds the name to a failure message, which would otherwise show only the two booleans.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(archive::safeEntryName(QString::fromUtf8(c.name)), c.safe);
    }
    // A crafted archive: one sound entry and one that climbs out. Nothing is extracted.
    const QString zipPath = dir.filePath(QStringLiteral("piege.zip"));
    ZipWriter w;
    w.open(zipPath, ZipWriter::Mode::Create);
    w.addData(QStringLiteral("sain.txt"), "ok");
    // The writer does not check names, which lets the test build such an archive.
    w.addData(QStringLiteral("../evade.txt"), "non");
    w.commit();
    ZipReader r;
    r.open(zipPath);
    // Two levels deep, so that "../evade.txt" would land in "sous", still within the temporary
    // folder, where the next check looks.
    const QString out = dir.filePath(QStringLiteral("sous/dest"));
    EXPECT_EQ(failureText([&] { r.extractAll(out); }),
        zipPath
            + QStringLiteral(" : l'entrée « ../evade.txt » sortirait du dossier de destination"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("sous/evade.txt"))));
    // "sain.txt" is the first entry, so its absence shows that the names were checked before
    // anything was extracted.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/sain.txt")));
}

} // namespace
