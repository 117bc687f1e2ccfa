/*
 * Wraps libzip for writing and reading zip archives, and turns failures into core::Failure with a
 * French reason. ZipWriter collects entries as libzip sources through addSource, and the real work
 * happens in commit, where zip_close reads the sources and writes the archive. ZipReader goes
 * through readEntry, which hands decompressed blocks to a callback that either gathers them in
 * memory or writes them to a file. Both classes hold one libzip handle that is null while nothing
 * is open, so a successful open must come before adding or reading. Error text has to be taken
 * from a handle before that handle is released.
 */
#include "platform/archive/Zip.h"

#include "platform/core/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtDebug>

#include <cerrno>

#include <zip.h>

namespace archive
{
namespace
{

[[noreturn]] void fail(const QString& text)
{
    throw core::Failure(text);
}

// libzip's own English text goes to the log; the user reads the French reason.
QString logged(const QString& reason, const char* english)
{
    qWarning().noquote() << "Archive :" << reason << "-" << QString::fromLocal8Bit(english);
    return reason;
}

// The reason of a libzip error: its system part is an errno only for system errors.
QString reasonOf(const zip_error_t* e)
{
    zip_error_t* error = const_cast<zip_error_t*>(e);
    return archive::errorReason(zip_error_code_zip(error),
        zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0);
}

QString zipError(zip_t* z)
{
    return logged(reasonOf(zip_get_error(z)), zip_strerror(z));
}

// A failed zip_open leaves no handle to question, so the error is rebuilt from the code alone. The
// English string belongs to e, which is why zip_error_fini comes after logged has converted it.
QString openError(int code, int systemCode)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = logged(
        archive::errorReason(code, zip_error_system_type(&e) == ZIP_ET_SYS ? systemCode : 0),
        zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// The reason of a failed write or open of a file of ours, from errno.
QString fileError(const QFileDevice& file, int systemCode)
{
    // ZIP_ER_WRITE is the fallback: an errno that errorReason does not list, such as EIO, gives
    // "l'écriture sur le disque a échoué".
    return logged(archive::errorReason(ZIP_ER_WRITE, systemCode),
        file.errorString().toLocal8Bit().constData());
}

// Gives the name in the form passed to libzip: adding "BDD\GAL.GBK" stores "BDD/GAL.GBK".
QByteArray entryBytes(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n.toUtf8();
}

// The state of a commit's progress and cancel callbacks.
struct Progress {
    const std::function<bool(double)>* report = nullptr;
    // Once true it stays true until the commit ends.
    bool stopped = false;
};

} // namespace

QString errorReason(int zipCode, int systemCode)
{
    // The system code is tried first because it is more precise: ZIP_ER_WRITE with ENOSPC reports
    // a full disk, not a general write failure. With 0 or an unlisted errno, the libzip code
    // decides.
    switch (systemCode) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("le disque est plein");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral(
            "le dossier ou le fichier n'est pas accessible (droits insuffisants)");
    case ENOENT:
    case ENOTDIR:
        // For ZIP_ER_NOENT the second switch has the narrower wording, which names the file only.
        if (zipCode != ZIP_ER_NOENT)
            return QStringLiteral("le dossier ou le fichier est introuvable");
        break;
    default:
        break;
    }
    switch (zipCode) {
    case ZIP_ER_NOENT:
        return QStringLiteral("le fichier est introuvable");
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_MULTIDISK:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return QStringLiteral("l'archive est illisible ou endommagée");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("la méthode de compression n'est pas prise en charge");
    case ZIP_ER_MEMORY:
        return QStringLiteral("la mémoire est insuffisante");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("opération annulée");
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_REMOVE:
        return QStringLiteral("l'écriture sur le disque a échoué");
    case ZIP_ER_OPEN:
        return QStringLiteral("le fichier ne peut pas être ouvert");
    default:
        return QStringLiteral("erreur interne de l'archive (code %1)").arg(zipCode);
    }
}

bool safeEntryName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) || n.contains(QLatin1Char(':')))
        return false;
    // One final slash marks a folder entry and is dropped, so "dossier/" passes. Other empty parts
    // remain after the split, so "a//b" gives "a", "", "b" and is refused.
    if (n.endsWith(QLatin1Char('/')))
        n.chop(1);
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    return true;
}

ZipWriter::ZipWriter() = default;

ZipWriter::~ZipWriter()
{
    discard();
}

void ZipWriter::open(const QString& path, Mode mode)
{
    // Reopening drops changes that were not committed and releases the former handle.
    discard();
    int code = 0;
    const int flags = mode == Mode::Create ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE;
    // Cleared so that a leftover errno from an earlier call is not reported as the cause of this
    // failure; it is saved right after the call, before other code can change it.
    errno = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!zip_) {
        const int systemCode = errno;
        fail(QStringLiteral("%1 : ouverture de l'archive impossible (%2)")
                 .arg(path, openError(code, systemCode)));
    }
    path_ = path;
}

