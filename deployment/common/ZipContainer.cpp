#include "deployment/common/ZipContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "deployment/common/Routines.h"
#include "platform/archive/Zip.h"
#include "platform/core/Failure.h"

namespace deploy
{
namespace
{

QString folderPrefix(const QString& folder)
{
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (f.startsWith(QLatin1Char('/')))
        f.remove(0, 1);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

} // namespace

ZipContainer::ZipContainer()
    : work_(std::make_unique<QTemporaryDir>(runFolderTemplate(QStringLiteral("ZIP"))))
{
}

ZipContainer::~ZipContainer()
{
    close();
}

QString ZipContainer::workFolder() const
{
    return work_->path();
}

void ZipContainer::open(const QString& path)
{
    close();
    path_ = path;
    if (!QFileInfo::exists(path))
        return;
    archive::ZipReader reader;
    try {
        reader.open(path);
    } catch (const core::Failure&) {
        // The installer tells this one failure in its own words; the reason is in the log.
        path_.clear();
        throw core::Failure(QStringLiteral("Fichier ZIP non valide"));
    }
    entries_ = reader.entries();
}

void ZipContainer::close()
{
    if (!path_.isEmpty() && entries_.isEmpty() && QFileInfo::exists(path_))
        QFile::remove(path_);
    path_.clear();
    entries_.clear();
}

QStringList ZipContainer::entries() const
{
    return entries_;
}

int ZipContainer::findEntry(const QString& name) const
{
    return int(entries_.indexOf(name));
}

QString ZipContainer::extractEntry(const QString& name)
{
    const QString failed = QStringLiteral("Echec de l'extraction du fichier");
    if (findEntry(name) < 0)
        throw core::Failure(QStringLiteral("Fichier non trouvé dans l'archive"));
    if (!archive::safeEntryName(name))
        throw core::Failure(failed);
    archive::ZipReader reader;
    const QString target = QDir(workFolder()).filePath(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        reader.open(path_);
        reader.extract(name, target);
    } catch (const core::Failure&) {
        // The uninstaller tells this one failure in its own words; the reason is in the log.
        throw core::Failure(failed);
    }
    if (!QFileInfo::exists(target))
        throw core::Failure(failed);
    return target;
}

void ZipContainer::extractFolder(const QString& target, const QString& folder)
{
    const QString prefix = folderPrefix(folder);
    // The folder's own files, as a mask of "folder\*.*" takes them.
    QStringList taken;
    for (const QString& entry : std::as_const(entries_)) {
        const QString relative = entry.mid(prefix.size());
        if (entry.startsWith(prefix) && !entry.endsWith(QLatin1Char('/'))
            && (prefix.isEmpty() || !relative.contains(QLatin1Char('/'))))
            taken << entry;
    }
    if (taken.isEmpty())
        return;
    archive::ZipReader reader;
    reader.open(path_);
    for (const QString& entry : std::as_const(taken)) {
        if (!archive::safeEntryName(entry))
            throw core::Failure(QStringLiteral("Echec de l'extraction du fichier %1").arg(entry));
        const QString file = QDir(target).filePath(entry.mid(prefix.size()));
        QDir().mkpath(QFileInfo(file).absolutePath());
        reader.extract(entry, file);
    }
}

void ZipContainer::storeFile(const QString& file, const QString& folder)
{
    if (path_.isEmpty())
        throw core::Failure(QStringLiteral("archive non ouverte"));
    const QString prefix = folderPrefix(folder);
    const QString name = QFileInfo(file).fileName();
    archive::ZipWriter writer;
    try {
        writer.open(path_, archive::ZipWriter::Mode::Update);
        if (entries_.contains(prefix + name))
            writer.remove(prefix + name);
        if (!prefix.isEmpty() && entries_.contains(name))
            writer.remove(name);
        writer.addFile(prefix + name, file);
        writer.commit();
    } catch (const core::Failure&) {
        // The installer tells this one failure in its own words; the reason is in the log.
        throw core::Failure(QStringLiteral("Echec stockage du fichier %1").arg(file));
    }
    // The archive may hold the kit's secrets: its owner alone reads it.
    QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    archive::ZipReader reader;
    try {
        reader.open(path_);
        entries_ = reader.entries();
    } catch (const core::Failure&) {
        // The file is stored; an archive that cannot be read back keeps the list it had,
        // and the next store or extraction tells the user.
    }
}

void ZipContainer::storeList(const QStringList& files, const QString& folder)
{
    for (const QString& f : files)
        storeFile(f, folder);
}

} // namespace deploy
