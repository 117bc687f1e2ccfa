#pragma once
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace deploy
{

// Drive letters of the original tools are aliases of mount points on this system: the
// setting HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives holds, for a letter ("X"), the folder
// that stands for "X:\". A fixed Windows folder of a drive is the same relative path under
// that folder. Empty when the letter has no alias.
QString mountPoint(const QString& letter);
void setMountPoint(const QString& letter, const QString& folder);
// The drive "X:" that stands for a folder: the letter whose mount point it is, else the
// first free letter from D to Z, which the folder becomes the mount point of (`made` then
// says so). Empty when every letter is taken.
QString letterForFolder(const QString& folder, bool* made = nullptr);
// The machine settings' key of the drive letters: a value per letter ("X"), its folder.
inline const QString DrivesKey = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives");
// The path under a drive's mount point of a relative Windows path ("\WinData\Svg").
QString onDrive(const QString& letter, const QString& relative);

// The registry key of the installation tools, in the machine layer.
inline const QString SetupKey = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/setupdesk");
// The value of SetupKey that names the drive of the local or the network parameter file.
inline QString paramDriveValue(bool network)
{
    return network ? QStringLiteral("Reseau") : QStringLiteral("Local");
}
// The key whose value "Path" names the support technicians' answer tool.
inline const QString AnswerToolKey
    = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Pelgar_Mdp");
// The answer tool's option that shows the answer in a window (the expert lock starts it so).
inline const QString AnswerWindowOption = QStringLiteral("--fenetre");

// One parameter file, "setupdesk.ini", read and written in its layout:
//   [General] SourceMDP=, HostIBServer=, HostIBPath=, HostPlateforme=
//   [Etablissements] "Code: 0750001A" lines
//   [Unites] "Lettre: X:; CheminLocal: /srv/pelgar" lines
//   [Groupes] "Groupe: GESTION; Unite: X:" lines
// The platform must be "WINDOWS" (a remote Windows server) or "LINUX"; a file without it
// or with "NOVELL" is refused. Paths keep their case. A file is written with the defaults
// applied: HostIBPath of a Linux server, and each drive's CheminLocal (its server folder).
// A file that cannot be read, written or found throws core::Failure with the French text
// that says why.
class ParamInstall
{
public:
    struct Drive {
        QString letter; // "X:"
        QString localPath; // the server's own path of the share, may be blank
    };
    struct Group {
        QString name;
        QString drive; // "X:" or empty
    };

    QString file; // cleared by a failed load or save
    QString sourceMdp;
    QString host;
    QString hostPath;
    QString platform;
    QStringList establishments; // sorted, each once
    std::vector<Drive> drives; // sorted by letter, each once
    std::vector<Group> groups; // sorted by name

    // The file's place on a drive: <mount>/WinAppli/setupdesk/Param/setupdesk.ini.
    static QString fileOnDrive(const QString& letter);
    // Whether the drive holds the file at its place, after moving it there from its older
    // place (<mount>/WinData/setupdesk/Param/setupdesk.ini, whose folder then goes). Throws
    // core::Failure when it cannot be moved.
    static bool moveFromOlderPlace(const QString& letter);
    // The drive letter of a path: the drive whose mount point holds it, or empty.
    static QString driveOf(const QString& path);

    void load(const QString& path);
    void save(const QString& path = {});
    // The set of a kind of installation: the machine value "Local" (single-user) or
    // "Reseau" (network) names its drive (the file is moved from its older place there).
    void loadForKind(bool network);
    // The server's set of a client installation: the file named by the first line of
    // `paramTxt` (the "Param.txt" of its uninstall archive) when that file exists, else the
    // network kind's file.
    void loadForClient(const QString& paramTxt);

    QString addDrive(const QString& letter);
    Group* group(const QString& name);
    void addGroup(const QString& name, const QString& drive);

    // The drive of the parameter file, or empty.
    QString parametersDrive() const;
    // Kind 0 path of a drive: its CheminLocal, else its mount point without a server,
    // "/data/pelgar" on a Linux server, else empty.
    QString serverFolder(const QString& letter) const;
    QString serverFolder(const Drive& drive) const;
    // The installation folder of the database server: HostIBPath, or "/usr/interbase" when
    // it is blank on a Linux server.
    QString interbasePath() const;
    // The name under which the database server knows a file of a drive (relative path
    // "\WinData\APP\BASE.FDB"): "host:" + the server folder + the path with "/".
    QString serverName(const QString& letter, const QString& relative) const;
    // The safekeep database of this set.
    QString safekeepDatabase() const;
};

// The server of a network share as the mount table names it ("//srv/share", "srv:/path"),
// upper-cased; empty for anything else.
QString serverOfShare(const QString& source);
// The server of a drive: the one of the share mounted on its folder, or empty for a folder
// of this machine.
QString driveServer(const QString& letter);
// Whether a parameter file's server is the drive's it was found on: the same name, without
// regard to case; a folder of this machine (driveServer empty) goes with this machine's
// name, "localhost", a loopback address, or no server.
bool servesDrive(const QString& host, const QString& server);
// Whether installations were made from the parameter file of a drive: uninstall archives lie
// in its "WinData/setupdesk" folder. Such a file keeps its place and its server.
bool installationsReferTo(const QString& drive);
// What the user is told when a change of such a file is refused.
QString referredFileRefusal();
// A server that several parameter files name can be used by none: their sets are dropped
// from `sets`, and for each such server the text that says so is returned.
QStringList refuseSharedServers(std::vector<ParamInstall>& sets);

} // namespace deploy
