// The built-in methods on files, folders and settings files.
#include "appgate/MethodCall.h"

#include "platform/core/Failure.h"
#include "platform/system/FileVersion.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"
#include "platform/system/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace appgate
{

namespace
{

// Whether a file helper's work went through. A script reads a failed file operation as its
// false or error value, not as a stop of the script: the helper's reason is not shown.
template <typename Work> bool succeeded(Work work)
{
    // Only core::Failure turns into false; an exception of another type passes through to the
    // caller.
    try {
        work();
        return true;
    } catch (const core::Failure&) {
        return false;
    }
}

// The extension of a file name as the deletion in a tree compares it: from the last point,
// in capitals; empty without a point.
QString extensionOf(const QString& fileName)
{
    // "a.tar.gz" gives ".GZ" and ".profile" gives ".PROFILE": the point belongs to the result.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : upper(fileName.mid(dot));
}

// A place of a settings file: the file, the section and the key as the file compares them.
QString iniPlace(const QString& path, const QString& section, const QString& key)
{
    // The canonical path resolves links, so two paths to one existing file give the same place. It
    // is empty for a missing file, hence the absolute path then. The line feed between the parts
    // keeps "ab" + "c" apart from "a" + "bc".
    const QFileInfo info(path);
    return QStringList { QStringLiteral("INI"),
        info.exists() ? info.canonicalFilePath() : info.absoluteFilePath(),
        section.trimmed().toCaseFolded(), key.trimmed().toCaseFolded() }
        .join(QLatin1Char('\n'));
}

// Makes the file readable and writable by its owner alone, created empty when absent: a
// secret goes into no other. False when that cannot be done.
bool keepToOwner(const QString& path)
{
    // The mode applies only to a file created here, so it is closed to others from the start; an
    // existing file keeps its mode until the check below. Working on the descriptor ensures that
    // the file checked and the file changed are the same.
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat st {
    };
    // 077 covers the rights of group and others. A file of mode 0644 is set to 0600, one of 0600
    // is left as it is, and anything but a regular file is refused.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)
        && ((st.st_mode & 077) == 0 || ::fchmod(fd, st.st_mode & 0700) == 0);
    ::close(fd);
    return ok;
}

// Whether only its owner may read the file: where secrets are kept, by this run or an earlier
// one.
bool keptFromOthers(const QString& path)
{
    struct stat st {
    };
    // Mode 0600 answers true and 0640 false; a file that cannot be examined, such as a missing
    // one, answers false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) == 0;
}

bool canEnter(const QString& folder)
{
    // X_OK on a folder means the right to enter it, but a program file has that bit too, so the
    // folder test is needed as well.
    return !folder.isEmpty() && ::access(QFile::encodeName(folder).constData(), X_OK) == 0
        && QFileInfo(folder).isDir();
}

} // namespace

// The cases take their arguments in script order and call end() before they act. While copy_ is
// off, copying, moving, deleting and creating or removing folders answer kTrue without touching
// the disk. Where localPath gives no path, most methods answer kError, but GetVersion and DelTree
// answer kNotAvailable.
Value Interpreter::fileMethod(int number, Call& call)
{
    switch (Method(number)) {
    case Method::GetVersion: {
        const QString file = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        const sys::FileVersion v = path ? sys::FileVersion::read(*path) : sys::FileVersion {};
        return text(v.error == sys::FileVersion::Read ? v.fileVersion : kNotAvailable);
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
        return truth(succeeded([&] { sys::movePath(*a, *b); }));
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
        // exists() follows links and is false for one whose target is gone, so links are asked
        // about separately. A link to a folder is removed as a link; a real folder is refused.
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
        // The answer is the date of the last change, not a number of days: 5 March 2024 gives
        // "20240305". Such texts sort in date order.
        return text(info.lastModified().toString(QStringLiteral("yyyyMMdd")));
    }
    case Method::DirExists: {
        const QString folder = call.text();
        call.end();
        const std::optional<QString> path = localPath(folder);
        if (!path)
            return text(kError);
        // A folder that exists but may not be entered answers false too.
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
        // Both calls handle a single level: mkdir fails when the parent is missing or the folder
        // exists, and rmdir fails on a folder that is not empty.
        return truth(Method(number) == Method::CreateDir ? ::mkdir(native.constData(), 0777) == 0
                                                         : ::rmdir(native.constData()) == 0);
    }
    case Method::DelTree:
        return delTree(call);
    case Method::GetIniString: {
        const QString file = call.text();
        const QString section = call.text();
        const QString key = call.text();
        const QString fallback = call.text();
        call.end();
        const std::optional<QString> path = localPath(file);
        if (!path)
            return text(kError);
        // Starts as the error value, so that is what the script gets when the helper throws and
        // the assignment below never happens.
        QString value = kError;
        succeeded([&] { value = sys::IniFile(*path).value(section, key, fallback); });
        Value read = text(value);
        // Any one of three signs makes the value secret: the key's name, a secret noted for this
        // place, or a file closed to other users. The flag then masks the value in the trace.
        read.secret = sys::Settings::isPasswordName(key)
            || secretPlace(iniPlace(*path, section, key)) || keptFromOthers(*path);
        return read;
    }
    case Method::SetIniString: {
        const QString file = call.text();
        const QString section = call.text();
        const QString key = call.text();
        const QString value = call.text();
        call.end();
        // Done before the early returns below, so the value is dealt with even when the write
        // never takes place. Index 3 is the fourth argument, the value.
        if (sys::Settings::isPasswordName(key))
            keepSecret(call, 3, value);
        const std::optional<QString> path = localPath(file);
        if (!path)
            return text(kError);
        const bool secret = call.secret(3);
        // The file is restricted before the secret is written; if that fails, nothing is written.
        if (secret && !keepToOwner(*path)) {
            note(call, QStringLiteral("le fichier ne peut être réservé à son propriétaire"));
            return text(kError);
        }
        if (!succeeded([&] { sys::IniFile(*path).setValue(section, key, value); }))
            return text(kError);
        // Noted only after a successful write, when the file exists and its place can be built
        // from the canonical path, as a later read builds it. A plain value is noted as well, with
        // the flag off.
        notePlace(iniPlace(*path, section, key), secret);
        return text(kTrue);
    }
    default:
        break;
    }
    fail("Commande inconnue (%1)");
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
    // At least one attempt is made, even when tries is 0 or negative. With tries = 3 there are
    // three attempts with two pauses of 500 ms between them.
    for (qint32 attempt = 1;; ++attempt) {
        if (succeeded([&] { sys::copyFile(*a, *b); }))
            return text(kTrue);
        if (attempt >= tries)
            return text(kFalse);
        // Each retry costs a step, so a very large number of tries still meets the step bound.
        spend(0, 1);
        waitOutside([this] { options_.sleep(500); });
    }
}

// Empties a folder depth first and carries on after a failure, returning false if anything went
// wrong. The folder passed in is not itself removed, only what it holds.
bool Interpreter::deleteIn(
    const QString& folder, const QString& extension, bool recurse, bool removeFolders)
{
    bool ok = true;
    // Hidden and System bring in dot files and links whose target is gone; left out, they would
    // keep their folder from being removed.
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        spend(0, 1);
        const QString path = entry.absoluteFilePath();
        // A link is never followed: deleting through it could reach outside the tree.
        if (entry.isDir() && !entry.isSymLink()) {
            if (recurse) {
                // The recursive call stands before "&& ok" so that it still runs after an earlier
                // failure.
                if (canEnter(path))
                    ok = deleteIn(path + QLatin1Char('/'), extension, recurse, removeFolders) && ok;
                else
                    ok = false;
            }
            // Tried without recursion too, in which case only folders that are already empty go.
            if (removeFolders && ::rmdir(QFile::encodeName(path).constData()) != 0) {
                // A folder that still holds files stays, as intended.
                if (errno != ENOTEMPTY && errno != EEXIST)
                    ok = false;
            }
        } else if (extension == QLatin1String("*")
            || extensionOf(entry.fileName()) == QLatin1Char('.') + upper(extension)) {
            // The extension is given without its point: "tmp" matches "a.TMP", while "*" also
            // takes files without an extension. Links to folders arrive here as well and are
            // judged by their own name.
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
    // An empty folder or extension stops the script instead of giving an error value.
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
    // Tested before copy_, so a folder that cannot be entered is reported even when nothing is to
    // be deleted.
    if (!path || !canEnter(*path))
        return text(kNotAvailable);
    if (!copy_)
        return text(kTrue);
    // What was deleted before or after a failure stays deleted; the error value means that the
    // work is incomplete.
    if (!deleteIn(*path, extension, isTrue(recurse), isTrue(remove))) {
        note(call, QStringLiteral("des fichiers ou des dossiers n'ont pas pu être supprimés"));
        return text(kError);
    }
    return text(kTrue);
}

} // namespace appgate
