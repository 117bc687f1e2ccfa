#pragma once
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Failure.h"
#include "platform/db/Query.h"

namespace db
{
class Database;
}

namespace deploy
{

// Runs one statement of an installation tool (setupdesk, removaldesk) in a save of its own,
// through the data layer's runner. Several writes of one step go into one db::runRecovering;
// a window's user action saves through forms::runSave. Without `paramCheck`, a ":" in the
// text is no parameter (a quoted literal of a statement that takes none).
void runAlone(db::Database& database, const QString& sql, const db::Query::Params& params = {},
    bool paramCheck = true);

// A failed run of a tool, as the failure window shows it.
struct ToolFailure {
    QString title; // "Restauration d'une base de données"…
    QString command;
    QStringList output;
    // The lines of the failure window's detail pane.
    QStringList detail() const;
};

// A failed operation: its French text, which says what failed (an unreadable image, a full
// disk, a database in use), and the tool's failed run behind it when there is one (its
// command, no password ever is on it, and its output, for the failure window and the traces).
class ToolError : public core::Failure
{
public:
    explicit ToolError(const QString& text, std::optional<ToolFailure> tool = std::nullopt);
    std::optional<ToolFailure> tool;
};

// A refusal because a database is in use: somebody is attached to it, or it changed while it
// was kept from its users. Nothing was exchanged.
class InUse : public ToolError
{
public:
    using ToolError::ToolError;
};

// The French reason of a tool's failed run, from its title and its output.
QString toolFailureReason(const QString& title, const QStringList& output);

// The database server's own tools, gbak and gfix of Firebird 3, run as child processes on
// a database file: backup, restore, shutdown. They are found in the folder of the setting
// HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Firebird "BinPath", never by searching. The login
// (TORVEL, the databases' owner, with the database password) reaches them through their
// environment (ISC_USER, ISC_PASSWORD), never their command line.
//
// A file is named for the tools as "host:path" when a server host is given, else as its
// path (the embedded engine, which the tools reach through the inherited FIREBIRD).
//
// Each operation throws a ToolError on failure. The tool's output lines go to onLine as
// they come and stay in output(), also after a failure.
class ServerTools
{
public:
    explicit ServerTools(QString host = {});

    // The folder of the tools, from the settings.
    static QString toolsFolder();
    QString host() const { return host_; }
    QString nameForTools(const QString& file) const;

    // Every line of the running tool; keepGoing is asked between lines (a progress window
    // processes its events there) and false stops the tool, which then fails.
    std::function<void(const QString&)> onLine;
    std::function<bool()> keepGoing;

    // gbak backup of `database` into `image` (replaced when it exists).
    void backup(const QString& database, const QString& image);
    // Restores `image` over `database`: the image is first restored into a new file
    // beside the database; only once that file is complete does it replace the database,
    // which is kept from its users from the start (see keepUsersOut). A failure at any step
    // leaves the database as it was, online. The steps below, one call; output() is then
    // gbak's. `oneAtATime` commits each table as it is restored.
    void restore(
        const QString& image, const QString& database, int pageSize = 0, bool oneAtATime = false);

