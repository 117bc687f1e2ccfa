/*
 * Backs up, restores and rebuilds the databases registered for an application. A backup has the
 * server tools write one image per database into a temporary folder, then packs the images with an
 * "iNFO.TXT" into a dated zip; a restore maps each entry back to its database by the same naming
 * rule, restores it into a new file and exchanges all files at the end. An optimisation chains
 * both halves, without their own history rows, while the databases stay shut down. Both halves
 * share the engine's tools, its cancel callback and its journal, and the free functions hold the
 * naming and text rules on which writing and reading an archive must agree.
 */
#include "deployment/safekeep/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <type_traits>

#include "platform/archive/Zip.h"
#include "platform/system/FileVersion.h"
#include "platform/system/IniFile.h"
#include "platform/system/Settings.h"

namespace safekeep
{
namespace
{

// For failures with no server tool run behind them: the tool part of the Failure stays empty, so
// traced() adds no tool detail to the journal.
[[noreturn]] void raise(const QString& text)
{
    throw Failure(text, std::nullopt);
}

QString programVersion()
{
    const QStringList parts = sys::FileVersion::own().split(QLatin1Char('.'));
    if (parts.size() < 4)
        return QStringLiteral("?.?.?");
    return QStringLiteral("%1.%2.%3 (build %4)").arg(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace

QString commonFolder(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    // Starts from the first path's folder and only ever shortens it, so a folder that fitted the
    // earlier paths still fits them and one pass is enough. With "/a/b/x.gdb" and "/a/c/y.gdb",
    // "/a/b" does not hold the second path, is cut to "/a", and the result is "/a/".
    QString candidate = QFileInfo(paths.front()).absolutePath();
    for (const QString& path : paths) {
        // The "/" added to the candidate keeps "/data/base" from matching "/data/base2/x.gdb". The
        // root is accepted apart, because "/" plus "/" would match no ordinary path and the loop
        // would not end.
        while (!candidate.isEmpty()
            && !(
                path.startsWith(candidate + QLatin1Char('/')) || candidate == QLatin1String("/"))) {
            const qsizetype slash = candidate.lastIndexOf(QLatin1Char('/'));
            // A slash at position 0 leaves the root itself; no slash at all leaves an empty text,
            // which ends the loop and means that no folder is shared.
            candidate = slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString())
                                   : candidate.left(slash);
        }
        if (candidate.isEmpty())
            return {};
    }
    // The root already ends with its slash. The final "/" matters to callers: imageEntry() cuts
    // exactly this many characters off a database's path.
    return candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/');
}

QString archiveName(const QString& folder, const QDate& day)
{
    const QDir dir(folder);
    QString name;
    // A first backup on 7 March 2024 is "24030701.zip", the next one that day "24030702.zip". The
    // fixed widths make the order of names the order of backups, which archives() relies on to
    // list the newest first.
    for (int n = 1; n <= 99; ++n) {
        name = dir.filePath(QStringLiteral("%1%2%3%4.zip")
                                .arg(day.year() - 2000, 2, 10, QLatin1Char('0'))
                                .arg(day.month(), 2, 10, QLatin1Char('0'))
                                .arg(day.day(), 2, 10, QLatin1Char('0'))
                                .arg(n, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(name))
            break;
    }
    return name;
}

QString imageEntry(const QString& database, const QString& common)
{
    // `common` must be a prefix of the path and end with "/", as commonFolder() returns it.
    // "/data/app/sub/x.gdb" under "/data/app/" leaves "sub/x.gdb", hence the entry "sub/x.gbk".
    QString relative = database.mid(common.size());
    const QFileInfo info(relative);
    // QFileInfo gives "." as the path of a bare file name; it is dropped so that the entry is
    // "x.gbk" and not "./x.gbk".
    const QString folder
        = info.path() == QLatin1String(".") ? QString() : info.path() + QLatin1Char('/');
    // Only the last extension is replaced: "a.b.gdb" gives "a.b.gbk".
    return folder + info.completeBaseName() + QStringLiteral(".gbk");
}

namespace
{

// Written in upper case because it is compared with folded text, as is the folder name below,
// whose final "/" lets it be appended straight to a common folder.
const QString Dovren = QStringLiteral("DOVREN2002");
const QString DovrenFolder = QStringLiteral("BDD/");

// A path from its drive's "WinData" folder on, folded; the whole path folded without one.
QString underDrive(const QString& path)
{
    const QString f = folded(path);
    const qsizetype at = f.indexOf(QLatin1String("/WINDATA/"));
    return at < 0 ? f : f.mid(at);
}

} // namespace

QString archiveFolderFor(const QString& appli, const QString& archiveFolder, const QString& here)
{
    // With the archive's folder "/mnt/c/WinData/App/" and `here` "/home/u/WinData/App/BDD/", both
    // sides reduce to "/WINDATA/APP/BDD/", so "/mnt/c/WinData/App/BDD/" is returned.
    // `archiveFolder` needs its final "/" for this to match.
    if (folded(appli) == Dovren && underDrive(here) == underDrive(archiveFolder + DovrenFolder))
        return archiveFolder + DovrenFolder;
    return archiveFolder;
}

QString imageTarget(const QString& appli, const QString& entry, const QString& common)
{
    // Without this case the entry would be looked for as "BDD/DOVREN.gbk" below a folder that is
    // already "BDD", and restoreNow() would find no registered database for it.
    if (folded(appli) == Dovren && folded(entry) == QLatin1String("BDD/DOVREN.GBK")
        && folded(common).endsWith(QLatin1Char('/') + DovrenFolder))
        return QStringLiteral("DOVREN.gbk");
    return entry;
}

QByteArray infoText(const QString& appli, const QString& common, const QDateTime& when,
    const QString& comment, const QString& version)
{
    // archives() reads this text back: the section, the keys and the date format have to change on
    // both sides together. The values are passed in a single arg() call, so a "%1" typed in the
    // comment is kept as it is and not replaced by a later value.
    const QString text
        = QStringLiteral("[PARAMS_INSTALL]\r\nNOMAPP=%1\r\nREPBASE=%2\r\nDATESVG=%3\r\n"
                         "COMMENT=%4\r\nVERSION_SAFEKEEP=%5\r\n")
              .arg(appli, common, when.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), comment,
                  version);
    return text.toUtf8();
}

QString driveC()
{
    const QString c = sys::Settings::value(
        QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Drives"), QStringLiteral("C"))
                          .toString();
    // A setting that is present but empty counts as missing.
    return c.isEmpty() ? QDir::homePath() : c;
}

QString defaultBackupFolder(const QString& appli)
{
    return QDir(driveC()).filePath(QStringLiteral("WinData/Svg/") + appli);
}

QString optimisationFolder(const QString& host, const QString& appli)
{
    // An empty host is given the name "local", so the path keeps one folder level for the host and
    // one for the application.
    return QDir(driveC()).filePath(
        QStringLiteral("WinData/Svg/opt/%1/%2")
            .arg(host.isEmpty() ? QStringLiteral("local") : host, appli));
}

void writeTrace(const QString& folder, const QString& prefix, const QStringList& lines,
    bool compact, const QString& extension)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // Both formats run from the year down to the millisecond with fixed widths, so sorting the
    // names sorts the files by age; the pruning below depends on it.
    const QString stamp = QDateTime::currentDateTime().toString(
        compact ? QStringLiteral("yyyyMMddhhmmsszzz") : QStringLiteral("yyyy-MM-dd hh-mm-ss-zzz"));
    QFile f(QDir(folder).filePath(prefix + stamp + extension));
    // The permissions are given at the opening, so the file is created for its owner only instead
    // of being restricted afterwards.
    if (f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    f.close();
    // The pattern holds the prefix and the extension, so each kind of trace is counted apart: "SVG
    // " files never push out "RST " files. Names come oldest first, and with 12 files the first
    // two are removed.
    QStringList names = QDir(folder).entryList(
        { prefix + QLatin1Char('*') + extension }, QDir::Files, QDir::Name);
    while (names.size() > 10)
        QFile::remove(QDir(folder).filePath(names.takeFirst()));
}

// A core::Failure but not a deploy::ToolError, so handlers written for tool errors let a cancel
// pass through unchanged.
Engine::Cancelled::Cancelled()
    : core::Failure(QStringLiteral("Traitement interrompu par l'utilisateur"))
{
}

QStringList imagesOf(const QStringList& entries)
{
    QStringList images;
    // The comparison is made on the folded name, so "x.gbk" and "X.GBK" both count. A folder entry
    // ends with "/" and "iNFO.TXT" has another extension, so neither is taken for an image.
    for (const QString& entry : entries)
        if (folded(entry).endsWith(QLatin1String(".GBK")))
            images << entry;
    return images;
}

QString noValidImage(const QString& where)
{
    return QStringLiteral("Aucune image de sauvegarde valide n'a été trouvée sur '%1'").arg(where);
}

QString optimisationInUse()
{
    return QStringLiteral("Désolé ! L'optimisation n'a pu avoir lieu car l'application que vous "
                          "souhaitez optimiser, est en cours d'utilisation.");
}

QString restoreInUse()
{
    return QStringLiteral("La restauration n'a pu avoir lieu car l'application que vous "
                          "souhaitez restaurer est en cours d'utilisation.");
}

Engine::Engine(SafekeepDb& safekeep, deploy::ServerTools& tools)
    : safekeep_(safekeep)
    , tools_(tools)
{
    // The callback is looked up at each call, so one set or changed after construction is obeyed,
    // and none at all means go on. The lambda holds `this`: the engine must stay at its address
    // and alive as long as the tools may call it.
    tools_.keepGoing = [this] { return !keepGoing || keepGoing(); };
}

void Engine::step(const QString& text)
{
    // The journal gets the step even when no progress callback is set.
    journal_ << QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss ")) + text;
    if (onStep)
        onStep(text);
}

template <typename Work> auto Engine::traced(const QString& title, Work work)
{
    // Only the outermost operation clears the journal, and only it writes the file when the depth
    // is back to 0; an operation run inside another adds its lines to the same journal.
    if (depth_++ == 0)
        journal_.clear();
    journal_ << QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss "))
            + title;
    // Has to run once on every way out: a missed call would leave the depth above 0, and later
    // operations would neither clear nor write their journal.
    const auto finish = [this](const QStringList& end) {
        journal_ << end;
        if (--depth_ == 0)
            writeTrace(
                journalFolder, QStringLiteral("DMSvg"), journal_, true, QStringLiteral(".log"));
    };
    try {
        // Work that returns nothing has no value to print or hand back. Otherwise the result goes
        // into the end line, so its type must be one that QString::arg() accepts.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            finish({ title + QStringLiteral(" : terminé") });
        } else {
            auto result = work();
            finish({ title + QStringLiteral(" : terminé (%1)").arg(result) });
            return result;
        }
    } catch (const Cancelled&) {
        // A cancel is logged as the user's interruption, not as a failure. Here and in the
        // handlers below, the bare throw passes the same exception on with its own type.
        finish({ title + QStringLiteral(" : interrompu par l'utilisateur") });
        throw;
    } catch (const Failure& f) {
        QStringList end { title + QStringLiteral(" : échec : ") + QString::fromUtf8(f.what()) };
        // When a server tool failed, its detail goes into the journal after the message.
        if (f.tool)
            end << f.tool->detail();
        finish(end);
        throw;
    } catch (const std::exception& e) {
        finish({ title + QStringLiteral(" : échec : ") + QString::fromUtf8(e.what()) });
        throw;
    }
}

void Engine::recoverKilledRestores(const Module& module, deploy::ServerTools& tools)
{
    for (const RegisteredBase& b : module.bases)
        tools.recoverKilledRestore(b.path);
}

void Engine::check()
{
    // Without a callback nothing can be cancelled.
    if (keepGoing && !keepGoing())
        throw Cancelled();
}

QString Engine::backup(const Module& module, const QString& folder, const QString& comment,
    bool defaultPlace, bool historyAsOptimisation)
{
    return traced(QStringLiteral("Sauvegarde de %1 dans %2").arg(module.appli, folder), [&] {
        return backupNow(module, folder, comment, defaultPlace, historyAsOptimisation, true);
    });
}

QString Engine::backupNow(const Module& module, const QString& folder, const QString& comment,
    bool defaultPlace, bool historyAsOptimisation, bool record)
{
    QStringList paths;
    for (const RegisteredBase& b : module.bases)
        paths << b.path;
    const QString common = commonFolder(paths);
    // The images live here only until they are packed; the folder and its content are removed when
    // the function is left, by a return or by an exception.
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("SvgBck-XXXXXX")));
    if (!work.isValid())
        raise(QStringLiteral("Impossible de créer le répertoire de travail"));
    // Taken once, before the first database, and used for both the archive's name and its DATESVG:
    // a backup begun at 23:58 and ended after midnight carries the same day in both.
    const QDateTime started = QDateTime::currentDateTime();
    std::vector<std::pair<QString, QString>> images; // entry, file
    for (const RegisteredBase& b : module.bases) {
        check();
        step(QStringLiteral("Sauvegarde de %1").arg(b.path));
        const QString entry = imageEntry(b.path, common);
        const QString image = QDir(work.path()).filePath(entry);
        // An entry may contain folders, as in "sub/x.gbk", and they must exist before the tool
        // writes the image.
        if (!QDir().mkpath(QFileInfo(image).absolutePath()))
            raise(QStringLiteral("Impossible de créer le répertoire\r\n\"%1\"").arg(image));
        try {
            tools_.backup(b.path, image);
        } catch (const deploy::ToolError& e) {
            // The tool's output is saved before check(), which may throw. A stop asked during the
            // run also makes the tool fail, so check() comes before the error is built and the
            // user sees an interruption, not a backup error.
            writeTrace(traceFolder, QStringLiteral("SVG "), tools_.output());
            check();
            throw Failure(
                QStringLiteral("Erreur lors du backup de la base %1\r\n%2").arg(b.path, e.text()),
                e.tool);
        }
        writeTrace(traceFolder, QStringLiteral("SVG "), tools_.output());
        images.emplace_back(entry, image);
    }
    check();
    step(QStringLiteral("Compression de l'image de sauvegarde"));
    // The destination is created only once every image is made, so a failed or cancelled tool run
    // leaves nothing there.
    if (!QDir().mkpath(folder))
        raise(QStringLiteral("Impossible de créer le répertoire \"%1\"").arg(folder));
    const QString zip = archiveName(folder, started.date());
    archive::ZipWriter writer;
    try {
        writer.open(zip, archive::ZipWriter::Mode::Create);
        for (const auto& [entry, file] : images)
            writer.addFile(entry, file);
        // This entry is what lets archives() tell which application the zip belongs to and when it
        // was made; a zip without it is listed in the notes only.
        writer.addData(QStringLiteral("iNFO.TXT"),
            infoText(module.appli, common, started, comment, programVersion()));
        // The callback's false stops the writing, which then ends in the handler below.
        writer.commit([this](double) { return !keepGoing || keepGoing(); });
    } catch (const core::Failure& e) {
        // A stop asked meanwhile is told as the user's; any other failure as the backup's.
        writer.discard();
        // It throws on a cancel, which is why the unfinished archive is discarded first.
        check();
        raise(e.text());
    }
    // The archive holds the databases' content: it is its owner's only, as they are.
    QFile::setPermissions(zip, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString suffix = historyAsOptimisation ? QStringLiteral(" - Sauvegarde") : QString();
    // optimise() writes its own two rows once the restore has succeeded too.
    if (!record)
        return zip;
    // An archive and its history row exist together: when the row cannot be written, the zip just
    // made is removed and the database's error goes on to the caller.
    try {
        safekeep_.addHistory(module.appli, QLatin1Char('B'), defaultPlace, comment + suffix, zip);
    } catch (...) {
        QFile::remove(zip);
        throw;
    }
    return zip;
}

std::vector<ArchiveInfo> Engine::archives(
    const QString& appli, const QString& folder, QStringList* notes)
{
    std::vector<ArchiveInfo> found;
    QStringList names = QDir(folder).entryList(
        { QStringLiteral("*.zip"), QStringLiteral("*.ZIP") }, QDir::Files, QDir::Name);
    // Names are "yymmddnn.zip", so reversed name order puts the newest backup first without
    // opening any archive.
    std::reverse(names.begin(), names.end());
    for (const QString& name : std::as_const(names)) {
        const QString zip = QDir(folder).filePath(name);
        archive::ZipReader reader;
        QString error;
        std::optional<QByteArray> info;
        // Tells apart an archive that does not open, noted by the reader's message alone, from one
        // that opens but has no readable "iNFO.TXT", noted with its path in front.
        bool opened = false;
        try {
            reader.open(zip);
            opened = true;
            info = reader.read(QStringLiteral("iNFO.TXT"));
        } catch (const core::Failure& f) {
            // An archive that cannot be read is not refused: it goes to the notes below.
            error = f.text();
        }
        // IniFile reads from a path, so the entry is copied to a temporary file, removed at the
        // end of each turn.
        QTemporaryDir tmp(QDir(QDir::tempPath()).filePath(QStringLiteral("RST-XXXXXX")));
        const QString infoFile = tmp.filePath(QStringLiteral("iNFO.TXT"));
        // The block closes the file, and so flushes it, before IniFile reads it.
        if (info) {
            QFile f(infoFile);
            if (f.open(QIODevice::WriteOnly))
                f.write(*info);
        }
        const sys::IniFile ini(infoFile);
        const auto read = [&](const char* key) {
            try {
                return ini.value(QStringLiteral("PARAMS_INSTALL"), QString::fromLatin1(key), {});
            } catch (const core::Failure&) {
                // An information file that cannot be read gives no values: the archive goes
                // to the notes below, its date unreadable.
                return QString();
            }
        };
        ArchiveInfo a;
        a.appli = read("NOMAPP");
        // Archives that carry the name BASE02 are listed as those of DOVREN2002; the change has to
        // come before the comparison with `appli`.
        if (a.appli == QLatin1String("BASE02"))
            a.appli = QStringLiteral("DOVREN2002");
        QString date = read("DATESVG");
        // "07-03-2024 10:15:00" and "07.03.2024 10:15:00" both become "07/03/2024 10:15:00"; a
        // time without seconds is accepted by the second attempt below.
        date.replace(QLatin1Char('-'), QLatin1Char('/'))
            .replace(QLatin1Char('.'), QLatin1Char('/'));
        a.date = QDateTime::fromString(date, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!a.date.isValid())
            a.date = QDateTime::fromString(date, QStringLiteral("dd/MM/yyyy hh:mm"));
        // Tested before the application's name, which may be unreadable as well: such an archive
        // is noted whatever application was asked for.
        if (!info || !a.date.isValid()) {
            // An archive that does not open is named by its own reason.
            if (notes)
                *notes << (!opened
                        ? error
                        : QStringLiteral("%1 : %2").arg(
                            zip, info ? QStringLiteral("date de sauvegarde illisible") : error));
            continue;
        }
        if (folded(a.appli) != folded(appli))
            continue;
        a.commonFolder = read("REPBASE").trimmed();
        a.comment = read("COMMENT");
        a.zip = zip;
        a.images = imagesOf(reader.entries());
        found.push_back(a);
    }
    return found;
}

void Engine::restore(const Module& module, const QString& zip, const QStringList& selection,
    const QString& comment, bool defaultPlace, bool historyAsOptimisation)
{
    traced(QStringLiteral("Restauration de %1 depuis %2").arg(module.appli, zip), [&] {
        // restoreNow() lets InUse through because its two callers word it differently: here as a
        // refused restore, in optimise() as a refused optimisation. The tool's run is kept for the
        // failure window.
        try {
            restoreNow(module, zip, selection, comment, defaultPlace, historyAsOptimisation, true);
        } catch (const deploy::InUse& e) {
            throw Failure(restoreInUse(), e.tool);
        }
    });
}

void Engine::restoreNow(const Module& module, const QString& zip, const QStringList& selection,
    const QString& comment, bool defaultPlace, bool historyAsOptimisation, bool record)
{
    QStringList paths;
    for (const RegisteredBase& b : module.bases)
        paths << b.path;
    const QString common = commonFolder(paths);
    archive::ZipReader reader;
    reader.open(zip);
    QStringList wanted = selection;
    if (wanted.isEmpty())
        wanted = imagesOf(reader.entries());
    // An archive without any image restores nothing: that is no restore.
    if (wanted.isEmpty())
        raise(noValidImage(zip));
    // Every image's database is found before any database is touched.
    std::vector<std::pair<QString, QString>> jobs; // entry, database
    for (const QString& entry : std::as_const(wanted)) {
        // The entry's name becomes a path under the working folder further down, so a name that
        // this test rejects stops the restore before anything is extracted or any database
        // touched.
        if (!archive::safeEntryName(entry))
            raise(QStringLiteral(
                "Image de sauvegarde non valide, \r\nEchec de l'extraction du fichier %1")
                      .arg(entry));
        const QString target = imageTarget(module.appli, entry, common);
        const RegisteredBase* base = nullptr;
        // The name given at backup is computed again for each registered database instead of
        // turning the entry back into a path, since ".gbk" no longer tells the database's own
        // extension. With the common folder "/data/app/", "/data/app/x.gdb" gives "x.gbk", which
        // also matches an entry "X.GBK".
        for (const RegisteredBase& b : module.bases)
            if (folded(imageEntry(b.path, common)) == folded(target))
                base = &b;
        if (!base)
            raise(QStringLiteral(
                "La base de données\r\n\"%1\"\r\nn'est pas enregistrée dans SAFEKEEP.GDB")
                      .arg(common + target));
        jobs.emplace_back(entry, base->path);
    }
    // Each database's restore lock: what killed restores left beside it goes, and a database
    // that one left shut down comes back online. Then nobody works in them until they are
    // replaced (refused while anybody is attached): what was saved meanwhile would be lost.
    struct Release {
        deploy::ServerTools& tools;
        // Declared before the first lock is taken, so a failure part-way through the loops below
        // also ends the restore. In an optimisation it runs here and again when optimise() ends,
        // so endRestore() is called twice.
        ~Release() { tools.endRestore(); }
    } release { tools_ };
    // All locks are taken before the first database is shut down. In an optimisation both calls
    // were already made for these databases by optimise(), and are made here again.
    for (const auto& [entry, database] : jobs)
        tools_.beginRestore(database);
    // A registered database whose file is gone has nobody to keep out; its image is still
    // restored.
    for (const auto& [entry, database] : jobs)
        if (QFileInfo::exists(database))
            tools_.keepUsersOut(database);
    QTemporaryDir work(QDir(QDir::tempPath()).filePath(QStringLiteral("SvgBck-XXXXXX")));
    std::vector<std::pair<QString, QString>> images; // image file, database
    for (const auto& [entry, database] : jobs) {
        check();
        const QString file = QDir(work.path()).filePath(entry);
        QDir().mkpath(QFileInfo(file).absolutePath());
        step(QStringLiteral("Extraction de %1").arg(entry));
        try {
            reader.extract(entry, file, [this] { return !keepGoing || keepGoing(); });
        } catch (const core::Failure& e) {
            // A refusal by the callback also ends the extraction with a failure; it is reported as
            // a cancel, not as an invalid image.
            check();
            // The archive's own reason (an unreadable entry, a full disk) on a line of its own.
            raise(QStringLiteral("Image de sauvegarde non valide, \r\nEchec de l'extraction du "
                                 "fichier %1\r\n%2")
                      .arg(entry, e.text()));
        }
        if (!QFileInfo(file).isFile())
            raise(noValidImage(zip));
        images.emplace_back(file, database);
    }
    // Every image into its new file; a failure drops them all and touches no database.
    std::vector<std::pair<QString, QString>> fresh;
    for (const auto& [image, database] : images) {
        check();
        step(QStringLiteral("Restauration de %1").arg(database));
        try {
            // Pairs the new file with the database it will replace, in the form swapIn() takes.
            fresh.emplace_back(tools_.restoreToFresh(image, database), database);
        } catch (const deploy::ToolError&) {
            writeTrace(traceFolder, QStringLiteral("RST "), tools_.output());
            check();
            // Rethrown as it is, so an InUse still reaches the callers that give it their own
            // words.
            throw;
        }
        writeTrace(traceFolder, QStringLiteral("RST "), tools_.output());
    }
    // Last point where a stop is obeyed.
    check();
    // From here on the databases are replaced, all of them: no cancel any more.
    step(QStringLiteral("Remplacement des bases de données"));
    const std::function<bool()> cancel = tools_.keepGoing;
    // The caller's callback is still called, but its answer is ignored: stopping here would
    // interrupt the exchange of the files.
    tools_.keepGoing = [this] {
        if (keepGoing)
            keepGoing();
        return true;
    };
    try {
        tools_.swapIn(fresh);
    } catch (...) {
        // The cancelling callback is put back on failure as well as on success; otherwise later
        // operations with the same tools could no longer be stopped.
        tools_.keepGoing = cancel;
        throw;
    }
    tools_.keepGoing = cancel;
    if (!record)
        return;
    const QString suffix = historyAsOptimisation ? QStringLiteral(" - Restauration") : QString();
    safekeep_.addHistory(module.appli, QLatin1Char('R'), defaultPlace, comment + suffix, zip);
}

QString Engine::optimise(const Module& module, const QString& folder)
{
    return traced(QStringLiteral("Optimisation de %1").arg(module.appli), [&] {
        // From the users check to the end of the restore the databases stay shut down to
        // everybody (the backup reads a copy of their closed files), under their restore
        // locks: nobody gets in between the backup and the exchange. A refusal or a failure
        // lets the users back into the former files; a kill leaves that to the next start's
        // recovery.
        struct Release {
            deploy::ServerTools& tools;
            ~Release() { tools.endRestore(); }
        } release { tools_ };
        const QString comment = QStringLiteral("Mode optimisation");
        QString zip;
        try {
            // Every database is locked and closed to its users before the first one is backed up,
            // so a database in use refuses the optimisation while no archive exists yet.
            for (const RegisteredBase& b : module.bases) {
                check();
                step(QStringLiteral("Recherche des utilisateurs de %1").arg(b.path));
                tools_.beginRestore(b.path);
                tools_.keepUsersOut(b.path);
            }
            // Neither half records itself, and `zip` stays empty when the backup fails, so the
            // handlers below remove an archive only if one was completed.
            zip = backupNow(module, folder, comment, true, true, false);
            restoreNow(module, zip, {}, comment, true, true, false);
        } catch (const deploy::InUse& e) {
            // No half-done optimisation: its archive goes with the refusal.
            if (!zip.isEmpty())
                QFile::remove(zip);
            throw Failure(optimisationInUse(), e.tool);
        } catch (...) {
            if (!zip.isEmpty())
                QFile::remove(zip);
            throw;
        }
        // Both rows name the same archive. The words "Mode optimisation" in the comment are what
        // SafekeepDb::history() uses to sort them among the optimisations, so the two texts must
        // agree.
        safekeep_.addHistory(
            module.appli, QLatin1Char('B'), true, comment + QStringLiteral(" - Sauvegarde"), zip);
        safekeep_.addHistory(
            module.appli, QLatin1Char('R'), true, comment + QStringLiteral(" - Restauration"), zip);
        QFileInfoList kept = QDir(folder).entryInfoList(
            { QStringLiteral("*.zip") }, QDir::Files, QDir::Time); // newest first
        // Indices 0 to 4 are kept: of 7 archives, the 2 oldest go. Every "*.zip" of the folder
        // counts, whatever made it, so the folder should serve one application only, as the one
        // from optimisationFolder() does.
        for (qsizetype i = 5; i < kept.size(); ++i)
            QFile::remove(kept[i].absoluteFilePath());
        return zip;
    });
}

} // namespace safekeep
