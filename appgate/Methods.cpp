// The built-in methods of the scripts, and the way a call reads its arguments.
#include "appgate/Methods.h"
#include "appgate/Interpreter.h"
#include "appgate/Tokeniser.h"

#include "platform/core/Win1252.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"
#include "platform/system/Process.h"
#include "platform/system/Settings.h"
#include "platform/system/Shortcut.h"
#include "platform/system/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace appgate
{

// The arguments of one call, read one after the other from the line, and the way the trace
// log shows them.
class Call
{
public:
    Call(Interpreter& in, Tokeniser& t, int number)
        : in_(in)
        , t_(t)
        , number_(number)
    {
    }

    void open()
    {
        if (t_.next() != QLatin1String("("))
            in_.fail("Erreur de syntaxe (%1)");
    }

    QString text()
    {
        const Value v = argument();
        if (v.isInteger())
            in_.fail("Paramètre de type incorrect (%1)");
        shown << traced(v);
        return v.text;
    }

    qint32 number()
    {
        const Value v = argument();
        if (!v.isInteger())
            in_.fail("Paramètre de type incorrect (%1)");
        shown << traced(v);
        return v.number;
    }

    void end()
    {
        if (t_.next() != QLatin1String(")"))
            in_.fail("Fermeture de paramètres manquante (%1)");
    }

    QString display() const
    {
        return QString::fromLatin1(kMethodNames[std::size_t(number_ - 1)].display);
    }

    // Shows argument i as the method takes it; a secret stays masked.
    void reshow(int i, const QString& value)
    {
        if (!secretArguments_.at(i))
            shown[i] = traced(Value::string(value));
    }

    // Whether an argument read so far is secret: the result is then secret too.
    bool secret() const
    {
        return std::find(secretArguments_.begin(), secretArguments_.end(), true)
            != secretArguments_.end();
    }

    QStringList shown;
    QString separator = QStringLiteral(",");

private:
    Value argument()
    {
        if (!first_ && t_.next() != QLatin1String(","))
            in_.fail("Paramètre manquant (%1)");
        first_ = false;
        try {
            Value v = in_.evaluate(t_);
            secretArguments_.push_back(v.secret);
            return v;
        } catch (const ScriptError& e) {
            if (e.limit)
                throw;
            in_.fail("Paramètre incorrect (%1)");
        }
    }

    Interpreter& in_;
    Tokeniser& t_;
    int number_;
    bool first_ = true;
    std::vector<bool> secretArguments_;
};

namespace
{

const QString kTrue = QStringLiteral("TRUE");
const QString kFalse = QStringLiteral("FALSE");
const QString kError = QStringLiteral("!ERROR!");
const QString kNotAvailable = QStringLiteral("!N/A!");
const QString kUnknown = QStringLiteral("UNKNOWN");

Value text(const QString& s)
{
    return Value::string(s);
}

Value truth(bool ok)
{
    return Value::string(ok ? kTrue : kFalse);
}

bool isTrue(const QString& s)
{
    return s.toUpper() == kTrue;
}

QString upper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

bool isDelimiter(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The drive of a path: "C:" for "C:\dir", "\\server\share" (or "//server/share") for a path
// on a share, nothing otherwise.
QString extractFileDrive(const QString& path)
{
    const qsizetype n = path.size();
    if (n >= 2 && path[1] == QLatin1Char(':'))
        return path.left(2);
    if (n >= 2 && isDelimiter(path[0]) && isDelimiter(path[1])) {
        int separators = 0;
        qsizetype i = 3; // 1-based, as the path is counted below
        while (i < n && separators < 2) {
            if (isDelimiter(path[i - 1]))
                ++separators;
            if (separators < 2)
                ++i;
        }
        if (i <= n && isDelimiter(path[i - 1]))
            --i;
        return path.left(i);
    }
    return {};
}

QString extractFilePath(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isDelimiter(path[i]) || path[i] == QLatin1Char(':'))
            return path.left(i + 1);
    return {};
}

// Versions compared field by field over four dotted fields; a missing field or one that is
// not a number counts 0.
qint32 compareVersions(const QString& first, const QString& second)
{
    const auto fields = [](const QString& version) {
        QList<qint64> numbers;
        for (const QString& field : version.split(QLatin1Char('.')))
            numbers.append(textToInteger(field).value_or(0));
        return numbers;
    };
    return sys::compareVersionFields(fields(first), fields(second), 4);
}

// The extension of a file name as the deletion in a tree compares it: from the last point,
// in capitals; empty without a point.
QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : upper(fileName.mid(dot));
}

bool canEnter(const QString& folder)
{
    return !folder.isEmpty() && ::access(QFile::encodeName(folder).constData(), X_OK) == 0
        && QFileInfo(folder).isDir();
}

std::optional<Host::DialogType> dialogType(const QString& name)
{
    const QString n = name.toUpper();
    if (n == QLatin1String("MTWARNING"))
        return Host::DialogType::Warning;
    if (n == QLatin1String("MTERROR"))
        return Host::DialogType::Error;
    if (n == QLatin1String("MTINFORMATION"))
        return Host::DialogType::Information;
    if (n == QLatin1String("MTCONFIRMATION"))
        return Host::DialogType::Confirmation;
    if (n == QLatin1String("MTCUSTOM"))
        return Host::DialogType::Custom;
    return std::nullopt;
}

std::optional<Host::Button> buttonOf(const QString& name)
{
    static const QHash<QString, Host::Button> buttons {
        { QStringLiteral("MBYES"), Host::Button::Yes },
        { QStringLiteral("MBNO"), Host::Button::No },
        { QStringLiteral("MBOK"), Host::Button::Ok },
        { QStringLiteral("MBCANCEL"), Host::Button::Cancel },
        { QStringLiteral("MBABORT"), Host::Button::Abort },
        { QStringLiteral("MBRETRY"), Host::Button::Retry },
        { QStringLiteral("MBIGNORE"), Host::Button::Ignore },
        { QStringLiteral("MBALL"), Host::Button::All },
        { QStringLiteral("MBHELP"), Host::Button::Help },
    };
    const auto it = buttons.find(name);
    if (it == buttons.end())
        return std::nullopt;
    return *it;
}

QString modalResult(std::optional<Host::Button> button)
{
    if (!button)
        return QStringLiteral("MRNONE");
    switch (*button) {
    case Host::Button::Ok:
        return QStringLiteral("MROK");
    case Host::Button::Cancel:
        return QStringLiteral("MRCANCEL");
    case Host::Button::Abort:
        return QStringLiteral("MRABORT");
    case Host::Button::Retry:
        return QStringLiteral("MRRETRY");
    case Host::Button::Ignore:
        return QStringLiteral("MRIGNORE");
    case Host::Button::Yes:
        return QStringLiteral("MRYES");
    case Host::Button::No:
        return QStringLiteral("MRNO");
    case Host::Button::All:
        return QStringLiteral("MRALL");
    case Host::Button::Help:
        break;
    }
    return QStringLiteral("MRNONE");
}

// The registry's unnamed value of a key is stored under "@", as .reg files write it: the
// settings file cannot hold an empty name, and a key must hold a value to exist there.
QString storedValueName(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("@") : name;
}

} // namespace

