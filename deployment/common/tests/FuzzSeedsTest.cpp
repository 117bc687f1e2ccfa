// The seeds of the installation files' fuzzer, replayed through the readers: each is read
// to its end, and a file written back by the parameter file's writer reads the same again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "deployment/common/ParamInstall.h"
#include "deployment/common/fuzz/Readers.h"
#include "platform/core/Failure.h"
#include "platform/testing/Paths.h"

namespace
{

TEST(InstallationFilesFuzzSeeds, EverySeedIsReadAndAParameterFileReadsBackTheSame)
{
    const QDir corpus(testing_paths::inSource(QStringLiteral(TORVEL_FUZZ_CORPUS)));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString& seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile f(corpus.filePath(seed));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QTemporaryDir dir;
        deploy::readAsInstallationFiles(f.readAll(), dir.path());
        deploy::ParamInstall first;
        try {
            first.load(corpus.filePath(seed));
        } catch (const core::Failure&) {
            continue; // a seed the reader refuses
        }
        const QString written = dir.filePath(QStringLiteral("copie.ini"));
        ASSERT_NO_THROW(first.save(written));
        deploy::ParamInstall again;
        ASSERT_NO_THROW(again.load(written));
        EXPECT_EQ(again.host, first.host);
        EXPECT_EQ(again.establishments, first.establishments);
        EXPECT_EQ(again.drives.size(), first.drives.size());
        EXPECT_EQ(again.groups.size(), first.groups.size());
    }
}

// The fuzzer feeds the readers inputs of several hundred kilobytes: each is read to its
// end (bench/readers_bench measures how long).
TEST(InstallationFilesFuzzSeeds, LargeInputsAreReadToTheirEnd)
{
    const auto repeated = [](const QByteArray& line, int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += line + QByteArray::number(i) + '\n';
        return out;
    };
    const QByteArray inputs[] = {
        "[Variables]\nNom: A; Valeur: a\n[Appli]\nNom: " + QByteArray(256 * 1024, '{') + "{A}\n",
        "[Variables]\n" + repeated("Nom: {V}{V}{V}{V}; Valeur: {V}{V}{V}{V}", 10000),
        "[General]\nHostPlateforme=LINUX\n[Unites]\n" + repeated("Lettre: U", 20000) + "[Groupes]\n"
            + repeated("Groupe: G; Unite: U", 20000) + "[Etablissements]\n"
            + repeated("Code: ", 20000),
        QByteArray(300 * 1024, '['),
    };
    for (const QByteArray& input : inputs) {
        QTemporaryDir dir;
        EXPECT_GE(deploy::readAsInstallationFiles(input, dir.path()), 0);
    }
}

} // namespace
