// The parameter file: its layout read and written back, the platforms it accepts, the
// names the database server gives to files of its drives.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>

#include "deployment/common/ParamInstall.h"
#include "platform/core/Failure.h"
#include "platform/system/Settings.h"
#include "platform/testing/FailureText.h"

namespace
{

using deploy::ParamInstall;
using testing_failures::failureText;
using testing_files::readFile;
using testing_files::writeFile;

// The lines that leave a value out matter here: drive Q: has no local path and group OUTILS no
// drive. Other tests build variants by replacing the exact texts "HostIBServer=srv" and
// "HostPlateforme=LINUX"; if either is reworded here, the replacement finds nothing and those
// variants silently stay equal to this sample.
const QByteArray Sample
    = "[General]\r\nSourceMDP=0750001A\r\nHostIBServer=srv\r\n"
      "HostIBPath=/opt/firebird\r\nHostPlateforme=LINUX\r\n\r\n"
      "[Etablissements]\r\nCode: 0750001A\r\nCode: 0750002B\r\n\r\n"
      "[Unites]\r\nLettre: P:; CheminLocal: /srv/Pelgar\r\nLettre: Q:; CheminLocal: \r\n\r\n"
      "[Groupes]\r\nGroupe: GESTION; Unite: P:\r\nGroupe: OUTILS; Unite: \r\n";

// Loads the sample from a drive, checks what was understood, then saves it elsewhere and compares
// the whole text, so section order, blank lines and CRLF endings all count.
TEST(ParamInstall, AFileReadIsWrittenBackInTheSameLayout)
{
    QTemporaryDir dir;
    // The mount point is set through a free function and belongs to no ParamInstall, so each test
    // maps the letters it uses to its own temporary folder before asking for a path. "P" here and
    // "P:" below name the same drive.
    deploy::setMountPoint("P", dir.filePath("p"));
    const QString path = writeFile(ParamInstall::fileOnDrive("P:"), Sample);
    EXPECT_EQ(path, dir.filePath("p/WinAppli/setupdesk/Param/setupdesk.ini"));
    ParamInstall p;
    ASSERT_NO_THROW(p.load(path));
    EXPECT_EQ(p.host, "srv");
    EXPECT_EQ(p.establishments, (QStringList { "0750001A", "0750002B" }));
    // The load was given a path and no letter; the set still has to answer with a drive letter.
    EXPECT_EQ(p.parametersDrive(), "P:");
    // Q: counts although its local path is empty. The check is fatal because a wrong list would
    // make the rest meaningless.
    ASSERT_EQ(p.drives.size(), 2u);
    // The group is written GESTION in the file, so the lookup ignores case. The result is
    // dereferenced unchecked: the group has to exist.
    EXPECT_EQ(p.group("gestion")->drive, "P:");
    EXPECT_TRUE(p.group("OUTILS")->drive.isEmpty());

    // A drive without a local path is written with the path the Linux server gives it.
    const QString copy = dir.filePath("copie.ini");
    ASSERT_NO_THROW(p.save(copy));
    // Only the line of Q: may differ. The replacement works on a copy, since QByteArray::replace
    // changes the array it is called on.
    EXPECT_EQ(QString::fromUtf8(readFile(copy)),
        QString::fromUtf8(QByteArray(Sample).replace(
            "Lettre: Q:; CheminLocal: \r\n", "Lettre: Q:; CheminLocal: /data/pelgar\r\n")));
    // Saving also changes the set's current file: it is now the copy, no longer the path it was
    // loaded from.
    EXPECT_EQ(p.file, copy);
}

// The defaults written: the server's installation folder on Linux, and each drive's local
// path as the server sees it (the drive's own folder on a machine without server).
TEST(ParamInstall, AFileIsWrittenWithTheDefaultsOfItsPlatform)
{
    QTemporaryDir dir;
    deploy::setMountPoint("X", dir.filePath("x"));
    struct Case {
        const char* host;
        const char* platform;
        const char* hostPath;
        const char* localPath;
        QString interbase, general, drive;
    };
    // A given path wins over its default: /opt/firebird is kept, an empty one on LINUX becomes
    // /usr/interbase. WINDOWS has no default, so the HostIBPath line is left out and CheminLocal
    // stays empty. Without a host the HostIBServer line goes too, but the LINUX folder is still
    // written.
    const Case cases[] = {
        { "srv", "LINUX", "", "", "/usr/interbase",
            "HostIBServer=srv\r\nHostIBPath=/usr/interbase\r\nHostPlateforme=LINUX",
            "/data/pelgar" },
        { "srv", "LINUX", "/opt/firebird", "/srv/p", "/opt/firebird",
            "HostIBServer=srv\r\nHostIBPath=/opt/firebird\r\nHostPlateforme=LINUX", "/srv/p" },
        { "srv", "WINDOWS", "", "", "", "HostIBServer=srv\r\nHostPlateforme=WINDOWS", "" },
        { "srv", "WINDOWS", "", "D:\\Partage", "", "HostIBServer=srv\r\nHostPlateforme=WINDOWS",
            "D:\\Partage" },
        { "", "LINUX", "", "", "/usr/interbase",
            "HostIBPath=/usr/interbase\r\nHostPlateforme=LINUX", dir.filePath("x") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.platform + " " + c.localPath);
        ParamInstall p;
        p.host = QString::fromUtf8(c.host);
        p.platform = QString::fromUtf8(c.platform);
        p.hostPath = QString::fromUtf8(c.hostPath);
        p.addDrive("X:");
        // The drive was just added to an empty set, so front() is X:. An empty value here is what
        // asks for the default.
        p.drives.front().localPath = QString::fromUtf8(c.localPath);
        EXPECT_EQ(p.interbasePath(), c.interbase);
        ASSERT_NO_THROW(p.save(dir.filePath("p.ini")));
        // Every case saves to the same p.ini, so a save has to replace the former content.
        // Sections without entries keep their heading.
        EXPECT_EQ(QString::fromUtf8(readFile(dir.filePath("p.ini"))),
            "[General]\r\n" + c.general
                + "\r\n\r\n[Etablissements]\r\n\r\n[Unites]\r\nLettre: X:; CheminLocal: " + c.drive
                + "\r\n\r\n[Groupes]\r\n");
    }
}

// A missing key, an empty value and an unknown platform all end in the same message, which names
// the file and the two values accepted.
TEST(ParamInstall, AFileWithoutAServedPlatformIsRefusedByName)
{
    QTemporaryDir dir;
    struct Case {
        const char* general;
        bool accepted;
    };
    // The value is compared without regard to case: "windows" passes. The last case has a valid
    // section and another key, but no HostPlateforme at all.
    const Case cases[] = {
        { "HostPlateforme=LINUX", true },
        { "HostPlateforme=windows", true },
        { "HostPlateforme=NOVELL", false },
        { "HostPlateforme=", false },
        { "SourceMDP=0750001A", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.general);
        const QString path = writeFile(
            dir.filePath("setupdesk.ini"), QByteArray("[General]\r\n") + c.general + "\r\n");
        ParamInstall p;
        // failureText runs the call and returns the text of what it threw, or "(no failure)" when
        // it returned normally, so both outcomes can be compared as strings.
        const QString thrown = failureText([&] { p.load(path); });
        if (c.accepted) {
            EXPECT_EQ(thrown, "(no failure)");
            continue;
        }
        EXPECT_EQ(thrown,
            QStringLiteral("Le fichier de paramètres %1 ne désigne pas la plateforme du "
                           "serveur (HostPlateforme : WINDOWS ou LINUX)")
                .arg(path));
        EXPECT_TRUE(p.file.isEmpty());
    }
}

// Every way a file is refused throws the text that says why, and leaves the set without a
// file (a load names its file before it reads it).
TEST(ParamInstall, ARefusedFileThrowsTheTextThatSaysWhy)
{
    QTemporaryDir dir;
    deploy::setMountPoint("L", dir.filePath("l"));
    deploy::setMountPoint("M", dir.filePath("m"));
    // M: gets a file whose first key stands before any section, which makes it corrupt. L: is
    // mounted but gets no file, for the case where the drive is known and its file absent.
    writeFile(ParamInstall::fileOnDrive("M:"), "HostPlateforme=LINUX\r\n[General]\r\n");
    const QString absent = dir.filePath("absent.ini");
    const QString written = writeFile(dir.filePath("setupdesk.ini"), "");
    const QString corrupt = writeFile(dir.filePath("corrompu.ini"), "HostPlateforme=LINUX\r\n");
    const QString noLetter = writeFile(dir.filePath("unites.ini"),
        "[General]\r\nHostPlateforme=LINUX\r\n[Unites]\r\nCheminLocal: /srv\r\n");
    // A folder bearing a file's name exists but cannot be read as a file, so it has to give the
    // reading error and not "introuvable".
    const QString folder = dir.filePath("dossier.ini");
    QDir().mkpath(folder);
    // The parent of this path is a regular file, so no folder can be made there and the save has
    // to fail.
    const QString underAFile = written + "/setupdesk.ini";
    struct Case {
        const char* what;
        std::function<void(ParamInstall&)> run;
        QString text; // the whole text, or its beginning when it ends with "("
    };
    // The local kind's set, its drive given first.
    const auto forKind = [](const char* drive) {
        // The drive is captured by value because the returned function runs after forKind has
        // ended; a reference to its parameter would dangle.
        return [drive](ParamInstall& p) {
            // The setting outlives a case, so it is written just before each load. The empty drive
            // of the first such case clears whatever an earlier test left.
            sys::Settings::setValue(
                deploy::SetupKey, "Local", drive, sys::Settings::Layer::Machine);
            p.loadForKind(false);
        };
    };
    const Case cases[] = {
        { "absent", [&](ParamInstall& p) { p.load(absent); },
            QStringLiteral("Fichier %1 introuvable").arg(absent) },
        { "a folder", [&](ParamInstall& p) { p.load(folder); },
            QStringLiteral("%1 : lecture impossible (").arg(folder) },
        { "a line before any section", [&](ParamInstall& p) { p.load(corrupt); },
            QStringLiteral("Fichier %1 corrompu").arg(corrupt) },
        { "a drive without a letter", [&](ParamInstall& p) { p.load(noLetter); },
            QStringLiteral("%1 : ligne d'unité sans lettre (CheminLocal: /srv)").arg(noLetter) },
        { "no drive for the kind", forKind(""),
            QStringLiteral("Aucun fichier de paramètres existant pour ce type d'installation") },
        { "no file on the kind's drive", forKind("L:"),
            QStringLiteral("Le fichier de paramètres n'existe pas") },
        { "a corrupt file on the kind's drive", forKind("M:"),
            QStringLiteral("Fichier %1 corrompu").arg(ParamInstall::fileOnDrive("M:")) },
        { "written where a file stands",
            [&](ParamInstall& p) {
                p.platform = "LINUX";
                p.save(underAFile);
            },
            QStringLiteral("%1 : écriture impossible (").arg(underAFile) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParamInstall p;
        const QString thrown = failureText([&] { c.run(p); });
        if (c.text.endsWith(QLatin1Char('(')))
            EXPECT_TRUE(thrown.startsWith(c.text)) << thrown.toStdString();
        else
            EXPECT_EQ(thrown, c.text);
        // This holds for the refused save as well: the set does not keep the path it failed to
        // write.
        EXPECT_TRUE(p.file.isEmpty());
    }
}

// A client installation finds the server's set through the path its uninstall archive
// kept, else through the network kind's drive.
TEST(ParamInstall, AClientFindsTheServersSetFromItsArchiveElseFromTheNetworkDrive)
{
    QTemporaryDir dir;
    deploy::setMountPoint("P", dir.filePath("p"));
    deploy::setMountPoint("R", dir.filePath("r"));
    // This file lies outside the mapped drives' usual place, so only Param.txt can lead to it.
    // Each variant has its own host, which tells below which file was loaded; the accent also
    // checks that the text is read as UTF-8.
    const QString kept = writeFile(dir.filePath("ailleurs/setupdesk.ini"),
        QByteArray(Sample).replace("HostIBServer=srv", "HostIBServer=gardé"));
    writeFile(ParamInstall::fileOnDrive("R:"),
        QByteArray(Sample).replace("HostIBServer=srv", "HostIBServer=reseau"));
    // A file that is there but refused for its platform, to tell "not loaded" from "not found".
    const QString novell = writeFile(dir.filePath("novell.ini"),
        QByteArray(Sample).replace("HostPlateforme=LINUX", "HostPlateforme=NOVELL"));
    const QString notFound = "Le fichier de paramètre réseau n'a pas été trouvé\r\ncertains "
                             "éléments ne peuvent être supprimés sur le serveur";
    const QString notLoaded = "Le fichier de paramètre réseau n'a pas pu être chargé\r\ncertains "
                              "éléments ne peuvent être supprimés sur le serveur";
    struct Case {
        // Null and empty differ: {} leaves Param.txt absent, while "" writes an empty one. Both
        // fall back to the network drive.
        QByteArray paramTxt; // its content; null: no such file
        QString networkDrive;
        QString host; // of the set loaded; null: the error below
        QString error;
    };
    // The archive's path is the first line, trimmed; later lines are ignored. If it names a
    // missing file, R: is used instead. If the file exists but is refused, as novell.ini is, there
    // is no fallback: the load fails although R: holds a good set.
    const Case cases[] = {
        { kept.toUtf8() + "\n", "R:", "gardé", {} },
        { "  " + kept.toUtf8() + "  \r\nautre ligne\r\n", "", "gardé", {} },
        { dir.filePath("absent.ini").toUtf8() + "\n", "R:", "reseau", {} },
        { {}, "R:", "reseau", {} },
        { "", "R:", "reseau", {} },
        { {}, "", {}, notFound },
        { {}, "P:", {}, notFound }, // the drive has no parameter file
        { novell.toUtf8(), "R:", {}, notLoaded },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paramTxt.toStdString() + " / " + c.networkDrive.toStdString());
        const QString paramTxt = dir.filePath("Param.txt");
        // Removes the previous case's file, otherwise a case meant to have no Param.txt would find
        // the old one.
        QFile::remove(paramTxt);
        if (!c.paramTxt.isNull())
            writeFile(paramTxt, c.paramTxt);
        sys::Settings::setValue(
            deploy::SetupKey, "Reseau", c.networkDrive, sys::Settings::Layer::Machine);
        ParamInstall p;
        const QString thrown = failureText([&] { p.loadForClient(paramTxt); });
        if (!c.host.isNull()) {
            EXPECT_EQ(thrown, "(no failure)");
            EXPECT_EQ(p.host, c.host);
        } else
            EXPECT_EQ(thrown, c.error);
    }
}

// With a host, the name is "host:" followed by the drive's local path and the file's path, in the
// separators of the server's platform. Without one, it is a plain path on this machine.
TEST(ParamInstall, TheServerNamesFilesOfItsDrivesKeepingTheirCase)
{
    QTemporaryDir dir;
    deploy::setMountPoint("X", dir.filePath("x"));
    struct Case {
        const char* host;
        const char* platform;
        const char* localPath;
        const char* name;
    };
    const QString local = dir.filePath("x") + "/WinData/APP/Base.fdb";
    // The same request gives srv:/data/Pelgar/WinData/APP/Base.fdb on LINUX and
    // srv:D:\Public\WinData\APP\Base.fdb on WINDOWS. With no local path, LINUX falls back to
    // /data/pelgar.
    const Case cases[] = {
        { "srv", "LINUX", "/data/Pelgar", "srv:/data/Pelgar/WinData/APP/Base.fdb" },
        { "srv", "LINUX", "", "srv:/data/pelgar/WinData/APP/Base.fdb" },
        { "srv", "WINDOWS", "D:\\Public", "srv:D:\\Public\\WinData\\APP\\Base.fdb" },
        { "", "LINUX", "", "" }, // the drive's own mount point
    };
    for (const Case& c : cases) {
        ParamInstall p;
        p.host = QString::fromUtf8(c.host);
        p.platform = QString::fromUtf8(c.platform);
        p.addDrive("x:");
        p.drives.front().localPath = QString::fromUtf8(c.localPath);
        const QString expected = *c.name ? QString::fromUtf8(c.name) : local;
        // The drive was added as "x:" and is asked for as "X:", so letters match in either case.
        // The backslashes of the request become slashes except for WINDOWS.
        EXPECT_EQ(p.serverName("X:", "\\WinData\\APP\\Base.fdb"), expected) << c.platform;
    }
    // The installation's kind names the drive of its file in the machine layer.
    writeFile(ParamInstall::fileOnDrive("X:"), "[General]\r\nHostPlateforme=LINUX\r\n");
    sys::Settings::setValue(deploy::SetupKey, "Local", "X:", sys::Settings::Layer::Machine);
    ParamInstall p;
    ASSERT_NO_THROW(p.loadForKind(false));
    // The file names no host and lists no drive, so the path comes from the mount point of X: and
    // has no server prefix.
    EXPECT_EQ(p.safekeepDatabase(), dir.filePath("x") + "/WinData/safekeep/safekeep.fdb");
}

// The file at its older place is moved to its place; one already at its place is used as it
// is; a place that cannot be made is said with its folder.
TEST(ParamInstall, TheFileMovesFromItsOlderPlace)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        bool current, older, blocked;
        bool found;
        const char* failure;
    };
    const Case cases[] = {
        { "at its place", true, true, false, true, nullptr },
        { "at its older place", false, true, false, true, nullptr },
        { "nowhere", false, false, false, false, nullptr },
        { "its place cannot be made", false, true, true, false,
            "Impossible de créer le répertoire \"%1\"" },
    };
    // Each case takes the next letter, D: to G:, and so a mount folder of its own; files left by
    // one case cannot satisfy another.
    char letter = 'D';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString drive = QString(QLatin1Char(letter++)) + ':';
        const QString mount = dir.filePath(drive.left(1));
        deploy::setMountPoint(drive, mount);
        const QString current = deploy::ParamInstall::fileOnDrive(drive);
        const QString older = mount + "/WinData/setupdesk/Param/setupdesk.ini";
        // The two places hold different platforms, so the one loaded at the end tells which file
        // is now in place: LINUX for the file already there, WINDOWS for the one moved.
        if (c.current)
            writeFile(current, "[General]\r\nHostPlateforme=LINUX\r\n");
        if (c.older)
            writeFile(older, "[General]\r\nHostPlateforme=WINDOWS\r\n");
        // A regular file takes the name of the WinAppli folder, so the folders below it cannot be
        // created.
        if (c.blocked)
            writeFile(mount + "/WinAppli", "un fichier à la place du dossier");
        if (c.failure) {
            try {
                deploy::ParamInstall::moveFromOlderPlace(drive);
                ADD_FAILURE() << "no failure";
            } catch (const core::Failure& f) {
                EXPECT_EQ(
                    f.text(), QString::fromUtf8(c.failure).arg(QFileInfo(current).absolutePath()));
            }
            // A failed move must not cost the only copy: the older file is still there.
            EXPECT_TRUE(QFileInfo::exists(older));
            continue;
        }
        // The result says whether a file is at its place afterwards, not whether one was moved: it
        // is true as well when nothing had to move.
        EXPECT_EQ(deploy::ParamInstall::moveFromOlderPlace(drive), c.found);
        EXPECT_EQ(QFileInfo::exists(current), c.found);
        // Moved: the older folder is gone; a file already at its place leaves the older alone.
        EXPECT_EQ(QFileInfo::exists(mount + "/WinData/setupdesk/Param"), c.current && c.older);
        if (c.found) {
            deploy::ParamInstall set;
            ASSERT_NO_THROW(set.load(current));
            EXPECT_EQ(set.platform, c.current ? "LINUX" : "WINDOWS");
        }
    }
}