void Interpreter::note(Call& call, const QString& text)
{
    log(call.display() + QStringLiteral(" : ") + text);
}

std::optional<QString> Interpreter::localPath(const QString& path) const
{
    if (options_.sandbox.isEmpty())
        return path;
    const QString root = QDir::cleanPath(QDir(options_.sandbox).absolutePath());
    const QString p = QDir::cleanPath(QDir(root).absoluteFilePath(path));
    if (p == root || p.startsWith(root + QLatin1Char('/')))
        return p;
    return std::nullopt;
}

Value Interpreter::callMethod(int number, Tokeniser& t)
{
    if (nesting_ >= options_.maxCallNesting)
        limit(QStringLiteral("Plus de %1 appels de méthodes imbriqués (%2)")
                  .arg(options_.maxCallNesting)
                  .arg(line_));
    struct Nesting {
        int& depth;
        explicit Nesting(int& d)
            : depth(d)
        {
            ++depth;
        }
        ~Nesting() { --depth; }
    } nesting(nesting_);

    Call call(*this, t, number);
    Value result;
    if (Method(number) == Method::GetDriveType) {
        // Whatever goes wrong here, even in the arguments, only makes the kind unknown.
        try {
            call.open();
            result = getDriveType(call);
        } catch (const ScriptError& e) {
            if (e.limit)
                throw;
            result = text(kUnknown);
        }
    } else {
        call.open();
        result = dispatch(number, call);
    }
    result.secret = result.secret || call.secret();
    log(QStringLiteral("Exécution méthode ") + call.display() + QLatin1Char('(')
        + call.shown.join(call.separator) + QStringLiteral(") = ") + traced(result));
    return result;
}

