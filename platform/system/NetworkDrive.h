#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace sys
{

// One line of a mount table (/proc/self/mounts, /etc/fstab).
struct MountEntry {
    QString source; // "//server/share", "host:/path", "/dev/sda1"
    QString mountPoint;
    QString type;
    QStringList options;
};

// Network disks as Linux has them: a share mounted on a folder. The local name of a
// connection is that folder. The system mounts a share for an ordinary user only when
// /etc/fstab lists it with the option "user" or "users"; the administrator may mount any
// share, as a guest (no user name, no password). A connection meant to come back at the
// next session must be listed in /etc/fstab, which is the administrator's to edit: we
// never change it.
class NetworkDrives
{
public:
    struct Config {
        QString mountTable = QStringLiteral("/proc/self/mounts");
        QString fstab = QStringLiteral("/etc/fstab");
        QString blockDevices = QStringLiteral("/sys/class/block");
        QStringList mountCommand { QStringLiteral("mount") };
        QStringList umountCommand { QStringLiteral("umount") };
        bool administrator; // defaults to whether this process runs as root
        int timeoutMs = 120000;
        Config();
    };

    enum class DriveType { Unknown, Removable, Fixed, Remote, CdRom };

    explicit NetworkDrives(Config config = {});

    // A table in the format of /proc/self/mounts; "\040"-style escapes are decoded.
    static QList<MountEntry> readTable(const QString& path);
    static bool isNetworkType(const QString& type);
    // A remote name in the form the mount table uses: "\\server\share" becomes
    // "//server/share"; an NFS "host:/path" stays. Empty when it is neither.
    static QString remoteSource(const QString& remote);

    // The share mounted on the folder `local`, or an empty string.
    QString connection(const QString& local) const;

    // Mounts `remote` on the existing folder `local`. This and disconnect() throw
    // core::Failure with the French reason of a refusal or of the system's failure.
    void connect(const QString& local, const QString& remote, bool persistent);

    // Unmounts the network share mounted on `name` (a folder or a remote name); `force`
    // detaches it even while files are open; `forget` asks that it not come back.
    void disconnect(const QString& name, bool forget, bool force);

    // The kind of the file system that holds `path` (an absolute path).
    DriveType driveType(const QString& path) const;

private:
    void run(const QStringList& command, const QStringList& arguments) const;
    Config config_;
};

} // namespace sys