namespace
{

// Takes over the source in every outcome: zip_file_add gives it to the archive on success, and it
// is freed here on failure. A null source is accepted, and means that its creation failed and left
// the error in z.
void addSource(zip_t* z, const QString& entryName, zip_source_t* source)
{
    if (!source)
        fail(zipError(z));
    // With ZIP_FL_OVERWRITE, adding a name that the archive already holds replaces that entry.
    const zip_int64_t index = zip_file_add(
        z, entryBytes(entryName).constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fail(QStringLiteral("%1 : %2").arg(entryName, zipError(z)));
    }
    // The archive owns the source by now, so a failure here must not free it.
    if (zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0)
        fail(QStringLiteral("%1 : %2").arg(entryName, zipError(z)));
}

} // namespace

void ZipWriter::addFile(const QString& entryName, const QString& sourceFile)
{
    if (!zip_)
        fail(QStringLiteral("archive non ouverte"));
    // Checked now because libzip would otherwise meet the missing file only during commit.
    if (!QFileInfo(sourceFile).isFile())
        fail(QStringLiteral("%1 : fichier introuvable").arg(sourceFile));
    // Start 0 and length -1 take the file through to its end.
    addSource(
        zip_, entryName, zip_source_file(zip_, QFile::encodeName(sourceFile).constData(), 0, -1));
}

void ZipWriter::addData(const QString& entryName, const QByteArray& data)
{
    if (!zip_)
        fail(QStringLiteral("archive non ouverte"));
    // The source copies the bytes (freep = 1 on a buffer of its own).
    void* copy = malloc(size_t(std::max<qsizetype>(data.size(), 1)));
    // The block allocated above has at least one byte, since malloc(0) may return null; the true
    // size, possibly 0, is what gets copied and declared.
    memcpy(copy, data.constData(), size_t(data.size()));
    // libzip releases the buffer with free(), so it has to come from malloc.
    zip_source_t* source = zip_source_buffer(zip_, copy, zip_uint64_t(data.size()), 1);
    // When no source is made, the buffer still belongs to this method. addSource then throws with
    // the error recorded in the archive.
    if (!source)
        free(copy);
    addSource(zip_, entryName, source);
}

void ZipWriter::remove(const QString& entryName)
{
    if (!zip_)
        fail(QStringLiteral("archive non ouverte"));
    // Flags 0 ask for an exact match, letter case included.
    const zip_int64_t index = zip_name_locate(zip_, entryBytes(entryName).constData(), 0);
    if (index < 0 || zip_delete(zip_, zip_uint64_t(index)) != 0)
        fail(QStringLiteral("%1 : entrée introuvable").arg(entryName));
}

// zip_close runs the callbacks and does the writing. It frees the handle on success but leaves it
// open on failure, so the two paths end differently.
void ZipWriter::commit(const std::function<bool(double)>& progress)
{
    if (!zip_)
        fail(QStringLiteral("archive non ouverte"));
    // The callbacks keep a pointer to this local, which is valid because they run inside
    // zip_close, before the method returns.
    Progress state { &progress, false };
    if (progress) {
        // The step of 0.01 limits reports to about one per percent of progress.
        zip_register_progress_callback_with_state(
            zip_, 0.01,
            [](zip_t*, double done, void* ud) {
                auto* s = static_cast<Progress*>(ud);
                // After a first false answer, the caller's function is not asked again.
                if (!s->stopped && !(*s->report)(done))
                    s->stopped = true;
            },
            nullptr, &state);
        // The progress callback cannot stop libzip by itself; it sets the flag, and this one
        // passes it on. A non-zero answer makes zip_close fail.
        zip_register_cancel_callback_with_state(
            zip_, [](zip_t*, void* ud) { return static_cast<Progress*>(ud)->stopped ? 1 : 0; },
            nullptr, &state);
    }
    if (zip_close(zip_) != 0) {
        // Built before discard(), since zipError reads the handle. A requested stop does not go
        // through zipError, so it leaves no warning in the log.
        const QString text = state.stopped ? QStringLiteral("opération annulée") : zipError(zip_);
        discard();
        fail(QStringLiteral("%1 : %2").arg(path_, text));
    }
    // zip_close has already freed the handle; keeping the pointer would make the destructor free
    // it again.
    zip_ = nullptr;
}

void ZipWriter::discard()
{
    if (zip_)
        zip_discard(zip_);
    // Null makes a repeated call harmless, as when the destructor follows an explicit discard.
    zip_ = nullptr;
}

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    close();
}

void ZipReader::open(const QString& path)
{
    close();
    int code = 0;
    errno = 0;
    // ZIP_CHECKCONS adds consistency checks on the archive's structure, so a damaged one can be
    // refused here instead of at the first read.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip_) {
        const int systemCode = errno;
        fail(QStringLiteral("%1 : archive illisible (%2)").arg(path, openError(code, systemCode)));
    }
    path_ = path;
}

