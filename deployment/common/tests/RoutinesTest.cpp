// The routines the installation tools share.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "deployment/common/Routines.h"

namespace
{

TEST(SizeText, SizesAreWrittenInTheLargestUnitBelowNineHundred)
{
    struct Case {
        qint64 bytes;
        const char* text;
    };
    const qint64 k = 1024;
    const Case cases[] = {
        { 0, "0.0 Ko" },
        { 5120, "5.0 Ko" },
        { 5632, "5.5 Ko" },
        { 9 * k, "9.0 Ko" },
        { 10 * k, "10 Ko" },
        { 900 * k - 1, "900 Ko" },
        { 900 * k, "0.9 Mo" },
        { 13952 * k, "13.6 Mo" },
        { 40 * k * k, "40.0 Mo" },
        { 200 * k * k, "200.0 Mo" },
        { 900 * k * k, "0.88 Go" },
        { 1000 * k * k, "0.98 Go" },
        { 900 * k * k * k, "0.879 To" },
        { 900 * k * k * k * k, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(deploy::sizeAsText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

// The temporary folders of a killed run go at the next run; those of a living run, this one
// included, stay.
TEST(RunFolders, TheFoldersOfKilledRunsAreRemovedAndTheLivingOnesKept)
{
    QTemporaryDir temp;
    const QByteArray formerTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    // A run that is gone (as a killed one), and one that lives.
    QProcess ended;
    ended.start("true", {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess living;
    living.start("sleep", { "60" });
    ASSERT_TRUE(living.waitForStarted());
    const qint64 alive = living.processId();

    struct Case {
        QString folder;
        QByteArray mark; // the setupdesk folder's process id
        bool kept;
    };
    const qint64 own = QCoreApplication::applicationPid();
    const Case cases[] = {
        { QStringLiteral("ZIP-%1-aB3dE5").arg(gone), {}, false },
        { QStringLiteral("ZIP-%1-fG7hI9").arg(alive), {}, true },
        { QStringLiteral("ZIP-%1-jK1lM2").arg(own), {}, true },
        // another program's folder of the same look is no run's
        { QStringLiteral("ZIP-rapport-nO4pQ6"), {}, true },
    };
    for (const Case& c : cases)
        QDir(temp.path()).mkpath(c.folder + "/GAL");
    const QString work = QDir(temp.path()).filePath("setupdesk");
    for (const QByteArray& mark :
        { QByteArray::number(gone), QByteArray::number(alive), QByteArray() }) {
        SCOPED_TRACE(mark.toStdString());
        QDir(work).mkpath(".");
        testing_files::writeFile(work + "/ListGDB.dat", "x\n");
        if (!mark.isEmpty())
            testing_files::writeFile(work + "/.processus", mark);
        deploy::removeKilledRunsFolders();
        // A folder without its run's mark was left by a run that could not mark it.
        EXPECT_EQ(QDir(work).exists(), mark == QByteArray::number(alive));
        QDir(work).removeRecursively();
    }
    for (const Case& c : cases)
        EXPECT_EQ(QDir(temp.filePath(c.folder)).exists(), c.kept) << c.folder.toStdString();
    living.kill();
    living.waitForFinished();
    qputenv("TMPDIR", formerTemp);
}

// A run marks the commands' folder it makes.
TEST(RunFolders, AMarkedFolderNamesItsRun)
{
    QTemporaryDir temp;
    deploy::markRunFolder(temp.path());
    EXPECT_EQ(testing_files::readFile(temp.filePath(".processus")),
        QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_TRUE(deploy::runFolderTemplate("ZIP").endsWith(
        QStringLiteral("/ZIP-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
}

} // namespace