Value Interpreter::dispatch(int number, Call& call)
{
    switch (Method(number)) {
    case Method::Concat: {
        const QString a = call.text();
        const QString b = call.text();
        call.end();
        checkLength(a.size() + b.size());
        return text(a + b);
    }
    case Method::SubStr: {
        const QString s = call.text();
        const qint32 start = call.number();
        if (start <= 0)
            fail("Position de départ incorrecte (%1)");
        const qint32 length = call.number();
        if (length <= 0)
            fail("Longueur incorrecte (%1)");
        call.end();
        return text(s.mid(start - 1, length));
    }
    case Method::Upper: {
        const QString s = call.text();
        call.end();
        return text(upper(s));
    }
    case Method::Pos: {
        const QString needle = call.text();
        const QString hay = call.text();
        call.end();
        return Value::integer(needle.isEmpty() ? 0 : qint32(hay.indexOf(needle) + 1));
    }
    case Method::Length: {
        const QString s = call.text();
        call.end();
        return Value::integer(qint32(s.size()));
    }
    case Method::Trim: {
        const QString s = call.text();
        call.end();
        return text(trimControls(s));
    }
    case Method::Left:
    case Method::Right: {
        const QString s = call.text();
        const qint32 n = call.number();
        call.end();
        if (n <= 0)
            fail("Nombre de caractères incorrect (%1)");
        return text(Method(number) == Method::Left ? s.left(n) : s.right(n));
    }
    case Method::Replicate: {
        const QString s = call.text();
        const qint32 n = call.number();
        call.end();
        if (s.isEmpty())
            fail("Erreur de syntaxe : vous devez passer au moins un caractère (%1)");
        if (n <= 0)
            fail("Nombre de caractères incorrect (%1)");
        checkLength(n);
        return text(QString(n, s[0]));
    }
    case Method::ExtractFilePath: {
        const QString s = call.text();
        call.end();
        return text(extractFilePath(s));
    }
    case Method::GetVersion: {
        const QString file = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        const sys::FileVersion v = path ? sys::FileVersion::read(*path) : sys::FileVersion {};
        return text(v.error == sys::FileVersion::Read ? v.fileVersion : kNotAvailable);
    }
    case Method::GetWinDir:
        call.end();
        note(call, QStringLiteral("ce système n'a pas de dossier Windows"));
        return text(kNotAvailable);
    case Method::GetSysDir:
        call.end();
        note(call, QStringLiteral("ce système n'a pas de dossier système Windows"));
        return text(kNotAvailable);
    case Method::GetTempPath: {
        call.end();
        const QString temp = QDir::tempPath();
        return text(temp.isEmpty()                ? kNotAvailable
                : temp.endsWith(QLatin1Char('/')) ? temp
                                                  : temp + QLatin1Char('/'));
    }
    case Method::ParamStr: {
        const qint32 n = call.number();
        const QString fallback = call.text();
        call.end();
        if (n < 0)
            fail("Numéro de paramètre incorrect (%1)");
        return text(n < options_.arguments.size() ? options_.arguments[n] : fallback);
    }
    case Method::CopyFile:
        return copyFile(call);
    case Method::RenameFile:
    case Method::MoveFile: {
        const QString from = call.text();
        const QString to = call.text();
        call.end();
        if (!copy_)
            return text(kTrue);
        const std::optional<QString> a = localPath(from);
        const std::optional<QString> b = localPath(to);
        if (!a || !b)
            return text(kError);
        return truth(sys::movePath(*a, *b));
    }
    case Method::DeleteFile: {
        const QString file = call.text();
        call.end();
        if (!copy_)
            return text(kTrue);
        const std::optional<QString> path = localPath(file);
        if (!path)
            return text(kError);
        const QFileInfo info(*path);
        return truth((info.exists() || info.isSymLink()) && (!info.isDir() || info.isSymLink())
            && QFile::remove(*path));
    }
    case Method::FileExists: {
        const QString file = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        if (!path)
            return text(kError);
        const QFileInfo info(*path);
        return truth(!file.isEmpty() && info.exists() && !info.isDir());
    }
    case Method::FileAge: {
        const QString file = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        const QFileInfo info(path.value_or(QString()));
        if (!path || file.isEmpty() || !info.exists() || info.isDir())
            return text(kError);
        return text(info.lastModified().toString(QStringLiteral("yyyyMMdd")));
    }
    case Method::DirExists: {
        const QString folder = call.text();
        call.end();
        const std::optional<QString> path = localPath(folder);
        if (!path)
            return text(kError);
        return truth(canEnter(*path));
    }
    case Method::CreateDir:
    case Method::RemoveDir: {
        const QString folder = call.text();
        call.end();
        if (!copy_)
            return text(kTrue);
        const std::optional<QString> path = localPath(folder);
        if (!path)
            return text(kError);
        const QByteArray native = QFile::encodeName(*path);
        if (folder.isEmpty())
            return text(kFalse);
        return truth(Method(number) == Method::CreateDir ? ::mkdir(native.constData(), 0777) == 0
                                                         : ::rmdir(native.constData()) == 0);
    }
    case Method::DelTree:
        return delTree(call);
    case Method::Execute:
        return execute(call);
    case Method::MessageDlg:
        return messageDlg(call);
    case Method::ShowSplash: {
        const QString s = call.text();
        call.end();
        if (host_.showSplash(s))
            return text(kTrue);
        host_.hideSplash();
        return text(kError);
    }
    case Method::HideSplash:
        call.end();
        host_.hideSplash();
        return text(kTrue);
    case Method::GetIniString: {
        const QString file = call.text();
        const QString section = call.text();
        const QString key = call.text();
        const QString fallback = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        if (!path)
            return text(kError);
        return text(sys::IniFile(*path).value(section, key, fallback).value_or(kError));
    }
    case Method::SetIniString: {
        const QString file = call.text();
        const QString section = call.text();
        const QString key = call.text();
        const QString value = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        return text(path && sys::IniFile(*path).setValue(section, key, value) ? kTrue : kError);
    }
    case Method::GetRegString:
    case Method::GetRegInteger:
    case Method::SetRegString:
    case Method::SetRegInteger:
    case Method::CreateRegKey:
    case Method::DeleteRegKey:
        return registry(number, call);
    case Method::NetGetConnection:
    case Method::NetAddConnection:
    case Method::NetCancelConnection:
        return network(number, call);
    case Method::IntToStr: {
        const qint32 n = call.number();
        call.end();
        return text(QString::number(n));
    }
    case Method::StrToInt: {
        const QString s = call.text();
        call.end();
        const std::optional<qint32> n = textToInteger(s);
        if (!n)
            throw ScriptError {
                QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(s)
            };
        return Value::integer(*n);
    }
    case Method::Sub:
    case Method::Add: {
        call.separator = QStringLiteral(", ");
        const qint32 a = call.number();
        const qint32 b = call.number();
        call.end();
        return Value::integer(
            checkedSum(Method(number) == Method::Add ? qint64(a) + b : qint64(a) - b));
    }
    case Method::CreateLink:
        return createLink(call);
    case Method::Chr: {
        const qint32 code = call.number();
        call.end();
        if (code < 0 || code > 255)
            fail("Code de caractère incorrect (%1)");
        return text(core::fromWin1252(QByteArray(1, char(code))));
    }
    case Method::CompareVersion: {
        const QString a = call.text();
        const QString b = call.text();
        call.end();
        return Value::integer(compareVersions(a, b));
    }
    case Method::ExtractFileDrive: {
        const QString s = call.text();
        call.end();
        return text(extractFileDrive(s));
    }
    case Method::GetDriveType:
        return getDriveType(call);
    }
    fail("Commande inconnue (%1)");
}