void ZipReader::close()
{
    if (zip_)
        zip_discard(zip_);
    zip_ = nullptr;
}

QStringList ZipReader::entries() const
{
    QStringList names;
    if (!zip_)
        return names;
    const zip_int64_t n = zip_get_num_entries(zip_, 0);
    // Names come in archive index order, converted to UTF-8 by libzip where needed.
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names << QString::fromUtf8(name);
    return names;
}

bool ZipReader::contains(const QString& entryName) const
{
    return zip_ && zip_name_locate(zip_, entryBytes(entryName).constData(), 0) >= 0;
}

namespace
{

// Reads an entry in blocks, handing each to `sink`; false from `sink` stops (and is returned).
template <typename Sink> bool readEntry(zip_t* z, const QString& entryName, Sink sink)
{
    // A reader that is not open gives -1 too, and so reports the entry as missing.
    const zip_int64_t index = z ? zip_name_locate(z, entryBytes(entryName).constData(), 0) : -1;
    if (index < 0)
        fail(QStringLiteral("%1 : entrée introuvable").arg(entryName));
    // An entry there that cannot be opened says why (a compression method not supported).
    zip_file_t* f = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!f)
        fail(QStringLiteral("%1 : %2").arg(entryName, zipError(z)));
    QByteArray block(1 << 16, Qt::Uninitialized);
    bool ok = true;
    // The text is kept until after zip_fclose, because the error belongs to f and throwing inside
    // the loop would skip the close.
    QString error;
    for (;;) {
        const zip_int64_t n = zip_fread(f, block.data(), zip_uint64_t(block.size()));
        if (n < 0) {
            const zip_error_t* e = zip_file_get_error(f);
            error = QStringLiteral("%1 : %2").arg(
                entryName, logged(reasonOf(e), zip_file_strerror(f)));
            break;
        }
        // An empty entry ends here at once, without a call to sink.
        if (n == 0)
            break;
        if (!sink(block.constData(), qsizetype(n))) {
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    if (!error.isEmpty())
        fail(error);
    return ok;
}

} // namespace

QByteArray ZipReader::read(const QString& entryName) const
{
    QByteArray data;
    readEntry(zip_, entryName, [&](const char* p, qsizetype n) {
        data.append(p, n);
        return true;
    });
    return data;
}

// QSaveFile writes to a temporary file and puts it in place only in commit(). An exception before
// that destroys `out` uncommitted, so an existing destination keeps its content.
void ZipReader::extract(const QString& entryName, const QString& destinationFile,
    const std::function<bool()>& keepGoing) const
{
    QSaveFile out(destinationFile);
    errno = 0;
    // Unbuffered: a failed write says why (errno) at once.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(QStringLiteral("%1 : écriture impossible (%2)")
                 .arg(destinationFile, fileError(out, errno)));
    bool stopped = false;
    int writeError = 0;
    readEntry(zip_, entryName, [&](const char* p, qsizetype n) {
        // Asked before each block of at most 64 KiB is written, so an empty entry does not ask at
        // all.
        if (keepGoing && !keepGoing()) {
            stopped = true;
            return false;
        }
        errno = 0;
        if (out.write(p, n) == n)
            return true;
        // A short write may leave errno at 0; EIO keeps writeError non-zero so that the failure is
        // still noticed below.
        writeError = errno ? errno : EIO;
        return false;
    });
    // Both causes make readEntry return false, so these two variables, not its result, tell a stop
    // from a failed write.
    if (stopped)
        fail(QStringLiteral("opération annulée"));
    if (writeError)
        fail(QStringLiteral("%1 : écriture impossible (%2)")
                 .arg(destinationFile, fileError(out, writeError)));
    errno = 0;
    if (!out.commit())
        fail(QStringLiteral("%1 : écriture impossible (%2)")
                 .arg(destinationFile, fileError(out, errno ? errno : EIO)));
}

void ZipReader::extractAll(const QString& folder) const
{
    const QStringList names = entries();
    // A full pass over the names comes before any writing. With a single loop, entries listed
    // ahead of an unsafe one would already be on disk.
    for (const QString& name : names)
        if (!safeEntryName(name))
            fail(QStringLiteral("%1 : l'entrée « %2 » sortirait du dossier de destination")
                     .arg(path_, name));
    const QDir dir(folder);
    for (const QString& name : names) {
        QString relative = name;
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString target = dir.filePath(relative);
        // A folder entry has no content to extract, only a folder to create.
        if (relative.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target))
                fail(QStringLiteral("%1 : création impossible").arg(target));
            continue;
        }
        // An archive may hold "BDD/GAL.GBK" without an entry for "BDD/", so the parent is created
        // from the file's own path.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            fail(QStringLiteral("%1 : création impossible").arg(target));
        // A failure here ends the whole extraction, and files extracted before it stay in place.
        extract(name, target);
    }
}

} // namespace archive
