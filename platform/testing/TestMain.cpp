// main() of every test program: offscreen Qt, a settings file and a clock per test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/core/Clock.h"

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestEnvironment);
    return RUN_ALL_TESTS();
}
