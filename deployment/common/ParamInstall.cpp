/*
 * Reads and writes the setupdesk.ini parameter file of an installation, and maps drive letters to
 * folders through the machine settings under DrivesKey. A ParamInstall is filled by load, directly
 * or through loadForKind and loadForClient, changed by addDrive and addGroup, and written by save.
 * Its `file` field holds the path in use and is emptied when load or save fails, after which
 * parametersDrive has no answer. A file still at its older place has to go through
 * moveFromOlderPlace before load can find it. The functions at the end work out which server a
 * drive belongs to and reject servers named by several files.
 */
#include "deployment/common/ParamInstall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

#include "deployment/common/InfFile.h"
#include "platform/core/Failure.h"
#include "platform/system/NetworkDrive.h"
#include "platform/system/Settings.h"

namespace deploy
{
namespace
{

// The settings are keyed by the letter alone, while drives and groups hold it with a colon: " d: "
// and "D" both give "D". A blank text gives an empty one, which callers test for.
QString bareLetter(const QString& letter)
{
    QString l = letter.trimmed().toUpper();
    if (l.endsWith(QLatin1Char(':')))
        l.chop(1);
    return l;
}

QString relativeWithSlashes(const QString& relative)
{
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return r;
}

} // namespace

QString mountPoint(const QString& letter)
{
    return sys::Settings::value(DrivesKey, bareLetter(letter)).toString();
}

void setMountPoint(const QString& letter, const QString& folder)
{
    sys::Settings::setValue(DrivesKey, bareLetter(letter), folder, sys::Settings::Layer::Machine);
}

// Gives back the letter already mapped to the folder, else maps a free one and reports it through
// `made`, which lets the caller note the new setting for undoing.
QString letterForFolder(const QString& folder, bool* made)
{
    if (made)
        *made = false;
    // Both sides are cleaned before comparing, so /srv/data/ and /srv/x/../data are the same
    // folder. The comparison is on text: symbolic links are not followed.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    for (const QString& name : sys::Settings::valueNames(DrivesKey))
        if (QDir::cleanPath(mountPoint(name)) == clean)
            return bareLetter(name) + QLatin1Char(':');
    // A to C are never handed out here. A letter whose value is empty counts as free.
    for (char l = 'D'; l <= 'Z'; ++l) {
        const QString letter(QLatin1Char { l });
        if (mountPoint(letter).isEmpty()) {
            setMountPoint(letter, clean);
            if (made)
                *made = true;
            return letter + QLatin1Char(':');
        }
    }
    // D to Z are all taken: nothing was written, and the empty result is the only sign of it.
    return {};
}

QString onDrive(const QString& letter, const QString& relative)
{
    // Without this test a letter with no folder would give a path starting at the root, such as
    // /WinData.
    const QString mount = mountPoint(letter);
    if (mount.isEmpty())
        return {};
    // The relative part brings its own leading separator, and cleanPath folds the doubled one:
    // \WinData\x on /srv/d gives /srv/d/WinData/x.
    return QDir::cleanPath(mount + QLatin1Char('/') + relativeWithSlashes(relative));
}

QString ParamInstall::fileOnDrive(const QString& letter)
{
    return onDrive(letter, QStringLiteral("\\WinAppli\\setupdesk\\Param\\setupdesk.ini"));
}

// True means that the file is now at its current place. When both places hold one, the current
// file wins and the older is left alone; false means neither has it, or the letter has no folder.
bool ParamInstall::moveFromOlderPlace(const QString& letter)
{
    const QString current = fileOnDrive(letter);
    if (current.isEmpty())
        return false;
    if (QFileInfo::exists(current))
        return true;
    const QString olderFolder = onDrive(letter, QStringLiteral("\\WinData\\setupdesk\\Param"));
    const QString older = QDir(olderFolder).filePath(QStringLiteral("setupdesk.ini"));
    if (!QFileInfo::exists(older))
        return false;
    const QString folder = QFileInfo(current).absolutePath();
    if (!QDir().mkpath(folder))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire \"%1\"").arg(folder));
    if (!QFile::copy(older, current))
        throw core::Failure(QStringLiteral("Impossible de déplacer le fichier de paramètre "
                                           "SETUPDESK.INI\r\ndans le répertoire \"%1\"")
                                .arg(folder));
    // Done only once the copy has succeeded. It takes the whole older folder, not just the ini
    // file; its result is ignored, since a leftover is not looked at while the current file
    // exists.
    QDir(olderFolder).removeRecursively();
    return true;
}

