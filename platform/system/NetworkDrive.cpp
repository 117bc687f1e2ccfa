/*
 * Finds, mounts and unmounts network shares by reading the system's mount table and running the
 * mount and umount programs, and tells what kind of drive holds a path. The tables are read anew
 * at each call, so nothing about mounts is kept between calls; the one shared state is the
 * configuration given at construction. connect() and disconnect() bring names to one spelling,
 * look them up in the mount table and fstab, refuse what cannot be done, then hand a command to
 * run(). Their refusals and failures leave as core::Failure, while connection() and driveType()
 * answer an empty string or Unknown.
 */
#include "platform/system/NetworkDrive.h"

#include "platform/core/Failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace sys
{
namespace
{

// Decodes the octal escapes ("\040" for a blank) of mount tables.
QString unescaped(const QString& field)
{
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash needs three more characters after it; nearer the end it is copied as it
        // stands. In "a\040b" the digits "040" give 32, a blank, and i moves past them, so the
        // result is "a b".
        if (field[i] == QLatin1Char('\\') && i + 3 < field.size()) {
            const QString digits = field.mid(i + 1, 3);
            const bool octal = std::all_of(digits.begin(), digits.end(),
                [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('7'); });
            // 256 marks a group that is not octal. Three octal digits can reach 511 ("\777"), so
            // the range test leaves those as plain text too.
            const int code = octal ? digits.toInt(nullptr, 8) : 256;
            if (code < 256) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

QString cleanFolder(const QString& path)
{
    // Made absolute and cleaned so that the text can equal a mount point from readTable():
    // "/mnt/x/" becomes "/mnt/x". Symbolic links are not resolved.
    return QDir::cleanPath(QDir(path).absolutePath());
}

// noreturn matters to callers that go on to use what they have just tested, as disconnect() does
// with `entry`.
[[noreturn]] void fail(const QString& text)
{
    throw core::Failure(text);
}

// The result points into `table`, so the caller must keep that list alive and unchanged while it
// uses the entry. Null when nothing is mounted on the folder.
const MountEntry* find(const QList<MountEntry>& table, const QString& folder)
{
    // The last mount on a folder hides the earlier ones.
    const MountEntry* found = nullptr;
    for (const MountEntry& e : table)
        if (e.mountPoint == folder)
            found = &e;
    return found;
}

} // namespace

// The effective user id counts, that is, the rights the process runs with. A caller may still
// change the field before passing the Config on.
NetworkDrives::Config::Config()
    : administrator(::geteuid() == 0)
{
}

NetworkDrives::NetworkDrives(Config config)
    : config_(std::move(config))
{
}

QList<MountEntry> NetworkDrives::readTable(const QString& path)
{
    QList<MountEntry> table;
    QFile file(path);
    // A table that cannot be opened gives the same empty list as one without entries; callers
    // cannot tell the two apart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    // /proc files report no size: read them line by line.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(65536)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Fields are cut before their escapes are decoded: a blank in a folder name is still
        // "\040" here, and decoding first would split the name in two.
        const QStringList f = line.split(QRegularExpression(QStringLiteral("[ \t]+")));
        if (f.size() < 3)
            continue;
        MountEntry e;
        e.source = unescaped(f[0]);
        e.mountPoint = QDir::cleanPath(unescaped(f[1]));
        e.type = f[2];
        if (f.size() > 3)
            e.options = f[3].split(QLatin1Char(','));
        table.append(e);
    }
    return table;
}

bool NetworkDrives::isNetworkType(const QString& type)
{
    // The whole name must match, case included. disconnect() refuses to unmount a type missing
    // from this list, and driveType() does not call it Remote.
    static const QStringList types {
        QStringLiteral("cifs"),
        QStringLiteral("smb3"),
        QStringLiteral("smbfs"),
        QStringLiteral("nfs"),
        QStringLiteral("nfs4"),
        QStringLiteral("ncpfs"),
        QStringLiteral("afs"),
        QStringLiteral("ceph"),
        QStringLiteral("9p"),
        QStringLiteral("glusterfs"),
        QStringLiteral("davfs"),
        QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.davfs2"),
        QStringLiteral("fuse.rclone"),
    };
    return types.contains(type);
}

QString NetworkDrives::remoteSource(const QString& remote)
{
    QString r = remote.trimmed();
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (r.startsWith(QLatin1String("//"))) {
        // Skipping empty parts drops doubled and trailing slashes: "\\srv\pub\" ends as
        // "//srv/pub". A server without a share ("//srv") is one part and gives an empty string.
        const QStringList parts = r.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return {};
        return QStringLiteral("//") + parts.join(QLatin1Char('/'));
    }
    const qsizetype colon = r.indexOf(QLatin1Char(':'));
    // A host must stand before the colon and a slash right after it: "srv:/pub" passes, ":/pub"
    // and "srv:pub" do not.
    if (colon > 0 && colon + 1 < r.size() && r[colon + 1] == QLatin1Char('/'))
        return remote.trimmed();
    return {};
}

QString NetworkDrives::connection(const QString& local) const
{
    if (local.trimmed().isEmpty())
        return {};
    const QList<MountEntry> table = readTable(config_.mountTable);
    const MountEntry* e = find(table, cleanFolder(local));
    if (!e || !isNetworkType(e->type))
        return {};
    return e->source;
}

void NetworkDrives::run(const QStringList& command, const QStringList& arguments) const
{
    if (command.isEmpty())
        fail(QStringLiteral("aucune commande de montage"));
    QProcess process;
    process.setProgram(command.first());
    // Words after the program in the configured command come before the caller's arguments, so a
    // configuration can add options of its own.
    process.setArguments(command.mid(1) + arguments);
    // With no input to read, a program that asks for a password there meets the end of file
    // instead of waiting for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    // The limit applies to the start and again to the run, so a call may take about twice
    // timeoutMs before it gives up.
    if (!process.waitForStarted(config_.timeoutMs))
        fail(QStringLiteral("%1 : lancement impossible (%2)")
                 .arg(command.first(), process.errorString()));
    if (!process.waitForFinished(config_.timeoutMs)) {
        // kill() does not wait; the next line gives the process up to five seconds to end before
        // the failure is thrown.
        process.kill();
        process.waitForFinished(5000);
        fail(QStringLiteral("%1 : pas de réponse").arg(command.first()));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        fail(QStringLiteral("%1 a échoué (code %2)%3")
                 .arg(command.first())
                 .arg(process.exitCode())
                 .arg(why.isEmpty() ? QString() : QStringLiteral(" : ") + why));
    }
}

void NetworkDrives::connect(const QString& local, const QString& remote, bool persistent)
{
    const QString source = remoteSource(remote);
    if (source.isEmpty())
        fail(QStringLiteral("nom de ressource réseau incorrect : %1").arg(remote));
    if (local.trimmed().isEmpty() || !QFileInfo(local).isDir())
        fail(QStringLiteral("le dossier de montage %1 n'existe pas").arg(local));
    const QString folder = cleanFolder(local);
    const QList<MountEntry> mounted = readTable(config_.mountTable);
    // A mount of any type blocks the folder, since a new one on top would hide it.
    if (const MountEntry* e = find(mounted, folder))
        fail(QStringLiteral("%1 est déjà utilisé par %2").arg(folder, e->source));

    for (const MountEntry& e : readTable(config_.fstab)) {
        if (e.mountPoint != folder)
            continue;
        // Both names go through remoteSource(), so "\\srv\pub" matches a line that says
        // "//srv/pub/".
        if (remoteSource(e.source) != source)
            fail(QStringLiteral("/etc/fstab réserve %1 à %2").arg(folder, e.source));
        const bool allowed = config_.administrator || e.options.contains(QStringLiteral("user"))
            || e.options.contains(QStringLiteral("users"));
        if (!allowed)
            fail(QStringLiteral("/etc/fstab ne permet pas aux utilisateurs de monter %1")
                     .arg(folder));
        // Given just the folder, mount takes the source, type and options from fstab, the form
        // open to ordinary users. The first line for this folder settles the call, before
        // `persistent` is looked at.
        run(config_.mountCommand, { folder });
        return;
    }
    if (persistent)
        fail(QStringLiteral("une connexion permanente doit être inscrite dans /etc/fstab par "
                            "l'administrateur"));
    if (!config_.administrator)
        fail(QStringLiteral(
            "seul l'administrateur peut monter %1 sur ce poste (aucune entrée dans /etc/fstab)")
                 .arg(source));
    // remoteSource() returns one of two forms here, so a source without "//" is "host:/path".
    const bool nfs = !source.startsWith(QLatin1String("//"));
    const QStringList arguments = nfs
        ? QStringList { QStringLiteral("-t"), QStringLiteral("nfs"), source, folder }
        : QStringList { QStringLiteral("-t"), QStringLiteral("cifs"), QStringLiteral("-o"),
              QStringLiteral("guest"), source, folder };
    run(config_.mountCommand, arguments);
}

void NetworkDrives::disconnect(const QString& name, bool forget, bool force)
{
    if (name.trimmed().isEmpty())
        fail(QStringLiteral("aucune connexion nommée"));
    const QList<MountEntry> mounted = readTable(config_.mountTable);
    const MountEntry* entry = find(mounted, cleanFolder(name));
    const QString source = remoteSource(name);
    // The name is tried as a folder first, then as a remote name. If the share is mounted in
    // several places, the last one in the table is taken.
    if (!entry && !source.isEmpty())
        for (const MountEntry& e : mounted)
            if (remoteSource(e.source) == source)
                entry = &e;
    if (!entry)
        fail(QStringLiteral("aucune connexion réseau %1").arg(name));
    if (!isNetworkType(entry->type))
        fail(QStringLiteral("%1 n'est pas une connexion réseau").arg(entry->mountPoint));
    // Checked before the unmount, so a refusal leaves the share mounted. A connection not listed
    // in fstab needs no further step to be forgotten.
    if (forget)
        for (const MountEntry& e : readTable(config_.fstab))
            if (e.mountPoint == entry->mountPoint)
                fail(QStringLiteral(
                    "%1 est inscrit dans /etc/fstab : seul l'administrateur peut l'en retirer")
                         .arg(entry->mountPoint));
    QStringList arguments;
    // The lazy option detaches the folder at once and leaves the cleanup until its files are no
    // longer in use.
    if (force)
        arguments << QStringLiteral("-l");
    arguments << entry->mountPoint;
    run(config_.umountCommand, arguments);
}

NetworkDrives::DriveType NetworkDrives::driveType(const QString& path) const
{
    const QString p = path.trimmed();
    if (p.isEmpty() || !QDir::isAbsolutePath(p))
        return DriveType::Unknown;
    // Links are followed so that the path is judged by where it really lies. The result is empty
    // for a path that does not exist, and the cleaned text then serves instead.
    QString target = QFileInfo(p).canonicalFilePath();
    if (target.isEmpty())
        target = QDir::cleanPath(p);
    const MountEntry* best = nullptr;
    const QList<MountEntry> table = readTable(config_.mountTable);
    for (const MountEntry& e : table) {
        const QString& m = e.mountPoint;
        // The added slash keeps "/mnt/ab" from counting as under "/mnt/a". The root needs its own
        // test, as "/" plus a slash would match no clean path.
        const bool under
            = m == QLatin1String("/") || target == m || target.startsWith(m + QLatin1Char('/'));
        // The longest mount point is the nearest one; on equal length the later entry wins, as in
        // find().
        if (under && (!best || m.size() >= best->mountPoint.size()))
            best = &e;
    }
    if (!best)
        return DriveType::Unknown;
    if (isNetworkType(best->type))
        return DriveType::Remote;
    if (best->type == QLatin1String("iso9660") || best->type == QLatin1String("udf"))
        return DriveType::CdRom;
    static const QStringList local {
        QStringLiteral("ext2"),
        QStringLiteral("ext3"),
        QStringLiteral("ext4"),
        QStringLiteral("xfs"),
        QStringLiteral("btrfs"),
        QStringLiteral("vfat"),
        QStringLiteral("exfat"),
        QStringLiteral("ntfs"),
        QStringLiteral("ntfs3"),
        QStringLiteral("fuseblk"),
        QStringLiteral("f2fs"),
        QStringLiteral("zfs"),
        QStringLiteral("jfs"),
        QStringLiteral("hfsplus"),
        QStringLiteral("overlay"),
    };
    if (!local.contains(best->type))
        return DriveType::Unknown;
    if (best->source.startsWith(QLatin1String("/dev/"))) {
        // A partition's folder sits inside its disk's folder, which says whether the
        // medium is removable.
        const QString device = QFileInfo(best->source).canonicalFilePath();
        // A link such as "/dev/mapper/x" is resolved first, because the block device folder uses
        // the kernel's name, such as "dm-0".
        const QString name = QFileInfo(device.isEmpty() ? best->source : device).fileName();
        const QString dir = QDir(config_.blockDevices).filePath(name);
        // For "sda1" the first path is missing and the second reads the flag of "sda"; a whole
        // disk has the first. The first file that opens decides.
        for (const QString& flag :
            { dir + QStringLiteral("/removable"), dir + QStringLiteral("/../removable") }) {
            QFile f(flag);
            if (f.open(QIODevice::ReadOnly))
                return f.readAll().trimmed() == "1" ? DriveType::Removable : DriveType::Fixed;
        }
    }
    // Reached when the source is not under "/dev/" or no flag could be read.
    return DriveType::Fixed;
}

} // namespace sys