Value Interpreter::getDriveType(Call& call)
{
    const QString path = call.text();
    call.end();
    switch (sys::NetworkDrives(options_.network).driveType(trimControls(path))) {
    case sys::NetworkDrives::DriveType::Removable:
        return text(QStringLiteral("REMOVABLE"));
    case sys::NetworkDrives::DriveType::Fixed:
        return text(QStringLiteral("FIXED"));
    case sys::NetworkDrives::DriveType::Remote:
        return text(QStringLiteral("REMOTE"));
    case sys::NetworkDrives::DriveType::CdRom:
        return text(QStringLiteral("CDROM"));
    case sys::NetworkDrives::DriveType::Unknown:
        break;
    }
    return text(kUnknown);
}

Value Interpreter::copyFile(Call& call)
{
    const QString from = call.text();
    const QString to = call.text();
    const qint32 tries = call.number();
    call.end();
    if (!copy_)
        return text(kTrue);
    const std::optional<QString> a = localPath(from);
    const std::optional<QString> b = localPath(to);
    if (!a || !b)
        return text(kError);
    for (qint32 attempt = 1;; ++attempt) {
        if (sys::copyFile(*a, *b))
            return text(kTrue);
        if (attempt >= tries)
            return text(kFalse);
        spendStep();
        options_.sleep(500);
    }
}