// The longest mount wins when they nest: with D on /srv and E on /srv/data, /srv/data/x gives
// "E:". Empty when no mapped folder holds the path.
QString ParamInstall::driveOf(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString best;
    qsizetype bestLength = -1;
    for (const QString& name : sys::Settings::valueNames(DrivesKey)) {
        const QString mount = QDir::cleanPath(mountPoint(name));
        if (mount.isEmpty())
            continue;
        // The added slash keeps /srv/database from passing for a folder under /srv/data.
        if ((clean == mount || clean.startsWith(mount + QLatin1Char('/')))
            && mount.size() > bestLength) {
            best = bareLetter(name) + QLatin1Char(':');
            bestLength = mount.size();
        }
    }
    return best;
}

// Returns the letter in the form used as key, "d" giving "D:", whether it was added or already
// there. A new drive has no local path, so serverFolder falls back to its defaults for it. Sorting
// may move the entries: do not keep references into drives across a call.
QString ParamInstall::addDrive(const QString& letter)
{
    const QString l = bareLetter(letter);
    if (l.isEmpty())
        return {};
    const QString key = l + QLatin1Char(':');
    const auto it = std::find_if(
        drives.begin(), drives.end(), [&](const Drive& d) { return d.letter == key; });
    if (it == drives.end()) {
        drives.push_back({ key, {} });
        std::sort(drives.begin(), drives.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
    }
    return key;
}

// The pointer is into groups, which addGroup and load reorder: use it at once.
ParamInstall::Group* ParamInstall::group(const QString& name)
{
    for (Group& g : groups)
        if (g.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g;
    return nullptr;
}

void ParamInstall::addGroup(const QString& name, const QString& drive)
{
    const QString letter = addDrive(drive);
    // Names match without regard to case. A known group keeps its spelling and only changes drive.
    if (Group* g = group(name)) {
        g->drive = letter;
        return;
    }
    groups.push_back({ name, letter });
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
}

// Establishments and drives are replaced by those of the file, but groups already held stay: their
// drive is emptied, then filled again if the file lists them. A throw can leave the fields partly
// filled, so the object should not be used as loaded after one.
void ParamInstall::load(const QString& path)
{
    file = path;
    // Only builds the exception; the caller throws it.
    const auto failed = [&](const QString& text) {
        file.clear();
        return core::Failure(text);
    };
    if (!QFileInfo::exists(path))
        throw failed(QStringLiteral("Fichier %1 introuvable").arg(path));
    InfFile inf;
    try {
        inf.load(path);
    } catch (const core::Failure& f) {
        throw failed(f.text());
    }
    if (inf.selectSection(QStringLiteral("General"))) {
        sourceMdp = inf.value(QStringLiteral("SourceMDP"));
        host = inf.value(QStringLiteral("HostIBServer"));
        hostPath = inf.value(QStringLiteral("HostIBPath"));
        platform = inf.value(QStringLiteral("HostPlateforme")).toUpper();
    }
    // Each line is looked up once by its letter, name or code: reading takes a time in
    // proportion to the file.
    establishments.clear();
    QSet<QString> codes;
    if (inf.selectSection(QStringLiteral("Etablissements")))
        for (int i = 0; i < inf.lineCount(); ++i) {
            const QString code = inf.field(i, QStringLiteral("Code"));
            if (!code.isEmpty() && !codes.contains(code)) {
                codes.insert(code);
                establishments << code;
            }
        }
    establishments.sort();
    // Ordered by letter, so drives come out in the same order as addDrive keeps. try_emplace
    // leaves an entry already there untouched: a group on D: does not wipe the path that its drive
    // line gave.
    std::map<QString, QString> found; // letter "X:" -> its CheminLocal
    const auto foundDrive = [&](const QString& letter) {
        const QString l = bareLetter(letter);
        if (l.isEmpty())
            return QString();
        const QString key = l + QLatin1Char(':');
        found.try_emplace(key);
        return key;
    };
    const auto keepDrives = [&] {
        drives.clear();
        for (const auto& [letter, localPath] : found)
            drives.push_back({ letter, localPath });
    };
    // Holds indexes rather than pointers because groups grows while the lines are read.
    QHash<QString, std::size_t> known; // case-folded name -> index in groups
    for (std::size_t g = 0; g < groups.size(); ++g) {
        groups[g].drive.clear();
        known.insert(groups[g].name.toCaseFolded(), g);
    }
    // The drive that holds the file is listed even when the file does not mention it.
    foundDrive(driveOf(path));
    if (inf.selectSection(QStringLiteral("Unites")))
        for (int i = 0; i < inf.lineCount(); ++i) {
            const QString letter = foundDrive(inf.field(i, QStringLiteral("Lettre")));
            if (letter.isEmpty()) {
                keepDrives();
                throw failed(QStringLiteral("%1 : ligne d'unité sans lettre (%2)")
                                 .arg(path, inf.lines().at(i)));
            }
            // With two lines for one letter, the later path replaces the earlier.
            found[letter] = inf.field(i, QStringLiteral("CheminLocal"));
        }
    if (inf.selectSection(QStringLiteral("Groupes")))
        for (int i = 0; i < inf.lineCount(); ++i) {
            const QString name = inf.field(i, QStringLiteral("Groupe"));
            if (name.isEmpty())
                continue;
            // A drive named only by a group is added as well, with an empty local path. A blank
            // one leaves the group without a drive.
            const QString letter = foundDrive(inf.field(i, QStringLiteral("Unite")));
            const auto at = known.constFind(name.toCaseFolded());
            if (at != known.constEnd()) {
                groups[*at].drive = letter;
            } else {
                // The size is taken before push_back, which makes it the index of the new group.
                known.insert(name.toCaseFolded(), groups.size());
                groups.push_back({ name, letter });
            }
        }
    // Has to follow the loop: sorting makes the indexes in `known` wrong.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    keepDrives();
    // Upper-cased when read, so "linux" is accepted. serverFolder, interbasePath and serverName
    // choose by these exact words.
    if (platform != QLatin1String("WINDOWS") && platform != QLatin1String("LINUX"))
        throw failed(QStringLiteral("Le fichier de paramètres %1 ne désigne pas la plateforme du "
                                    "serveur (HostPlateforme : WINDOWS ou LINUX)")
                         .arg(path));
}

// Rebuilds the whole file from the fields, so any other content of the former one is dropped.
// Without a path it goes back to `file`.
void ParamInstall::save(const QString& path)
{
    const QString target = path.isEmpty() ? file : path;
    QStringList out { QStringLiteral("[General]") };
    const auto value = [&](const char* name, const QString& v) {
        if (!v.trimmed().isEmpty())
            out << QString::fromLatin1(name) + QLatin1Char('=') + v;
    };
    value("SourceMDP", sourceMdp);
    value("HostIBServer", host);
    // The effective path is written, not the raw field: a LINUX set with a blank hostPath gets
    // /usr/interbase. The drives below likewise get what serverFolder answers, so defaults become
    // explicit in the file.
    value("HostIBPath", interbasePath());
    value("HostPlateforme", platform);
    out << QString() << QStringLiteral("[Etablissements]");
    for (const QString& code : std::as_const(establishments))
        out << QStringLiteral("Code: ") + code;
    out << QString() << QStringLiteral("[Unites]");
    for (const Drive& d : drives)
        out << QStringLiteral("Lettre: %1; CheminLocal: %2").arg(d.letter, serverFolder(d));
    out << QString() << QStringLiteral("[Groupes]");
    for (const Group& g : groups)
        out << QStringLiteral("Groupe: %1; Unite: %2").arg(g.name, g.drive);
    // The result is not tested: if the folder is missing, the open below fails and reports it.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile replaces the target only at commit, so a failed write leaves the former file as it
    // was.
    QSaveFile f(target);
    const QByteArray bytes = (out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        file.clear();
        throw core::Failure(
            QStringLiteral("%1 : écriture impossible (%2)").arg(target, f.errorString()));
    }
    file = target;
}

void ParamInstall::loadForKind(bool network)
{
    const QString letter = sys::Settings::value(SetupKey, paramDriveValue(network)).toString();
    if (letter.trimmed().isEmpty())
        throw core::Failure(
            QStringLiteral("Aucun fichier de paramètres existant pour ce type d'installation"));
    const QString path = fileOnDrive(letter);
    // Also false when the letter has no folder, so load is not reached with an empty path.
    if (!moveFromOlderPlace(letter))
        throw core::Failure(QStringLiteral("Le fichier de paramètres n'existe pas"));
    load(path);
}

// The first line of `paramTxt` names the file. If that cannot be read, is blank or names no
// existing file, the drive recorded for the network kind is used instead. The older place is not
// tried here.
void ParamInstall::loadForClient(const QString& paramTxt)
{
    QString path;
    QFile named(paramTxt);
    if (named.open(QIODevice::ReadOnly))
        path = QString::fromUtf8(named.readLine()).trimmed();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        const QString letter = sys::Settings::value(SetupKey, paramDriveValue(true)).toString();
        path = letter.trimmed().isEmpty() ? QString() : fileOnDrive(letter);
    }
    const QString onServer
        = QStringLiteral("\r\ncertains éléments ne peuvent être supprimés sur le serveur");
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw core::Failure(
            QStringLiteral("Le fichier de paramètre réseau n'a pas été trouvé") + onServer);
    try {
        load(path);
    } catch (const core::Failure&) {
        // The detail given by load is replaced by what the failure means for the client.
        throw core::Failure(
            QStringLiteral("Le fichier de paramètre réseau n'a pas pu être chargé") + onServer);
    }
}

QString ParamInstall::parametersDrive() const
{
    return file.isEmpty() ? QString() : driveOf(file);
}

// A letter that is not listed, or has a blank local path, still gets the defaults. An empty letter
// makes the key ":", which matches no drive: a new server's dialog uses this to obtain the
// platform's default folder.
QString ParamInstall::serverFolder(const QString& letter) const
{
    const QString key = bareLetter(letter) + QLatin1Char(':');
    for (const Drive& d : drives)
        if (d.letter == key && !d.localPath.trimmed().isEmpty())
            return serverFolder(d);
    return serverFolder(Drive { key, {} });
}

// The order matters: a stated path comes first, then, with no host, the folder mounted on this
// machine, and only then the LINUX default. A WINDOWS server without a stated path gives an empty
// text.
QString ParamInstall::serverFolder(const Drive& drive) const
{
    if (!drive.localPath.trimmed().isEmpty())
        return drive.localPath.trimmed();
    if (host.isEmpty())
        return mountPoint(drive.letter);
    if (platform == QLatin1String("LINUX"))
        return QStringLiteral("/data/pelgar");
    return {};
}

QString ParamInstall::interbasePath() const
{
    if (hostPath.trimmed().isEmpty() && platform == QLatin1String("LINUX"))
        return QStringLiteral("/usr/interbase");
    return hostPath;
}

QString ParamInstall::serverName(const QString& letter, const QString& relative) const
{
    QString folder = serverFolder(letter);
    // `relative` is expected to start with its own separator, so one at the end of the folder is
    // dropped.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    const QString path = platform == QLatin1String("WINDOWS") && !host.isEmpty()
        ? folder + relative
        : folder + relativeWithSlashes(relative);
    return host.isEmpty() ? path : host + QLatin1Char(':') + path;
}

QString ParamInstall::safekeepDatabase() const
{
    const QString drive = parametersDrive();
    if (drive.isEmpty())
        return {};
    return serverName(drive, QStringLiteral("\\WinData\\safekeep\\safekeep.fdb"));
}

// Knows two forms: //srv/share and srv:/export both give SRV. A slash before the colon marks a
// plain path, so /dev/a:b gives an empty text, as does /dev/sda1.
QString serverOfShare(const QString& source)
{
    if (source.startsWith(QLatin1String("//")))
        return source.mid(2).section(QLatin1Char('/'), 0, 0).toUpper();
    const qsizetype colon = source.indexOf(QLatin1Char(':'));
    if (colon > 0 && !source.left(colon).contains(QLatin1Char('/')))
        return source.left(colon).toUpper();
    return {};
}

// Empty both for a letter without a folder and for a folder that comes from no server; servesDrive
// takes an empty server as this machine.
QString driveServer(const QString& letter)
{
    const QString folder = mountPoint(letter);
    return folder.isEmpty() ? QString() : serverOfShare(sys::NetworkDrives().connection(folder));
}

// With a server, the names are compared as text apart from case: a short name and its full domain
// name differ. Without one, the host must be a name of this machine, and a blank host counts as
// such: ("", "") is true, ("", "SRV") false.
bool servesDrive(const QString& host, const QString& server)
{
    const QString h = host.trimmed().toUpper();
    if (!server.isEmpty())
        return h == server.toUpper();
    return h.isEmpty() || h == QLatin1String("LOCALHOST")
        || h == QSysInfo::machineHostName().toUpper() || h.startsWith(QLatin1String("127."))
        || h == QLatin1String("::1");
}

// One zip at any depth is enough, and the search stops there. A letter without a folder counts as
// having none.
bool installationsReferTo(const QString& drive)
{
    const QString archives = onDrive(drive, QStringLiteral("\\WinData\\setupdesk"));
    return !archives.isEmpty()
        && QDirIterator(
            archives, { QStringLiteral("*.zip") }, QDir::Files, QDirIterator::Subdirectories)
               .hasNext();
}

QString referredFileRefusal()
{
    return QStringLiteral("Cette opération n'est pas possible,\r\ndes installations faisant "
                          "référence à ce fichier ont déjà été effectuées");
}

// Hosts are compared without regard to case: for SRV, srv and OTHER it returns one text, listing
// the two files of SRV, and leaves only OTHER in `sets`.
QStringList refuseSharedServers(std::vector<ParamInstall>& sets)
{
    QStringList refused, texts;
    for (const ParamInstall& set : sets) {
        const QString host = set.host.toUpper();
        if (refused.contains(host))
            continue;
        QStringList files;
        for (const ParamInstall& other : sets)
            if (other.host.toUpper() == host)
                files << other.file;
        if (files.size() < 2)
            continue;
        refused << host;
        texts << QString::number(files.size())
                + QStringLiteral(" fichiers setupdesk.ini ont été trouvés sur le serveur ") + host
                + QStringLiteral(" :\r\n") + QStringLiteral("\r\n- ")
                + files.join(QStringLiteral("\r\n- ")) + QStringLiteral("\r\n\r\nLe serveur ")
                + host + QStringLiteral(" ne peut donc pas être utilisé.");
    }
    // Erased after the loop, which still walks `sets` and needs all the files of a host to list
    // them.
    std::erase_if(
        sets, [&](const ParamInstall& set) { return refused.contains(set.host.toUpper()); });
    return texts;
}

} // namespace deploy
