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

#include "platform/db/Query.h"

namespace db
{
class Database;
}

namespace deploy
{

// Runs one statement in a transaction of its own and commits it. Without `paramCheck`, a
// ":" in the text is no parameter (a quoted literal of a statement that takes none).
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
// Each operation returns false with a French text in lastError() on failure, which says
// what failed (an unreadable image, a full disk, a database in use); a failed run of a
// tool also leaves its command (no password ever is on it) and its output in failure(),
// for the failure window and the traces. The tool's output lines go to onLine as they come
// and stay in output().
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
    bool backup(const QString& database, const QString& image);
    // Restores `image` over `database`: the image is first restored into a new file
    // beside the database; only once that file is complete, and when nobody is attached
    // to the database any more, does it replace the database. A failure at any step leaves
    // the database as it was, online. The steps below, one call. `oneAtATime` commits each
    // table as it is restored.
    bool restore(
        const QString& image, const QString& database, int pageSize = 0, bool oneAtATime = false);

    // A restore of several databases, all or nothing:
    // - beginRestore of each database takes its restore lock (a file beside it, refused
    //   while another restore of it runs), removes what restores killed before left there
    //   ("<name>-restauration-XXXXXX.tmp") and brings the database back online when it is
    //   found shut down;
    // - restoreToFresh restores each image into a new file beside its database, which is
    //   not touched;
    // - swapIn, once every new file is complete, shuts every database down (nobody may be
    //   attached) and puts each new file in its place; a failure puts every former file
    //   back, online;
    // - endRestore removes the new files that were not put in place and releases the locks
    //   (also when the object goes).
    bool beginRestore(const QString& database);
    QString restoreToFresh(
        const QString& image, const QString& database, int pageSize = 0, bool oneAtATime = false);
    bool swapIn(const std::vector<std::pair<QString, QString>>& freshAndDatabase);
    void endRestore();
    // At start-up: the leftovers of restores of the database killed before are removed, and
    // the database that such a restore left shut down is brought back online. A database
    // whose restore runs elsewhere is left alone.
    void recoverKilledRestore(const QString& database);

    // Whether the database is shut down (no attachment is accepted).
    bool isShutDown(const QString& database) const;
    // gfix full shutdown: waiting at most a second for the users to leave (it fails while
    // anyone is attached), or forcing them out.
    bool shutdown(const QString& database, bool force);
    bool bringOnline(const QString& database);

    QString lastError() const { return lastError_; }
    std::optional<ToolFailure> failure() const { return failure_; }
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
    bool run(const QString& tool, const QStringList& arguments, const QString& title);
    bool fail(const QString& text);
    // Takes the database's restore lock; `killed` tells whether a killed restore left it.
    bool lock(const QString& database, bool* killed);

    QString host_;
    QString lastError_;
    QStringList output_;
    std::optional<ToolFailure> failure_;
    std::map<QString, std::unique_ptr<QLockFile>> locks_; // by database
    QStringList fresh_; // the new files not put in place yet
};

} // namespace deploy