bool Interpreter::deleteIn(
    const QString& folder, const QString& extension, bool recurse, bool removeFolders)
{
    bool ok = true;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        spendStep();
        const QString path = entry.absoluteFilePath();
        // A link is never followed: deleting through it could reach outside the tree.
        if (entry.isDir() && !entry.isSymLink()) {
            if (recurse) {
                if (canEnter(path))
                    ok = deleteIn(path + QLatin1Char('/'), extension, recurse, removeFolders) && ok;
                else
                    ok = false;
            }
            if (removeFolders && ::rmdir(QFile::encodeName(path).constData()) != 0) {
                // A folder that still holds files stays, as intended.
                if (errno != ENOTEMPTY && errno != EEXIST)
                    ok = false;
            }
        } else if (extension == QLatin1String("*")
            || extensionOf(entry.fileName()) == QLatin1Char('.') + upper(extension)) {
            if (!QFile::remove(path))
                ok = false;
        }
        host_.processEvents();
    }
    return ok;
}

Value Interpreter::delTree(Call& call)
{
    call.separator = QStringLiteral(", ");
    QString folder = call.text();
    const QString extension = call.text();
    const QString recurse = call.text();
    const QString remove = call.text();
    call.end();
    if (folder.isEmpty())
        fail("Répertoire non spécifié (%1)");
    if (extension.isEmpty())
        fail("Extension de fichier non spécifiée (%1)");
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    call.reshow(0, folder);
    call.reshow(2, upper(recurse));
    call.reshow(3, upper(remove));
    const std::optional<QString> path = localPath(folder);
    if (!path || !canEnter(*path))
        return text(kNotAvailable);
    if (!copy_)
        return text(kTrue);
    if (!deleteIn(*path, extension, isTrue(recurse), isTrue(remove))) {
        note(call, QStringLiteral("des fichiers ou des dossiers n'ont pas pu être supprimés"));
        return text(kError);
    }
    return text(kTrue);
}

