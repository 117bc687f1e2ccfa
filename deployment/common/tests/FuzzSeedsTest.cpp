// The seeds of the installation files' fuzzer, replayed through the readers: each is read
// to its end, and a file written back by the parameter file's writer reads the same again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/fuzz/Readers.h"

namespace
{

TEST(InstallationFilesFuzzSeeds, EverySeedIsReadAndAParameterFileReadsBackTheSame)
{
    const QDir corpus(QStringLiteral(TORVEL_FUZZ_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(corpus.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        deploy::readAsInstallationFiles(f.readAll(), dir.path());
        deploy::ParamInstall first;
        if (!first.load(corpus.filePath(seed)))
            continue;
        const QString written = dir.filePath(QStringLiteral("copie.ini"));
        ASSERT_TRUE(first.save(written));
        deploy::ParamInstall again;
        ASSERT_TRUE(again.load(written)) << again.error.toStdString();
        EXPECT_EQ(again.host, first.host);
        EXPECT_EQ(again.establishments, first.establishments);
        EXPECT_EQ(again.drives.size(), first.drives.size());
        EXPECT_EQ(again.groups.size(), first.groups.size());
    }
}

} // namespace
