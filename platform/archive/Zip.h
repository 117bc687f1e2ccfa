#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

namespace archive
{

// Why an archive operation failed, in French for the user ("le disque est plein"), from
// libzip's error code and the system's (errno, 0 when none). Every operation below that
// fails throws a core::Failure whose text ends with such a reason; libzip's own English
// text goes to the log only.
QString errorReason(int zipCode, int systemCode);

// Whether an entry name may be extracted under a folder: a relative path ("/" separated,
// "\" counting as one too) with no empty, "." or ".." part and no drive.
bool safeEntryName(const QString& name);

// A zip archive written with the best compression. Entries are added by name ("/" between
// folders); a file's bytes are read when the archive is committed, so the file must stay
// until then. Nothing reaches the archive's path before commit(): a discarded or failed
// archive leaves no file (and an updated one its former content).
class ZipWriter
{
public:
    enum class Mode { Create, Update };
    ZipWriter();
    ~ZipWriter(); // discards what was not committed
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Opens `path`: Create replaces any file there, Update adds to an existing archive.
    void open(const QString& path, Mode mode);
    void addFile(const QString& entryName, const QString& sourceFile);
    void addData(const QString& entryName, const QByteArray& data);
    void remove(const QString& entryName);
    // Writes the archive. `progress` receives the share done (0 to 1) and answers false to
    // stop: the archive is then not written ("opération annulée").
    void commit(const std::function<bool(double)>& progress = {});
    void discard();

private:
    zip* zip_ = nullptr;
    QString path_;
};

// An existing zip archive read.
class ZipReader
{
public:
    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    void open(const QString& path);
    void close();
    QStringList entries() const;
    bool contains(const QString& entryName) const;
    QByteArray read(const QString& entryName) const;
    // Writes an entry into a file (replaced when it exists). `keepGoing` is asked between
    // blocks; false stops and removes the partial file.
    void extract(const QString& entryName, const QString& destinationFile,
        const std::function<bool()>& keepGoing = {}) const;
    // Every entry under `folder`, after checking that every name is safe (safeEntryName):
    // an archive with one unsafe name extracts nothing.
    void extractAll(const QString& folder) const;

private:
    zip* zip_ = nullptr;
    QString path_;
};

} // namespace archive
