// Replays the fuzzer's seed corpus through the interpreter as the fuzzer runs it.
#include "appgate/fuzz/Harness.h"

#include <gtest/gtest.h>

#include "platform/testing/Paths.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace appgate::test
{
namespace
{

TEST(appgate_Corpus, EveryInputRunsToAnEnd)
{
    const QDir corpus(testing_paths::inSource(QStringLiteral(APPGATE_CORPUS)));
    const QStringList inputs = corpus.entryList(QDir::Files, QDir::Name);
    // A corpus folder that is missing gives an empty list, and the loop would then pass without
    // running anything.
    ASSERT_FALSE(inputs.isEmpty());
    QTemporaryDir box;
    for (const QString& name : inputs) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const fuzz::Outcome outcome
            = fuzz::runSandboxed(file.readAll(), box.filePath(QStringLiteral("box")));
        // last() needs a non-empty list, hence the ASSERT. FormDestroy as the last line shows that
        // the run reached its close, whether the script succeeded or failed.
        ASSERT_FALSE(outcome.log.isEmpty()) << name.toStdString();
        EXPECT_EQ(outcome.log.last(), "FormDestroy") << name.toStdString();
        // Nothing escapes the sandbox.
        EXPECT_FALSE(QFile::exists(box.filePath(QStringLiteral("escape")))) << name.toStdString();
    }
}

TEST(appgate_Corpus, TheSandboxKeepsEffectsInside)
{
    // The sandbox is a folder inside this one, so a path that climbs one level with ../ lands
    // here, where the test can see it.
    QTemporaryDir box;
    const fuzz::Outcome outcome
        = fuzz::runSandboxed("VAR A\nVAR B\nVAR C\nVAR D\n"
                             "A = CREATEDIR(\"inside\")\n"
                             "B = SETINISTRING(\"../outside.ini\", \"S\", \"K\", \"V\")\n"
                             "C = EXECUTE(\"/bin/true\", \"TRUE\")\n"
                             "D = NETADDCONNECTION(\"/mnt\", \"//srv/x\", \"FALSE\")\n",
            box.filePath(QStringLiteral("box")));
    // The status is 0 although three of the calls are refused: a method that fails this way
    // returns "!ERROR!" and the script goes on to the next line.
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(QDir(box.filePath(QStringLiteral("box/inside"))).exists());
    EXPECT_FALSE(QFile::exists(box.filePath(QStringLiteral("outside.ini"))));
    EXPECT_TRUE(outcome.log.contains(QStringLiteral(
        "Exécution méthode SetINIString(\"../outside.ini\",\"S\",\"K\",\"V\") = \"!ERROR!\"")));
    EXPECT_TRUE(outcome.log.contains(
        QStringLiteral("Exécution méthode Execute(\"/bin/true\", \"TRUE\") = \"!ERROR!\"")));
    EXPECT_TRUE(outcome.log.contains(QStringLiteral(
        "Exécution méthode NetAddConnection(\"/mnt\", \"//srv/x\", \"FALSE\") = \"!ERROR!\"")));
}

} // namespace
} // namespace appgate::test
