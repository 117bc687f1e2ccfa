/*
 * Runs one script through a real Session inside an emptied folder and returns its status and
 * trace. runSandboxed() writes the script to disk, points the settings at files in the folder
 * through the environment, reloads them, then runs a Session with tight limits and a host that
 * answers without windows. The environment belongs to the whole process, so two runs must not
 * overlap in it.
 */
#include "appgate/fuzz/Harness.h"

#include "appgate/Session.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>

namespace appgate::fuzz
{
namespace
{

class SilentHost : public Host
{
public:
    std::optional<Button> messageDialog(
        const QString&, DialogType, const QList<Button>& buttons) override
    {
        // first() needs a non-empty list, so no buttons means no answer.
        if (buttons.isEmpty())
            return std::nullopt;
        return buttons.first();
    }
    void showError(const QString&) override { }
    bool showSplash(const QString& text) override { return !text.isEmpty(); }
    void hideSplash() override { }
    void showAbout(const QString&) override { }
};

} // namespace

Outcome runSandboxed(const QByteArray& script, const QString& sandbox)
{
    QDir box(sandbox);
    box.removeRecursively();
    box.mkpath(QStringLiteral("."));
    const QString scriptFile = box.filePath(QStringLiteral("script.txt"));
    QFile file(scriptFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
    file.close();
    qputenv("TORVEL_REGISTRY", QFile::encodeName(box.filePath(QStringLiteral("registry.ini"))));
    qputenv(
        "TORVEL_MACHINE_REGISTRY", QFile::encodeName(box.filePath(QStringLiteral("machine.ini"))));
    qputenv("TORVEL_ADMIN_SECRETS", QFile::encodeName(box.filePath(QStringLiteral("admin.ini"))));
    // The sandbox's file was just removed: the settings read from it by a run before go.
    sys::Settings::reload();

    Options options;
    options.arguments = { QStringLiteral("appgate"), scriptFile, QStringLiteral("premier") };
    options.logFolder = sandbox;
    options.sandbox = sandbox;
    // Tight bounds keep a single input short: 5000 steps, strings up to 65536 characters (1 << 16)
    // and a trace of up to 1048576 (1 << 20).
    options.maxSteps = 5000;
    options.maxStackDepth = 1000;
    options.maxCallNesting = 64;
    options.maxStringLength = qsizetype(1) << 16;
    options.maxTraceChars = qsizetype(1) << 20;
    options.sleep = [](int) {};
    options.network.mountTable = box.filePath(QStringLiteral("mounts"));
    options.network.fstab = box.filePath(QStringLiteral("fstab"));
    options.network.mountCommand = {};
    options.network.umountCommand = {};

    SilentHost host;
    Session session(host, options);
    Outcome outcome;
    // finish() may throw, so the status is taken first and is kept even when the log file cannot
    // be written.
    outcome.status = session.run();
    try {
        session.finish();
    } catch (const core::Failure&) {
        // A log file that cannot be written in the box is no finding: the lines are kept.
    }
    outcome.log = session.log().lines();
    return outcome;
}

} // namespace appgate::fuzz
