/*
 * Runs test scripts through a real Session and keeps what they leave behind. run() writes the
 * script to the test's folder, starts a session on it with a copy of the options and returns the
 * log, from which Outcome picks lines by their fixed prefixes. The host notes boxes and splash
 * texts and answers boxes from a queue. Variables are read from the last session, so value() needs
 * a run first.
 */
#include "appgate/tests/ScriptRunner.h"

#include <QCoreApplication>
#include <QFile>

namespace appgate::test
{

std::optional<Host::Button> RecordingHost::messageDialog(
    const QString& text, DialogType type, const QList<Button>& buttons)
{
    // The box is recorded before whileShown runs, so the callback can already look at it.
    boxes.append({ text, type, buttons });
    if (whileShown)
        whileShown();
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

bool RecordingHost::showSplash(const QString& text)
{
    splashes << text;
    return splashWorks;
}

QString Outcome::error() const
{
    const QString prefix = QStringLiteral("AppError - Vantor : ");
    for (const QString& line : log)
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

QStringList Outcome::calls() const
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(QStringLiteral("Exécution méthode ")))
            out << line;
    return out;
}

QStringList Outcome::body() const
{
    const qsizetype start = log.indexOf(QStringLiteral("Début interprétation"));
    return start < 0 ? QStringList() : log.mid(start);
}

ScriptTest::ScriptTest()
{
    options.logFolder = dir.path();
    // Pauses are noted instead of waited for, so a script that sleeps does not slow the tests.
    options.sleep = [this](int ms) { pauses << ms; };
}

Outcome ScriptTest::run(const QString& script, const QStringList& arguments)
{
    const QString file = path(QStringLiteral("script.txt"));
    write(QStringLiteral("script.txt"), script.toUtf8());
    Options o = options;
    o.arguments = QStringList { QCoreApplication::applicationFilePath(), file } + arguments;
    session = std::make_unique<Session>(host, o);
    Outcome r;
    r.status = session->run();
    session->finish();
    // Taken after finish(), so that lines logged while closing are included.
    r.log = session->log().lines();
    return r;
}

Value ScriptTest::value(const QString& name) const
{
    const NamedObjects& objects = session->interpreter().objects();
    const int index = objects.indexOf(name);
    if (index < 0) {
        ADD_FAILURE() << "no object " << name.toStdString();
        return {};
    }
    return objects.at(index).value;
}

void ScriptTest::write(const QString& name, const QByteArray& bytes) const
{
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ScriptTest::read(const QString& name) const
{
    QFile f(path(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace appgate::test
