// main() of every test program: offscreen Qt on a 1280×800 screen (beside it a 1024×768 one and a
// 2048×1536 one at a scale of 2, as QT_SCALE_FACTOR=2 makes it, on which the forms kit's screen
// check opens each window again), the C library's numbers in the C conventions as every
// program keeps them, a settings file and a clock per test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/core/Clock.h"
#include "platform/core/NumberFormat.h"
#include "platform/testing/Paths.h"

namespace
{

class PerTestEnvironment : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        dir_ = std::make_unique<QTemporaryDir>();
        const QDir dir(dir_->path());
        qputenv("TORVEL_REGISTRY", dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        qputenv("TORVEL_MACHINE_REGISTRY",
            dir.filePath(QStringLiteral("machine/registry.ini")).toLocal8Bit());
        qputenv("TORVEL_ADMIN_SECRETS",
            dir.filePath(QStringLiteral("machine/admin-secrets.ini")).toLocal8Bit());
        core::Clock::reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        core::Clock::reset();
        dir_.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace

int main(int argc, char** argv)
{
    // Windows open on a screen of a known size, so that a test can check they fit in it and in
    // the small screen beside it.
    const QString screens
        = testing_paths::inSource(QStringLiteral("platform/testing/offscreen-screen.json"));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    core::keepCNumbers();
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestEnvironment);
    return RUN_ALL_TESTS();
}
