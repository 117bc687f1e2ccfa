// The administration programs end cleanly on SIGTERM and SIGINT, from their first window
// (a message box waiting for the user included): each is started as a user would start it,
// without a task, and signalled once it handles the signals.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/testing/Paths.h"
#include <csignal>

namespace
{

struct Program {
    const char* name;
    const char* path; // the program's file name in the build
};

void PrintTo(const Program& p, std::ostream* os)
{
    *os << p.name;
}

const Program Programs[] = {
    { "milkswitch", TORVEL_MILKSWITCH },
    { "safekeep", TORVEL_SAFEKEEP },
    { "setupdesk", TORVEL_SETUPDESK },
    { "removaldesk", TORVEL_REMOVALDESK },
    { "appgate", TORVEL_APPGATE },
};

// Whether the process has a handler of its own for `signal` (its caught signals, read from
// /proc): the program installed its handling and may be signalled.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

class ProgramsEndOnSignals : public ::testing::TestWithParam<Program>
{
};

TEST_P(ProgramsEndOnSignals, ASignalEndsTheProgramWithItsCleanExit)
{
    for (int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        // A machine of its own: settings, secrets and home in a fresh folder.
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A platform without a screen on which a modal window waits as on a display (the
        // offscreen one stops a program whose modal window no test script answers).
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("minimal"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        for (const char* variable : { "TORVEL_REGISTRY", "TORVEL_MACHINE_REGISTRY",
                 "TORVEL_SECRETS", "TORVEL_ADMIN_SECRETS" })
            env.insert(QString::fromLatin1(variable),
                home.filePath(QString::fromLatin1(variable).toLower() + QStringLiteral(".ini")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(home.path());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(testing_paths::program(QString::fromLatin1(GetParam().path)), {});
        ASSERT_TRUE(program.waitForStarted(20000));
        bool ready = false;
        for (int wait = 0; wait < 400 && !ready && program.state() == QProcess::Running; ++wait) {
            ready = catches(program.processId(), SIGTERM) && catches(program.processId(), SIGINT);
            if (!ready)
                QThread::msleep(50);
        }
        ASSERT_TRUE(ready) << "the program does not handle the signals (exit code "
                           << program.exitCode() << ")";
        ::kill(pid_t(program.processId()), signal);
        const bool ended = program.waitForFinished(20000);
        if (!ended) {
            program.kill();
            program.waitForFinished(20000);
        }
        ASSERT_TRUE(ended) << "the program went on after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 128 + signal);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramsEndOnSignals, ::testing::ValuesIn(Programs),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
