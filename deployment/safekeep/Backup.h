#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "deployment/common/ServerTools.h"
#include "deployment/safekeep/SafekeepDb.h"
#include "platform/core/Failure.h"

namespace safekeep
{

// One archive found in a folder, from its "iNFO.TXT".
struct ArchiveInfo {
    QString appli; // NOMAPP
    QString commonFolder; // REPBASE
    QString comment;
    QDateTime date;
    QString zip;
    QStringList images; // the entries ending with ".gbk"
};

// The folder that holds every database of the list, with a final "/"; empty when they
// share none.
QString commonFolder(const QStringList& paths);
// The archive's name in `folder` for a backup of `day`: yymmddnn.zip, nn the first
// sequence number from 01 whose file does not exist yet (99 at most).
QString archiveName(const QString& folder, const QDate& day);
// The entry of a database's image: its path under the common folder, with ".gbk".
QString imageEntry(const QString& database, const QString& common);
// DOVREN2002 keeps its database in a "BDD" subfolder of its folder, where archives of its
// older layout stored it as "BDD/DOVREN.gbk" under the folder above. For such an archive,
// the folder its databases came from as it compares with `here` (the application's common
// folder now): the archive's REPBASE, followed by "BDD/" when `here` is that subfolder of
// the same path under the drive (from its "WinData" folder on, whatever the mount point).
QString archiveFolderFor(const QString& appli, const QString& archiveFolder, const QString& here);
// The name under the common folder of the database an image entry restores: the entry
// itself, except DOVREN2002's "BDD/DOVREN.gbk" restored into a common folder that is
// already its "BDD" subfolder: "DOVREN.gbk" there.
QString imageTarget(const QString& appli, const QString& entry, const QString& common);
// The text of "iNFO.TXT".
QByteArray infoText(const QString& appli, const QString& common, const QDateTime& when,
    const QString& comment, const QString& version);
// The workstation's folder standing for "C:\" (the setting Drives/C, else the home folder),
// and the default folders of the backups and of the optimisations.
QString driveC();
QString defaultBackupFolder(const QString& appli);
QString optimisationFolder(const QString& host, const QString& appli);

// Writes the lines into a new trace file of `folder`: prefix + the time
// "yyyy-MM-dd hh-mm-ss-zzz" (or "yyyyMMddhhmmsszzz" when `compact`) + extension; only the
// 10 newest files of that prefix are kept. Failures are ignored: a trace never stops an
// operation.
void writeTrace(const QString& folder, const QString& prefix, const QStringList& lines,
    bool compact = false, const QString& extension = QStringLiteral(".txt"));

// A failed operation: its French text, and the server tool's failed run behind it when
// there is one (its command and output, for the failure window).
using Failure = deploy::ToolError;

// The words of an optimisation, and of a restore, refused because the application is in use.
QString optimisationInUse();
QString restoreInUse();
// The image entries of an archive (".gbk", folders excluded).
QStringList imagesOf(const QStringList& entries);
// The refusal of a restore that finds no image to restore in an archive or a folder.
QString noValidImage(const QString& where);

// Backups, restores and optimisations of an application's databases. Failures raise a
// Failure with the French text to show (and the server tool's run when one failed);
// a cancel raises Cancelled.
class Engine
{
public:
    // The user stopped the operation: "Traitement interrompu par l'utilisateur".
    class Cancelled : public core::Failure
    {
    public:
        Cancelled();
    };

    Engine(SafekeepDb& safekeep, deploy::ServerTools& tools);

    // The step under way ("Sauvegarde de …"), for a progress window.
    std::function<void(const QString&)> onStep;
    // Asked between steps and while a tool runs; false cancels. A backup stops between two
    // databases and writes no archive; a restore stops before it shuts any database down
    // to replace it (see restore()).
    std::function<bool()> keepGoing;
    // Where each gbak run leaves its output ("SVG …" and "RST …" files); none when empty.
    QString traceFolder;
    // Where each operation leaves its own trace, its steps and its end ("DMSvg….log", the
    // 10 newest kept); none when empty.
    QString journalFolder;

    // Backs up every database of the module into a new archive of `folder` (created when
    // missing) and records it in the history. Returns the archive's path.
    QString backup(const Module& module, const QString& folder, const QString& comment,
        bool defaultPlace, bool historyAsOptimisation = false);
    // The archives of `folder` that belong to `appli`, newest name first; those that
    // cannot be read are told in `notes` (path and reason).
    std::vector<ArchiveInfo> archives(
        const QString& appli, const QString& folder, QStringList* notes = nullptr);
    // Restores the selected images of an archive (all when the selection is empty) over
    // the module's databases, and records it in the history. In this order:
    // - every image's database is found; a failure here touches nothing, and an archive
    //   without any image is refused (noValidImage);
    // - each database's restore lock is taken (a replacement that a kill left part-way is
    //   finished or undone), and a database found shut down (as a restore killed between
    //   its shutdown and its replacement leaves it) is brought back online;
    // - every database is kept from its users (full shutdown: nobody gets in, the owner's
    //   login neither), refused while anybody is attached (restoreInUse); from here on a
    //   failure or a cancel lets the users back into the databases as they were;
    // - every image is extracted and restored into a new file beside its database;
    // - then, no longer cancellable, every database is checked unchanged since it was shut
    //   down (else restoreInUse, nothing replaced) and the new files take their places
    //   through a journal (deploy::Replacement), shut down until every one is in place:
    //   after a failure, or a kill and the next start, either every database holds its
    //   former file or every one its restored file, online.
    // The history row is written once every database is replaced.
    void restore(const Module& module, const QString& zip, const QStringList& selection,
        const QString& comment, bool defaultPlace, bool historyAsOptimisation = false);
    // A backup then a restore of every database, which rebuilds the files; the folder keeps
    // its 5 newest archives. Refused (optimisationInUse), before anything is backed up,
    // while anybody is attached to one of the databases; from that check to the end of the
    // restore the databases stay shut down to everybody (their backup is made from copies
    // of their closed files), and they are replaced only when unchanged since. The history
    // rows are written at the end; a failure leaves neither them nor the archive. Returns
    // the archive's path.
    QString optimise(const Module& module, const QString& folder);

    // What restores of the module's databases killed before left: their files removed, a
    // database they left shut down back online (safekeep does it at its start).
    static void recoverKilledRestores(const Module& module, deploy::ServerTools& tools);

private:
    // `record`: the history row is written (an optimisation writes its two at its end).
    QString backupNow(const Module& module, const QString& folder, const QString& comment,
        bool defaultPlace, bool historyAsOptimisation, bool record);
    void restoreNow(const Module& module, const QString& zip, const QStringList& selection,
        const QString& comment, bool defaultPlace, bool historyAsOptimisation, bool record);
    void step(const QString& text);
    void check();
    // Runs an operation with its trace: the outermost one writes it, whatever its end.
    template <typename Work> auto traced(const QString& title, Work work);

    SafekeepDb& safekeep_;
    deploy::ServerTools& tools_;
    QStringList journal_;
    int depth_ = 0;
};

} // namespace safekeep
