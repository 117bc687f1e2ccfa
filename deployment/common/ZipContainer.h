#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace deploy
{

// An uninstall archive: the installation stores files into it (each store is written at
// once), the uninstaller looks for entries and extracts them. A missing archive opens empty;
// an archive left without entries is deleted when it is closed. The archive is written
// readable by its owner only (0600). Single extractions go to a
// working folder of the container's own, removed with it. A failure throws core::Failure
// with the French text that says what could not be done.
class ZipContainer
{
public:
    ZipContainer();
    ~ZipContainer(); // closes

    // Refuses a file that is not a zip archive ("Fichier ZIP non valide").
    void open(const QString& path);
    void close();
    QString workFolder() const;

    QStringList entries() const;
    int findEntry(const QString& name) const; // -1 when absent
    // Extracts one entry into the working folder and returns its path there.
    QString extractEntry(const QString& name);
    // Extracts every entry under the archive folder `folder` into `target`; an archive
    // without such entries extracts nothing.
    void extractFolder(const QString& target, const QString& folder);
    // Stores a file under the archive folder (empty: the top level), replacing an entry
    // of that name there and, for a folder, at the top level.
    void storeFile(const QString& file, const QString& folder = {});
    void storeList(const QStringList& files, const QString& folder = {});

private:
    QString path_;
    QStringList entries_;
    std::unique_ptr<QTemporaryDir> work_;
};

} // namespace deploy
