/*
 * Carries one start from the command line to the trace log: run reads the script into lines, then
 * has the interpreter clean them, collect declarations and labels, and execute. Session and
 * interpreter write to the same log_. A ScriptError from any of these steps goes through stop and
 * gives status 1. finish belongs after run, because the TRACE state the script leaves decides
 * whether the log is saved.
 */
#include "appgate/Session.h"

#include "platform/core/Win1252.h"
#include "platform/system/FileVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace appgate
{

// log_ reads its limit from options_, since the parameter is already moved from; this relies on
// options_ being declared before log_. The interpreter, declared last, is destroyed before the log
// it refers to.
Session::Session(Host& host, Options options)
    : host_(host)
    , options_(std::move(options))
    , log_(options_.maxTraceChars)
{
    interpreter_ = std::make_unique<Interpreter>(host_, log_, options_);
    log_.add(QStringLiteral("FormCreate"));
}

Session::~Session() = default;

QString Session::logFile() const
{
    const QString folder = options_.logFolder.isEmpty() ? QDir::homePath() : options_.logFolder;
    return QDir(folder).filePath(QStringLiteral("Vantor.log"));
}

// Only reports the error; the caller still has to return status 1.
void Session::stop(const QString& message)
{
    const QString shown = QStringLiteral("Vantor : ") + message;
    log_.add(QStringLiteral("AppError - ") + shown);
    host_.showError(shown);
}

bool Session::readScript(const QString& path, QStringList* lines) const
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > options_.maxScriptBytes)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes;
    while (!file.atEnd()) {
        // The size is counted again because the file can grow after the first check. An empty
        // chunk before the end means a failed read, and returning there also keeps the loop from
        // spinning.
        const QByteArray chunk = file.read(65536);
        if (chunk.isEmpty() || bytes.size() + chunk.size() > options_.maxScriptBytes)
            return false;
        bytes += chunk;
    }
    // UTF-8, or the Windows-1252 of scripts written on Windows.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder notes errors while converting, so hasError is asked afterwards. A single bad
    // sequence, such as byte E9 before a plain letter, makes the whole file be decoded as
    // Windows-1252.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = core::fromWin1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pair goes first: replacing lone "\r" before it would turn each "\r\n" into two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A final line end closes the last line and opens no new one: "A\nB\n" gives two lines. Empty
    // text is handled apart, as split would return one empty line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    *lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    return true;
}

int Session::run()
{
    log_.add(QStringLiteral("FormActivate"));
    // The first argument is the program itself, so a script needs at least two.
    if (options_.arguments.size() < 2) {
        const QString self = options_.arguments.isEmpty() ? QString() : options_.arguments.first();
        const sys::FileVersion version = sys::FileVersion::read(self);
        host_.showAbout(version.error == sys::FileVersion::Read
                ? QStringLiteral("Version : ") + version.fileVersion.trimmed()
                : QString());
        return 0;
    }
    log_.add(QStringLiteral("Vérification des paramètres"));
    QStringList lines;
    if (!readScript(options_.arguments[1], &lines)) {
        stop(QStringLiteral("Erreur à la lecture du script"));
        return 1;
    }
    Interpreter& in = *interpreter_;
    in.setScript(lines);
    try {
        // Each message is written once its step has succeeded, so the last one before an error
        // tells how far the preparation got.
        log_.add(QStringLiteral("Lecture du script"));
        in.clean();
        log_.add(QStringLiteral("Nettoyage du script"));
        in.collectDeclarations();
        log_.add(QStringLiteral("Récupération des constantes et variables"));
        in.collectLabels();
        log_.add(QStringLiteral("Récupération des labels"));
    } catch (const ScriptError& e) {
        stop(e.message);
        return 1;
    }
    try {
        log_.add(QStringLiteral("Début interprétation"));
        in.run();
        log_.add(QStringLiteral("Fin interprétation"));
    } catch (const ScriptError& e) {
        stop(e.message);
        return 1;
    }
    return 0;
}

void Session::finish()
{
    // Added before saving so that the file contains it.
    log_.add(QStringLiteral("FormDestroy"));
    if (interpreter_->traceOn())
        log_.save(logFile());
}

} // namespace appgate