Value Interpreter::execute(Call& call)
{
    call.separator = QStringLiteral(", ");
    const QString command = call.text();
    const QString wait = call.text();
    call.end();
    call.reshow(1, upper(wait));
    if (!exec_)
        return text(QStringLiteral("0"));
    if (!options_.sandbox.isEmpty()) {
        note(call, QStringLiteral("aucun programme n'est lancé dans ce mode"));
        return text(kError);
    }
    if (isTrue(wait)) {
        const sys::Process::Result r = sys::Process::runAndWait(command);
        return text(r.started ? QString::number(r.exitCode) : kError);
    }
    // Scripts test the start with a value of 32 or more for success.
    return text(sys::Process::startDetached(command) ? QStringLiteral("33") : kError);
}

Value Interpreter::messageDlg(Call& call)
{
    const QString message = call.text();
    const QString type = call.text();
    const QString buttons = call.text();
    call.end();
    const std::optional<Host::DialogType> kind = dialogType(type);
    if (!kind)
        fail("Type de boîte de dialogue incorrect (%1)");
    QList<Host::Button> list;
    Tokeniser t(buttons.toUpper());
    for (;;) {
        const std::optional<Host::Button> button = buttonOf(t.next());
        if (!button)
            fail("Type de boutons incorrect (%1)");
        if (!list.contains(*button))
            list.append(*button);
        const QString separator = t.next();
        if (separator.isEmpty())
            break;
        if (separator != QLatin1String(","))
            fail("Type de boutons incorrect (%1)");
    }
    return text(modalResult(host_.messageDialog(message, *kind, list)));
}

Value Interpreter::registry(int number, Call& call)
{
    const Method method = Method(number);
    const QString root = call.text();
    const QString key = call.text();
    const QString name = call.text();
    QString data;
    qint32 integer = 0;
    if (method == Method::SetRegString)
        data = call.text();
    else if (method == Method::SetRegInteger)
        integer = call.number();
    call.end();

    static const QStringList roots {
        QStringLiteral("HKEY_CLASSES_ROOT"),
        QStringLiteral("HKEY_CURRENT_USER"),
        QStringLiteral("HKEY_LOCAL_MACHINE"),
        QStringLiteral("HKEY_USERS"),
        QStringLiteral("HKEY_PERFORMANCE_DATA"),
        QStringLiteral("HKEY_CURRENT_CONFIG"),
        QStringLiteral("HKEY_DYN_DATA"),
    };
    const QString rootName = root.toUpper();
    if (!roots.contains(rootName))
        fail("RootKey invalide (%1)");
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList segments = key.split(separators, Qt::SkipEmptyParts);
    const QString path = (QStringList { rootName } + segments).join(QLatin1Char('/'));
    const bool keyExists = segments.isEmpty() || sys::Settings::keyExists(path);
    // HKEY_LOCAL_MACHINE is the workstation's: its writes go to the machine layer.
    const sys::Settings::Layer layer = rootName == QLatin1String("HKEY_LOCAL_MACHINE")
        ? sys::Settings::Layer::Machine
        : sys::Settings::Layer::User;

    if (method == Method::CreateRegKey || method == Method::DeleteRegKey) {
        if (!keyExists)
            return text(kError);
        const QStringList sub = name.split(separators, Qt::SkipEmptyParts);
        const QString subPath = (QStringList { path } + sub).join(QLatin1Char('/'));
        if (method == Method::DeleteRegKey)
            return truth(!sub.isEmpty() && sys::Settings::removeKey(subPath, layer));
        if (sub.isEmpty() || sys::Settings::keyExists(subPath))
            return text(kTrue);
        sys::Settings::setValue(subPath, storedValueName({}), QString(), layer);
        return truth(sys::Settings::keyExists(subPath));
    }

    // The settings file reads "/" and "\" in a name as key separators.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        note(call,
            QStringLiteral("un nom de valeur ne peut contenir ni « / » ni « \\ » sur ce système"));
        return text(kError);
    }
    const QString stored = storedValueName(name);
    switch (method) {
    case Method::GetRegString: {
        // A secret is what this site stored, never the programs' shipped default.
        const QVariant v = sys::Settings::isSecret(path, stored)
            ? sys::Settings::storedValue(path, stored)
            : sys::Settings::value(path, stored);
        if (!v.isValid())
            return text(QString());
        const QString read = v.typeId() == QMetaType::QStringList
            ? v.toStringList().join(QStringLiteral(", "))
            : v.toString();
        Value value = text(read);
        if (secretValue(path, name)) {
            addSecret(read);
            value.secret = true;
        }
        return value;
    }
    case Method::GetRegInteger: {
        const QVariant v = sys::Settings::value(path, stored);
        const std::optional<qint32> n = v.isValid() ? textToInteger(v.toString()) : std::nullopt;
        return text(n ? QString::number(*n) : kError);
    }
    case Method::SetRegString:
    case Method::SetRegInteger: {
        if (!keyExists)
            return text(kError);
        if (method == Method::SetRegString && secretValue(path, name))
            addSecret(data);
        const QVariant value = method == Method::SetRegString ? QVariant(data) : QVariant(integer);
        sys::Settings::setValue(path, stored, value, layer);
        return text(
            sys::Settings::value(path, stored).toString() == value.toString() ? kTrue : kError);
    }
    default:
        break;
    }
    return text(kError);
}