// A network parameter file is taken only on a drive of the server it names; several files of
// one server make it unusable.
TEST(ParamInstall, AFileServesTheDriveOfItsServerAndAServerOfSeveralFilesIsRefused)
{
    struct Share {
        const char* source;
        const char* server;
    } const shares[] = {
        { "//srv-economat/pelgar", "SRV-ECONOMAT" },
        { "//Srv/Pelgar/WinData", "SRV" },
        { "srv:/export/pelgar", "SRV" },
        { "/dev/sda1", "" },
        { "", "" },
    };
    for (const Share& c : shares)
        EXPECT_EQ(deploy::serverOfShare(QString::fromUtf8(c.source)), QString::fromUtf8(c.server))
            << c.source;

    struct Match {
        QString host;
        QString server; // the drive's; empty for a folder of this machine
        bool serves;
    } const matches[] = {
        { "srv", "SRV", true },
        { "autre", "SRV", false },
        { "", "SRV", false },
        { "", "", true },
        { "localhost", "", true },
        { "127.0.0.1", "", true },
        { QSysInfo::machineHostName(), "", true },
        { "srv", "", false },
    };
    for (const Match& c : matches)
        EXPECT_EQ(deploy::servesDrive(c.host, c.server), c.serves)
            << c.host.toStdString() << " / " << c.server.toStdString();

    std::vector<ParamInstall> sets(4);
    // "srv" and "SRV" are one server written two ways, so sets 0 and 2 collide while the other two
    // stand alone.
    const char* hosts[] = { "srv", "autre", "SRV", "encore" };
    for (size_t i = 0; i < sets.size(); ++i) {
        sets[i].host = QString::fromLatin1(hosts[i]);
        sets[i].file = QStringLiteral("/mnt/%1/WinAppli/setupdesk/Param/setupdesk.ini").arg(i);
    }
    // The vector is changed in place: both sets of the shared server are removed, neither being
    // preferred, and the others keep their order. One text is returned for that server, listing
    // its files.
    const QStringList refusals = deploy::refuseSharedServers(sets);
    EXPECT_EQ(refusals,
        QStringList { "2 fichiers setupdesk.ini ont été trouvés sur le serveur SRV :\r\n\r\n- "
                      "/mnt/0/WinAppli/setupdesk/Param/setupdesk.ini\r\n- "
                      "/mnt/2/WinAppli/setupdesk/Param/setupdesk.ini\r\n\r\nLe serveur SRV ne "
                      "peut donc pas être utilisé." });
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].host, "autre");
    EXPECT_EQ(sets[1].host, "encore");
}

} // namespace
