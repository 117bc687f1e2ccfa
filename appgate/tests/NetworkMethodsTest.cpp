// The network drives methods: mounts against a mount table and an fstab of the test, the
// connections they list, and the kinds of drives.
#include "appgate/tests/ScriptRunner.h"

#include "platform/system/NetworkDrive.h"

#include "platform/testing/Paths.h"
#include <QDir>

namespace appgate::test
{
namespace
{

const QString kHelper = testing_paths::program(QStringLiteral(APPGATE_HELPER));

// A script line with a path of the test folder in a string literal.
QString quoted(const QString& s)
{
    // Nothing is escaped, so the text must hold no double quote.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Network drives against a mount table and an fstab of the test, and a mount command
// that records its arguments.
class appgate_Network : public ScriptTest
{
protected:
    void SetUp() override
    {
        // docs is a share already mounted, free is mounted nowhere, and "user share" has a blank
        // in its name to exercise the escape in fstab.
        QDir(dir.path()).mkpath(QStringLiteral("mnt/docs"));
        QDir(dir.path()).mkpath(QStringLiteral("mnt/free"));
        QDir(dir.path()).mkpath(QStringLiteral("mnt/user share"));
        write(QStringLiteral("mounts"),
            QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                           "//srv/docs %1 cifs rw,guest 0 0\n"
                           "tmpfs /run tmpfs rw 0 0\n"
                           "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                           "/dev/sdz /media/usb vfat rw 0 0\n"
                           "srv:/export/home /home/nfs nfs4 rw 0 0\n")
                .arg(path(QStringLiteral("mnt/docs")))
                .toUtf8());
        // fstab separates its fields with blanks, so a blank inside a path is written \040 and
        // must be decoded before it is compared with the folder.
        write(QStringLiteral("fstab"),
            QStringLiteral("# partages\n//srv/user %1 cifs user,noauto 0 0\n"
                           "//srv/docs %2 cifs noauto 0 0\n")
                .arg(path(QStringLiteral("mnt/user\\040share")), path(QStringLiteral("mnt/docs")))
                .toUtf8());
        // The flag 1 makes sdz, mounted on /media/usb in the table above, a removable drive.
        QDir(dir.path()).mkpath(QStringLiteral("block/sdz"));
        write(QStringLiteral("block/sdz/removable"), "1\n");
        options.network.mountTable = path(QStringLiteral("mounts"));
        options.network.fstab = path(QStringLiteral("fstab"));
        options.network.blockDevices = path(QStringLiteral("block"));
        // The helper's own mode and record file come first; the arguments of the mount are added
        // after them, and only those are recorded.
        options.network.mountCommand
            = { kHelper, QStringLiteral("record"), path(QStringLiteral("mount.args")) };
        options.network.umountCommand
            = { kHelper, QStringLiteral("record"), path(QStringLiteral("umount.args")) };
        // Set here so that the results do not depend on the account running the tests.
        options.network.administrator = false;
    }
    QStringList args(const char* file) const
    {
        // read() gives nothing when the file cannot be opened, so a command that was never started
        // shows as an empty list.
        return QString::fromUtf8(read(QString::fromLatin1(file)))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(appgate_Network, GetConnectionReadsTheMountTable)
{
    // The trailing slash of "mnt/docs/" must not matter. "/" is in the table too, but as a local
    // ext4 file system, so it is no connection and gives the same "!ERROR!" as a folder where
    // nothing is mounted.
    run(QStringLiteral("VAR A\nVAR B\nVAR C\nA = NETGETCONNECTION(%1)\nB = "
                       "NETGETCONNECTION(\"/\")\nC = NETGETCONNECTION(%2)\n")
            .arg(quoted(path(QStringLiteral("mnt/docs/"))),
                quoted(path(QStringLiteral("mnt/free")))));
    EXPECT_EQ(text("A"), "//srv/docs");
    EXPECT_EQ(text("B"), "!ERROR!");
    EXPECT_EQ(text("C"), "!ERROR!");
}

TEST_F(appgate_Network, AnOrdinaryUserMountsWhatFstabAllows)
{
    // A matches the fstab line for //srv/user once its backslashes are turned into slashes. B has
    // no such line, and C names a folder where the table already shows a share.
    const Outcome r = run(QStringLiteral("VAR A\nVAR B\nVAR C\n"
                                         "A = NETADDCONNECTION(%1, \"\\\\srv\\user\", \"true\")\n"
                                         "B = NETADDCONNECTION(%2, \"\\\\srv\\other\", \"FALSE\")\n"
                                         "C = NETADDCONNECTION(%3, \"//srv/other\", \"FALSE\")\n")
                              .arg(quoted(path(QStringLiteral("mnt/user share"))),
                                  quoted(path(QStringLiteral("mnt/free"))),
                                  quoted(path(QStringLiteral("mnt/docs")))));
    EXPECT_EQ(text("A"), "TRUE");
    // mount gets the folder alone, as it finds the share and the options in fstab.
    EXPECT_EQ(args("mount.args"), QStringList { path(QStringLiteral("mnt/user share")) });
    EXPECT_EQ(text("B"), "!ERROR!");
    EXPECT_TRUE(
        r.log.contains(QStringLiteral("NetAddConnection : seul l'administrateur peut monter "
                                      "//srv/other sur ce poste (aucune entrée dans /etc/fstab)")));
    EXPECT_EQ(text("C"), "!ERROR!"); // already in use
    EXPECT_EQ(r.calls()[0],
        QStringLiteral(
            "Exécution méthode NetAddConnection(%1, \"\\\\srv\\user\", \"TRUE\") = \"TRUE\"")
            .arg(quoted(path(QStringLiteral("mnt/user share")))));
}

TEST_F(appgate_Network, TheAdministratorMountsAsAGuestButCannotRememberIt)
{
    options.network.administrator = true;
    // In A the third argument asks for a permanent connection, which is refused even to the
    // administrator. B asks for the same share without that and is mounted. C names a server
    // without a share.
    const Outcome r = run(QStringLiteral("VAR A\nVAR B\nVAR C\n"
                                         "A = NETADDCONNECTION(%1, \"\\\\srv\\other\", \"TRUE\")\n"
                                         "B = NETADDCONNECTION(%1, \"\\\\srv\\other\", \"FALSE\")\n"
                                         "C = NETADDCONNECTION(%1, \"srv\", \"FALSE\")\n")
                              .arg(quoted(path(QStringLiteral("mnt/free")))));
    EXPECT_EQ(text("A"), "!ERROR!");
    EXPECT_TRUE(
        r.log.contains(QStringLiteral("NetAddConnection : une connexion permanente doit être "
                                      "inscrite dans /etc/fstab par l'administrateur")));
    EXPECT_EQ(text("B"), "TRUE");
    EXPECT_EQ(args("mount.args"),
        (QStringList {
            "-t", "cifs", "-o", "guest", "//srv/other", path(QStringLiteral("mnt/free")) }));
    EXPECT_EQ(text("C"), "!ERROR!");
}

TEST_F(appgate_Network, CancelUnmountsNetworkSharesOnly)
{
    options.network.umountCommand
        = { kHelper, QStringLiteral("record"), path(QStringLiteral("umount.args")) };
    // The second argument asks to forget a permanent connection and the third forces the unmount.
    // B fails because fstab lists the folder; D, with the same flags, works because fstab does not
    // list /home/nfs.
    const Outcome r
        = run(QStringLiteral("VAR A\nVAR B\nVAR C\nVAR D\n"
                             "A = NETCANCELCONNECTION(\"\\\\SRV\\DOCS\", \"false\", \"true\")\n"
                             "B = NETCANCELCONNECTION(%1, \"TRUE\", \"FALSE\")\n"
                             "C = NETCANCELCONNECTION(\"/\", \"FALSE\", \"FALSE\")\n"
                             "D = NETCANCELCONNECTION(\"/home/nfs\", \"TRUE\", \"FALSE\")\n")
                  .arg(quoted(path(QStringLiteral("mnt/docs")))));
    EXPECT_EQ(text("A"), "!ERROR!"); // remote names compare as written: no such share
    EXPECT_EQ(text("B"), "!ERROR!"); // /etc/fstab keeps it
    EXPECT_TRUE(
        r.log.contains(QStringLiteral("NetCancelConnection : %1 est inscrit dans /etc/fstab : seul "
                                      "l'administrateur peut l'en retirer")
                           .arg(path(QStringLiteral("mnt/docs")))));
    EXPECT_EQ(text("C"), "!ERROR!");
    EXPECT_TRUE(
        r.log.contains(QStringLiteral("NetCancelConnection : / n'est pas une connexion réseau")));
    EXPECT_EQ(text("D"), "TRUE");
    EXPECT_EQ(args("umount.args"), QStringList { QStringLiteral("/home/nfs") });

    // With FALSE as second argument, the fstab entry that stopped B no longer matters, and the
    // share is found by its remote name. TRUE as third argument adds -l, the lazy unmount.
    run(QStringLiteral("VAR A\nA = NETCANCELCONNECTION(\"//srv/docs\", \"FALSE\", \"TRUE\")\n"));
    EXPECT_EQ(text("A"), "TRUE");
    EXPECT_EQ(args("umount.args"), (QStringList { "-l", path(QStringLiteral("mnt/docs")) }));
    // r still holds the first run: its trace shows the flags turned into capitals, but the remote
    // name as written.
    EXPECT_EQ(r.calls()[0],
        "Exécution méthode NetCancelConnection(\"\\\\SRV\\DOCS\", \"FALSE\", \"TRUE\") = "
        "\"!ERROR!\"");
}

TEST_F(appgate_Network, AFailedMountSaysWhy)
{
    options.network.administrator = true;
    // This mode also records its arguments, then fails with code 32 and a message, which the log
    // must quote.
    options.network.mountCommand
        = { kHelper, QStringLiteral("refuse"), path(QStringLiteral("mount.args")) };
    const Outcome r
        = run(QStringLiteral("VAR A\nA = NETADDCONNECTION(%1, \"srv:/export\", \"FALSE\")\n")
                  .arg(quoted(path(QStringLiteral("mnt/free")))));
    EXPECT_EQ(text("A"), "!ERROR!");
    // The form server:/path selects nfs, without the guest option given to cifs.
    EXPECT_EQ(args("mount.args"),
        (QStringList { "-t", "nfs", "srv:/export", path(QStringLiteral("mnt/free")) }));
    EXPECT_TRUE(r.log.contains(
        QStringLiteral("NetAddConnection : %1 a échoué (code 32) : permission refusée")
            .arg(kHelper)));
}

TEST_F(appgate_Network, DriveTypesComeFromTheFileSystemOfThePath)
{
    struct Case {
        QString path;
        const char* kind;
    };
    // The deepest mount point above the path decides: /home/nfs/marie belongs to /home/nfs and not
    // to /, whereas /usr/bin has only / and its ext4 disk. The path itself need not exist:
    // mnt/docs/sub/file is never created. Blanks around a path are ignored.
    const Case cases[] = {
        { path(QStringLiteral("mnt/docs/sub/file")), "REMOTE" },
        { QStringLiteral("/home/nfs/marie"), "REMOTE" },
        { QStringLiteral("/media/cdrom"), "CDROM" },
        { QStringLiteral("/media/usb/photos"), "REMOVABLE" },
        { QStringLiteral("/run/user"), "UNKNOWN" }, // a RAM disk
        { QStringLiteral("/usr/bin"), "FIXED" },
        { QStringLiteral("  /usr  "), "FIXED" },
        { QStringLiteral("C:\\"), "UNKNOWN" },
        { QString(), "UNKNOWN" },
    };
    for (const Case& c : cases) {
        run(QStringLiteral("VAR R\nR = GETDRIVETYPE(%1)\n").arg(quoted(c.path)));
        EXPECT_EQ(text("R"), QString::fromLatin1(c.kind)) << c.path.toStdString();
    }
}

} // namespace
} // namespace appgate::test
