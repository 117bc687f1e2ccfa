/*
 * Copies and moves files, hands them to a system group, and words system errors in French. A move
 * first tries a rename and falls back to the copy, followed by a removal, when a regular file has
 * to change file systems. Operations that fail throw core::Failure with a message for the user. As
 * the reason comes from errno, it has to be read or saved before another system call can overwrite
 * it.
 */
#include "platform/system/Files.h"

#include "platform/core/Failure.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys
{
namespace
{

[[noreturn]] void fail(const QString& text)
{
    throw core::Failure(text);
}

} // namespace

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return QStringLiteral("fichier ou dossier introuvable");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case EEXIST:
        return QStringLiteral("la cible existe déjà");
    case ENOTEMPTY:
        return QStringLiteral("dossier non vide");
    case ENOTDIR:
        return QStringLiteral("un élément du chemin n'est pas un dossier");
    case EISDIR:
        return QStringLiteral("la cible est un dossier");
    case ENOSPC:
        return QStringLiteral("plus de place sur le disque");
    case EROFS:
        return QStringLiteral("système de fichiers en lecture seule");
    case EXDEV:
        return QStringLiteral("la cible est sur un autre système de fichiers");
    case EBUSY:
        return QStringLiteral("ressource occupée");
    case ENAMETOOLONG:
        return QStringLiteral("nom trop long");
    case EINVAL:
        return QStringLiteral("opération impossible sur ce chemin");
    default:
        // Errors not listed above get the C library's own text, in the language of the process
        // locale.
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

void copyFile(const QString& source, const QString& target)
{
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    struct stat from {
    };
    // stat() follows symbolic links, so copying a link copies the file it points to.
    if (source.isEmpty() || ::stat(src.constData(), &from) != 0)
        fail(QStringLiteral("%1 : %2").arg(source, systemErrorText(errno)));
    if (!S_ISREG(from.st_mode))
        fail(QStringLiteral("%1 n'est pas un fichier").arg(source));
    struct stat to {
    };
    // Comparing device and inode also catches a hard link, a symbolic link or another spelling of
    // the same path. A target that does not exist makes stat() fail and passes.
    if (::stat(dst.constData(), &to) == 0 && to.st_dev == from.st_dev && to.st_ino == from.st_ino)
        fail(QStringLiteral("%1 et %2 sont le même fichier").arg(source, target));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1 : lecture impossible (%2)").arg(source, in.errorString()));
    QSaveFile out(target);
    // QSaveFile normally writes a temporary file that replaces the target at commit(). Where the
    // folder does not allow one, this setting lets it write the target directly.
    out.setDirectWriteFallback(true);
    if (target.isEmpty() || !out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("%1 : écriture impossible (%2)").arg(target, out.errorString()));

    // The buffer holds the whole file when it is small, 60 KiB chunks otherwise.
    const qint64 chunk = std::clamp<qint64>(from.st_size, 1, 61440);
    // A size of 200 gives a 200-byte buffer and 1,000,000 gives 61440. The lower bound of 1
    // matters for a file whose size reads as 0 but which has content: it is still copied, byte by
    // byte.
    QByteArray buffer(chunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), chunk);
        if (n < 0) {
            // Without this, the part already written could still be committed as if it were the
            // whole file.
            out.cancelWriting();
            fail(QStringLiteral("%1 : lecture impossible (%2)").arg(source, in.errorString()));
        }
        if (n == 0)
            break;
        if (out.write(buffer.constData(), n) != n) {
            out.cancelWriting();
            fail(QStringLiteral("%1 : écriture impossible (%2)").arg(target, out.errorString()));
        }
    }
    // Write errors that were held back until the data reached the disk show up here, so the copy
    // counts as done only after this call.
    if (!out.commit())
        fail(QStringLiteral("%1 : écriture impossible (%2)").arg(target, out.errorString()));

    // Set after commit(), because writing would renew the modification time. UTIME_OMIT leaves the
    // access time alone, and the mask 0777 keeps the set-user, set-group and sticky bits off the
    // copy.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = from.st_mtim;
    ::utimensat(AT_FDCWD, dst.constData(), times, 0);
    ::chmod(dst.constData(), from.st_mode & 0777);
}

void movePath(const QString& source, const QString& target)
{
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    struct stat from {
    };
    // lstat() does not follow links, so a symbolic link is itself moved, and the target check
    // below also sees a link that points nowhere.
    if (source.isEmpty() || ::lstat(src.constData(), &from) != 0)
        fail(QStringLiteral("%1 : %2").arg(source, systemErrorText(errno)));
    struct stat to {
    };
    if (target.isEmpty())
        fail(QStringLiteral("cible non renseignée"));
    if (::lstat(dst.constData(), &to) == 0)
        fail(QStringLiteral("%1 : %2").arg(target, systemErrorText(EEXIST)));

    // The flag makes the kernel refuse an existing target, which covers one created between the
    // check above and this call.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace flag: the check above stands in for it.
        if (::rename(src.constData(), dst.constData()) == 0)
            return;
        err = errno;
    }
    // Only a regular file can be copied across. A folder or a symbolic link ends in the EXDEV
    // message below.
    if (err == EXDEV && S_ISREG(from.st_mode)) {
        copyFile(source, target);
        if (::unlink(src.constData()) != 0) {
            // Saved before the copy is removed, as that call may change errno. Removing the copy
            // leaves the file in one place, its source.
            const int unlinkError = errno;
            ::unlink(dst.constData());
            fail(QStringLiteral("%1 : %2").arg(source, systemErrorText(unlinkError)));
        }
        return;
    }
    fail(QStringLiteral("%1 : %2").arg(source, systemErrorText(err)));
}

void shareWithGroup(const QString& path, const QString& group)
{
    const QByteArray name = QFile::encodeName(path);
    const struct group* g = group.isEmpty() ? nullptr : ::getgrnam(group.toLocal8Bit().constData());
    // The user id -1 leaves the owner unchanged. On failure the file is closed to everyone but its
    // owner before the exception is thrown.
    if (!g || ::chown(name.constData(), uid_t(-1), g->gr_gid) != 0) {
        const int why = g ? errno : ENOENT;
        ::chmod(name.constData(), S_IRUSR | S_IWUSR);
        fail(QStringLiteral("Le fichier %1 n'a pas pu être confié au groupe %2 : %3")
                 .arg(path, group, g ? systemErrorText(why) : QStringLiteral("groupe inconnu")));
    }
    // Group reading is opened only after the group has changed; the other way round, members of
    // the former group could read the file for a moment.
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR | S_IRGRP) != 0)
        fail(systemErrorText(errno));
}

} // namespace sys
