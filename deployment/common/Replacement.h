#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace deploy
{

// The replacement of database files by their restored copies, all of them or none, that a
// kill at any point leaves recoverable. Before any file moves, a journal is written beside
// each database, naming every file of the replacement; the one beside the first database
// is the reference, and its state "fait" is the point after which the replacement counts
// as done. Each database keeps its former file under a name of its own (a second link to
// it, or the file itself moved) before its restored copy takes its name, so that at every
// point each database has a whole file, the former or the restored one.
//
// The next start (or restore) reads a journal it finds: a replacement marked done is
// finished (the former files go), any other is undone (each former file back in place,
// the restored copies removed). A former file is removed only once the reference journal
// says done, when its database holds the restored copy: never the last copy of a
// database. A journal whose reference cannot be read (the first database's folder away)
// is refused, nothing touched. A failure leaves no file of the replacement's own behind.
class Replacement
{
public:
    struct File {
        QString database;
        QString fresh; // the restored copy, beside the database
        bool existed = true; // whether the database had a file before
    };

    // Where a database keeps its former file, and its journal.
    static QString formerPath(const QString& database);
    static QString journalPath(const QString& database);

    // Puts every restored copy in its database's place. `afterStep` is called after each
    // step (a test stops the replacement there). A failure puts every former file back and
    // throws core::Failure.
    static void run(
        const std::vector<File>& files, const std::function<void(const QString&)>& afterStep = {});

    // The databases named by a journal found beside `database` (empty when there is none).
    static QStringList pending(const QString& database);
    // Finishes or undoes the replacement of the journal beside `database`; the databases it
    // named (none without a journal: a journal's partial file left by a kill goes). Throws
    // core::Failure when a file cannot be put back or the reference journal cannot be read.
    static QStringList recover(const QString& database);
};

} // namespace deploy