    // A restore of several databases, all or nothing:
    // - beginRestore of each database takes its restore lock (a file beside it, refused
    //   while another restore of it runs), finishes or undoes a replacement that a kill left
    //   part-way (its journal, see Replacement), removes the restored copies that killed
    //   restores left there ("<name>-restauration-XXXXXX.tmp") and brings the database back
    //   online when it is found shut down (unless this object shut it down itself);
    // - keepUsersOut of each database that exists (see below);
    // - restoreToFresh restores each image into a new file beside its database, which is
    //   not touched;
    // - swapIn, once every new file is complete, checks that every database is still kept
    //   from its users and unchanged since (else InUse, and nothing is exchanged), shuts
    //   the new files down too, and puts each in its place through a journal: a failure, or
    //   a kill followed by the next start, leaves every database with its former file, or
    //   every one with its new file; they come back online once every file is in place;
    // - endRestore removes the new files that were not put in place, lets the users back
    //   into the databases kept from them, and releases the locks (also when the object
    //   goes).
    void beginRestore(const QString& database);
    // The new file's path.
    QString restoreToFresh(
        const QString& image, const QString& database, int pageSize = 0, bool oneAtATime = false);
    void swapIn(const std::vector<std::pair<QString, QString>>& freshAndDatabase);
    void endRestore();
    // At start-up: a replacement of the database killed part-way is finished or undone, the
    // leftovers of restores killed before are removed, and a database that such a restore
    // left shut down is brought back online. A database whose restore runs elsewhere is left
    // alone. A replacement that cannot be finished nor undone safely (a journal that cannot
    // be read) is refused: a ToolError says why, and its databases stay shut down.
    void recoverKilledRestore(const QString& database);

    // Keeps everybody out of a database (under its restore lock) until swapIn replaces it
    // or letUsersBackIn: a full shutdown, refused (InUse) while anybody is attached, which
    // no login gets through, the owner's neither. Its next transaction number is noted: the
    // database must still have it when it is exchanged. A backup of it is made from a copy
    // of its file. A kill leaves it shut down until the next start's recovery.
    void keepUsersOut(const QString& database);
    void letUsersBackIn();

    // Called after each step of a replacement (the checks, the shutdowns, the journal, each
    // file kept and replaced, the end): a test stops the program there.
    std::function<void(const QString&)> afterStep;

    // Whether the database is shut down, for everybody or for all but its owner.
    bool isShutDown(const QString& database) const;
    // gfix full shutdown: waiting at most a second for the users to leave (InUse while
    // anyone is still attached, the database being then as it was), or forcing them out.
    void shutdown(const QString& database, bool force);
    void bringOnline(const QString& database);

    // What the header page of a database says (the server's fbstat), without attaching to
    // it: read also while it is shut down.
    struct Header {
        bool fullShutdown = false;
        qint64 nextTransaction = -1;
    };
    Header header(const QString& database);

    QStringList output() const { return output_; }

    // Whether a tool's run succeeded, from its exit code and its last lines: a gbak run must
    // have reached gbak's closing line (among its last three), a shutdown must not end
    // unsuccessful.
    static bool succeeded(int exitCode, const QStringList& output);

    // Server users, by SQL on an attachment that holds the role RDB$ADMIN (an
    // administrator of the server, attached to a database that grants it the role: the
    // safekeep database does).
    static void createUser(db::Database& admin, const QString& user, const QString& password,
        const QString& firstName = {}, const QString& middleName = {},
        const QString& lastName = {});
    static void changePassword(db::Database& admin, const QString& user, const QString& password);
    static void dropUser(db::Database& admin, const QString& user);

    ~ServerTools();
    ServerTools(const ServerTools&) = delete;
    ServerTools& operator=(const ServerTools&) = delete;

private:
    void run(const QString& tool, const QStringList& arguments, const QString& title);
    // Where a database's return online is the best that can be done (cleaning up after a
    // failure or a kill), a failure to bring it back leaves it for the next start.
    void bringOnlineIfAble(const QString& database) noexcept;
    // Takes the database's restore lock and recovers what a killed restore left; returns
    // whether one left it.
    bool lock(const QString& database);
    bool takeLock(const QString& database);
    bool recoverUnderLock(const QString& database, bool killed);
    // A new file's name beside the database (gbak or a copy creates it).
    QString newFileBeside(const QString& database);

    QString host_;
    QStringList output_;
    std::map<QString, std::unique_ptr<QLockFile>> locks_; // by database
    QStringList fresh_; // the new files not put in place yet
    QStringList down_; // the databases kept from their users
    std::map<QString, qint64> kept_; // their next transaction when they were shut down
};

} // namespace deploy
