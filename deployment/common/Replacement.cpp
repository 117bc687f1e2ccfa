#include "deployment/common/Replacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include "platform/core/Failure.h"

namespace deploy
{
namespace
{

const QString Done = QStringLiteral("fait");
const QString Running = QStringLiteral("en cours");

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

// Makes what was written in `folder` (a new name, a removed one) survive a power cut.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nameOf(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes a file whole or not at all: a new file, synced, then renamed over the former one.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    const QString part = path + QStringLiteral(".part");
    const int fd = ::open(nameOf(part).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    bool ok = fd >= 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    ok = ok && std::rename(nameOf(part).constData(), nameOf(path).constData()) == 0;
    if (!ok) {
        QFile::remove(part);
        throw core::Failure(QStringLiteral("Impossible d'écrire le fichier %1").arg(path));
    }
    syncFolder(QFileInfo(path).absolutePath());
}

bool exists(const QString& path)
{
    struct stat s;
    return ::lstat(nameOf(path).constData(), &s) == 0;
}

// Whether two names are links to one file.
bool sameFile(const QString& a, const QString& b)
{
    struct stat sa, sb;
    return ::stat(nameOf(a).constData(), &sa) == 0 && ::stat(nameOf(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool move(const QString& from, const QString& to)
{
    return std::rename(nameOf(from).constData(), nameOf(to).constData()) == 0;
}

struct Journal {
    QString state;
    std::vector<Replacement::File> files;
};

QByteArray journalText(const QString& state, const std::vector<Replacement::File>& files)
{
    QJsonArray list;
    for (const Replacement::File& f : files)
        list.append(QJsonObject { { QStringLiteral("base"), f.database },
            { QStringLiteral("copie"), f.fresh }, { QStringLiteral("existait"), f.existed } });
    return QJsonDocument(
        QJsonObject { { QStringLiteral("etat"), state }, { QStringLiteral("fichiers"), list } })
        .toJson();
}

// The journal of a path, or none when it is missing or unreadable.
std::optional<Journal> readJournal(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    Journal j;
    j.state = o.value(QStringLiteral("etat")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("fichiers")).toArray()) {
        const QJsonObject e = v.toObject();
        j.files.push_back({ e.value(QStringLiteral("base")).toString(),
            e.value(QStringLiteral("copie")).toString(),
            e.value(QStringLiteral("existait")).toBool(true) });
    }
    if (j.files.empty())
        return std::nullopt;
    return j;
}

// The journals go, the reference last: while any is left, the reference is there.
void removeJournals(const std::vector<Replacement::File>& files)
{
    for (size_t i = files.size(); i-- > 0;) {
        const QString journal = Replacement::journalPath(files[i].database);
        QFile::remove(journal + QStringLiteral(".part"));
        QFile::remove(journal);
        syncFolder(QFileInfo(files[i].database).absolutePath());
    }
}

// Each database back to its former file (or to none, when it had none); the restored
// copies go. Safe to run again after a kill.
void undo(const std::vector<Replacement::File>& files)
{
    QStringList stuck;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const QString former = Replacement::formerPath(it->database);
        if (exists(former)) {
            // Two links to one file: the copy never took the database's place.
            const bool ok = sameFile(former, it->database) ? QFile::remove(former)
                                                           : move(former, it->database);
            if (!ok)
                stuck << it->database;
        } else if (!it->existed && !exists(it->fresh) && exists(it->database)) {
            // A database new to this replacement: what stands at its name is the copy.
            move(it->database, it->fresh);
        }
        if (exists(it->fresh))
            QFile::remove(it->fresh);
        syncFolder(QFileInfo(it->database).absolutePath());
    }
    if (!stuck.isEmpty())
        throw core::Failure(QStringLiteral("Impossible de remettre en place la base de données %1")
                                .arg(stuck.join(QStringLiteral(", "))));
}

// Every database holds its restored copy: the former files go.
void finish(const std::vector<Replacement::File>& files)
{
    for (const Replacement::File& f : files) {
        QFile::remove(Replacement::formerPath(f.database));
        if (exists(f.fresh) && !sameFile(f.fresh, f.database))
            QFile::remove(f.fresh);
        syncFolder(QFileInfo(f.database).absolutePath());
    }
}

} // namespace

QString Replacement::formerPath(const QString& database)
{
    return database + QStringLiteral(".avant-restauration");
}

QString Replacement::journalPath(const QString& database)
{
    return database + QStringLiteral("-restauration.journal");
}

void Replacement::run(
    const std::vector<File>& files, const std::function<void(const QString&)>& afterStep)
{
    if (files.empty())
        return;
    const auto stepDone = [&](const QString& step) {
        if (afterStep)
            afterStep(step);
    };
    const QByteArray running = journalText(Running, files);
    try {
        for (const File& f : files)
            writeWhole(journalPath(f.database), running);
    } catch (const core::Failure&) {
        // Nothing moved yet: the journals written so far go too.
        removeJournals(files);
        throw;
    }
    stepDone(QStringLiteral("journal écrit"));
    for (const File& f : files) {
        if (f.existed) {
            // A second name for the former file; where the file system has no links, the
            // file itself moves there.
            const QString former = formerPath(f.database);
            const bool kept
                = ::link(nameOf(f.database).constData(), nameOf(former).constData()) == 0
                || move(f.database, former);
            if (!kept) {
                undo(files);
                removeJournals(files);
                throw core::Failure(QStringLiteral("Impossible de remplacer la base de données %1")
                                        .arg(f.database));
            }
            syncFolder(QFileInfo(f.database).absolutePath());
            stepDone(QStringLiteral("ancienne base gardée : ") + f.database);
        }
        if (!move(f.fresh, f.database)) {
            undo(files);
            removeJournals(files);
            throw core::Failure(
                QStringLiteral("Impossible de remplacer la base de données %1").arg(f.database));
        }
        syncFolder(QFileInfo(f.database).absolutePath());
        stepDone(QStringLiteral("base remplacée : ") + f.database);
    }
    writeWhole(journalPath(files.front().database), journalText(Done, files));
    stepDone(QStringLiteral("remplacement validé"));
    finish(files);
    stepDone(QStringLiteral("anciennes bases supprimées"));
    removeJournals(files);
}

QStringList Replacement::pending(const QString& database)
{
    QStringList names;
    if (const std::optional<Journal> j = readJournal(journalPath(database)))
        for (const File& f : j->files)
            names << f.database;
    return names;
}

QStringList Replacement::recover(const QString& database)
{
    const std::optional<Journal> mine = readJournal(journalPath(database));
    if (!mine) {
        QFile::remove(journalPath(database) + QStringLiteral(".part"));
        return {};
    }
    // The reference journal, beside the first database, says whether it was done. Without
    // it, undoing could take back a replacement already done in part: nothing is touched.
    const QString referencePath = journalPath(mine->files.front().database);
    const std::optional<Journal> reference = readJournal(referencePath);
    if (!reference) {
        QStringList names;
        for (const File& f : mine->files)
            names << f.database;
        throw core::Failure(
            QStringLiteral("La restauration interrompue des bases de données %1 ne peut pas être "
                           "reprise : son journal %2 est illisible (son dossier est-il "
                           "accessible ?). Rien n'a été modifié ; relancez le programme une "
                           "fois ce dossier accessible.")
                .arg(names.join(QStringLiteral(", ")), referencePath));
    }
    const Journal& j = *reference;
    if (j.state == Done)
        finish(j.files);
    else
        undo(j.files);
    removeJournals(j.files);
    QStringList names;
    for (const File& f : j.files)
        names << f.database;
    return names;
}

} // namespace deploy
