#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Limbo.h"

namespace Firebird
{
class ITransaction;
}

namespace db
{

class Database;

enum class Isolation {
    Snapshot, // "concurrency"
    ReadCommitted, // read committed, record versions
    ReadCommittedNoRecVersion, // read committed, waits for uncommitted versions
    Consistency, // table stability
};

struct TransactionOptions {
    Isolation isolation = Isolation::ReadCommitted;
    bool wait = true;
    int lockTimeout = -1; // seconds for a wait transaction; -1: the suite's setting
    bool readOnly = false;

    // The transaction of one save: read committed, wait, with the lock timeout.
    static TransactionOptions save() { return {}; }
    static TransactionOptions snapshotNoWait() { return { Isolation::Snapshot, false, 0, false }; }

    // Read-only transactions, which refuse any write. A fresh read (read committed) sees at
    // each statement what was committed up to then; a stable read (snapshot) sees the
    // database as it stood when it started, whatever is committed afterwards. The waiting
    // ones wait on a lock with the suite's lock timeout; the others fail at once.
    static TransactionOptions freshRead() { return { Isolation::ReadCommitted, true, -1, true }; }
    static TransactionOptions freshReadNoWait()
    {
        return { Isolation::ReadCommitted, false, 0, true };
    }
    static TransactionOptions stableRead() { return { Isolation::Snapshot, true, -1, true }; }
    static TransactionOptions stableReadNoWait() { return { Isolation::Snapshot, false, 0, true }; }
};

// Something working in a transaction (a query, a dataset): closed when it ends.
class TransactionUser
{
public:
    virtual void transactionEnding() = 0;
    virtual void transactionGone() = 0;

protected:
    ~TransactionUser() = default;
};

// A long-lived, restartable transaction over one database, or over several as one
// two-phase transaction: a part per database, all prepared (the prepare records the
// parts, see Limbo.h), then committed in the order the databases are given. Neither copyable nor
// movable (queries and datasets point at it). Ending it (commit or rollback) closes every query and
// dataset working in it. The destructor rolls back a transaction still active and never throws.
class Transaction
{
public:
    explicit Transaction(
        Database& db, const TransactionOptions& options = {}, const QString& componentName = {});
    Transaction(std::vector<Database*> databases, const TransactionOptions& options = {},
        const QString& componentName = {});
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    QString componentName() const { return componentName_; }
    const TransactionOptions& options() const { return options_; }
    void setOptions(const TransactionOptions& o) { options_ = o; }

    void start();
    // Starts the transaction when it is not active.
    void ensureActive();
    // Commits every part. Once the first part is committed the commit succeeds: a later part
    // that fails (its connection lost) is left prepared for the limbo recovery to commit at
    // the next attach, and completionPending() says so.
    void commit();
    bool completionPending() const { return completionPending_; }
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool active() const { return !parts_.empty(); }

    Database& database() const { return *databases_.front(); }
    const std::vector<Database*>& databases() const { return databases_; }
    Firebird::ITransaction* handle() const { return parts_.empty() ? nullptr : parts_.front(); }
    // The part of the transaction that works in one of its databases.
    Firebird::ITransaction* handleFor(const Database& db) const;

    void addUser(TransactionUser* u);
    void removeUser(TransactionUser* u);
    // Called by a database that detaches.
    void databaseClosing();

private:
    void closeUsers();
    void abandonParts() noexcept;
    void requireActive() const;

    std::vector<Database*> databases_;
    TransactionOptions options_;
    QString componentName_;
    std::vector<TransactionUser*> users_;
    std::vector<TwoPhaseParticipant> twoPhase_;
    std::vector<Firebird::ITransaction*> parts_; // one per database, in commit order
    bool completionPending_ = false;
    friend void commitFirstParticipantOnly(Transaction& t);
};

// Crash tests only: commits the first database's part of a prepared two-phase
// transaction, as a process that dies between the two commits would leave it.
void commitFirstParticipantOnly(Transaction& t);

// Runs between the prepare and the commit of a two-phase transaction: tests use it to
// stop a process, or drop a connection, at the worst moment. Empty (inert) otherwise.
std::function<void()>& afterPrepareHook();

} // namespace db