Value Interpreter::network(int number, Call& call)
{
    const Method method = Method(number);
    sys::NetworkDrives drives(options_.network);
    QString why;
    if (method == Method::NetGetConnection) {
        const QString local = call.text();
        call.end();
        const QString remote = drives.connection(local);
        return text(remote.isEmpty() || remote.size() > 1024 ? kError : remote);
    }
    call.separator = QStringLiteral(", ");
    const QString first = call.text();
    const QString second = call.text();
    const QString third = call.text();
    call.end();
    bool ok = false;
    if (!options_.sandbox.isEmpty()) {
        why = QStringLiteral("aucun montage n'est fait dans ce mode");
    } else if (method == Method::NetAddConnection) {
        ok = drives.connect(first, second, isTrue(third), &why);
    } else {
        ok = drives.disconnect(first, isTrue(second), isTrue(third), &why);
    }
    if (method == Method::NetAddConnection) {
        call.reshow(2, upper(third));
    } else {
        call.reshow(1, upper(second));
        call.reshow(2, upper(third));
    }
    if (!ok)
        note(call, why);
    return text(ok ? kTrue : kError);
}

Value Interpreter::createLink(Call& call)
{
    const QString linkFile = call.text();
    sys::Shortcut link;
    link.description = call.text();
    link.target = call.text();
    link.workingFolder = call.text();
    link.arguments = call.text();
    link.iconFile = call.text();
    const qint32 iconIndex = call.number();
    const qint32 windowState = call.number();
    const qint32 hotkey = call.number();
    call.end();
    if (windowState < 1 || windowState > 3)
        fail("Code d'état de fenêtre incorrect (%1)");
    const std::optional<QString> path = localPath(linkFile);
    if (!path)
        return text(kFalse);
    QString why;
    if (!link.save(*path, &why)) {
        note(call, why);
        return text(kFalse);
    }
    const QString written = sys::Shortcut::desktopFilePath(*path);
    if (written != *path)
        note(call, QStringLiteral("raccourci écrit dans %1").arg(written));
    if (iconIndex != 0 || windowState != 1 || hotkey != 0)
        note(call,
            QStringLiteral("le numéro d'icône, l'état de la fenêtre et la touche de raccourci ne "
                           "s'inscrivent pas dans un raccourci de ce système"));
    return text(kTrue);
}

} // namespace appgate
