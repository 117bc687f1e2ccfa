#pragma once
#include "appgate/Host.h"
#include "appgate/Session.h"

#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

namespace appgate::test
{

// A host that records what a run shows and answers boxes from a list.
class RecordingHost : public Host
{
public:
    struct Box {
        QString text;
        DialogType type;
        QList<Button> buttons;
    };

    std::optional<Button> messageDialog(
        const QString& text, DialogType type, const QList<Button>& buttons) override;
    void showError(const QString& message) override { errors << message; }
    bool showSplash(const QString& text) override;
    void hideSplash() override { ++hides; }
    void showAbout(const QString& versionLine) override { abouts << versionLine; }

    QList<Box> boxes;
    QList<std::optional<Button>> answers; // taken in order; nullopt closes the box
    std::function<void()> whileShown; // called while a box waits for its answer
    QStringList errors;
    QStringList splashes;
    QStringList abouts;
    int hides = 0;
    bool splashWorks = true;
};

// A run of a script through a Session, as the program makes it.
struct Outcome {
    int status = 0;
    QStringList log;

    // The message of the error that stopped the run, without "AppError - Vantor : ".
    QString error() const;
    // The trace lines of the method calls.
    QStringList calls() const;
    // The trace lines from "Début interprétation" on.
    QStringList body() const;
};

class ScriptTest : public ::testing::Test
{
protected:
    ScriptTest();

    // Writes the script to a file and runs it; `arguments` follow the script on the
    // command line.
    Outcome run(const QString& script, const QStringList& arguments = {});
    // The value of a variable or constant after the last run.
    Value value(const QString& name) const;
    QString text(const QString& name) const { return value(name).text; }
    // A path in the test's own folder.
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

    QTemporaryDir dir;
    RecordingHost host;
    Options options;
    QList<int> pauses;
    std::unique_ptr<Session> session;
};

} // namespace appgate::test
