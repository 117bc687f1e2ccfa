/*
 * Runs one logical transaction as one engine transaction per database, kept in parts_ in the order
 * of databases_. start() opens the parts, and commit(), rollback(), the destructor or a closing
 * database ends them, after the registered users have been told to finish. With several parts,
 * commit() prepares them all before committing the first, whose commit decides the outcome. Later
 * failures are left to the limbo recovery.
 */
#include "platform/db/Transaction.h"

#include <QDebug>

#include "platform/db/Database.h"
#include "platform/db/Fb.h"
#include "platform/db/Limbo.h"
#include "platform/system/Settings.h"

namespace db
{
// One hook for the whole process, empty until set through the returned reference. commit() calls
// it between the two phases, when several parts are prepared and none is committed.
std::function<void()>& afterPrepareHook()
{
    static std::function<void()> hook;
    return hook;
}

namespace
{

// A setting that is not a number, or is zero or negative, gives 10.
int suiteLockTimeout()
{
    bool ok = false;
    const int s = sys::Settings::value(sys::keys::Database, sys::keys::LockTimeout, 10).toInt(&ok);
    return ok && s > 0 ? s : 10;
}

std::vector<unsigned char> tpb(const TransactionOptions& o)
{
    fb::Status st;
    fb::Ref<Firebird::IXpbBuilder> b(
        fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::TPB, nullptr, 0));
    st.check();
    switch (o.isolation) {
    case Isolation::Snapshot:
        b->insertTag(&st, isc_tpb_concurrency);
        break;
    case Isolation::ReadCommitted:
        b->insertTag(&st, isc_tpb_read_committed);
        b->insertTag(&st, isc_tpb_rec_version);
        break;
    case Isolation::ReadCommittedNoRecVersion:
        b->insertTag(&st, isc_tpb_read_committed);
        b->insertTag(&st, isc_tpb_no_rec_version);
        break;
    case Isolation::Consistency:
        b->insertTag(&st, isc_tpb_consistency);
        break;
    }
    b->insertTag(&st, o.readOnly ? isc_tpb_read : isc_tpb_write);
    if (o.wait) {
        b->insertTag(&st, isc_tpb_wait);
        // Never a wait without a limit: a hang becomes a lock error.
        b->insertInt(
            &st, isc_tpb_lock_timeout, o.lockTimeout > 0 ? o.lockTimeout : suiteLockTimeout());
    } else {
        b->insertTag(&st, isc_tpb_nowait);
    }
    st.check();
    const unsigned char* p = b->getBuffer(&st);
    const unsigned n = b->getBufferLength(&st);
    st.check();
    // Copied out because the buffer belongs to the builder, which is released on return.
    return std::vector<unsigned char>(p, p + n);
}

// Asks the engine for the transaction's number; 0 when the reply does not start with the requested
// item.
qint64 transactionId(Firebird::ITransaction* t)
{
    unsigned char item = isc_info_tra_id;
    unsigned char buffer[32] = {};
    fb::call([&](auto* s) { t->getInfo(s, 1, &item, sizeof buffer, buffer); });
    if (buffer[0] != isc_info_tra_id)
        return 0;
    // The reply is the item, a two-byte length and the value, both low byte first. After the item,
    // bytes 2, 0, 44, 1 give a length of 2 and the number 44 + 1 * 256 = 300.
    const int len = buffer[1] | (buffer[2] << 8);
    qint64 id = 0;
    for (int i = 0; i < len; ++i)
        id |= qint64(buffer[3 + i]) << (8 * i);
    return id;
}

} // namespace

Transaction::Transaction(
    Database& db, const TransactionOptions& options, const QString& componentName)
    : Transaction(std::vector<Database*> { &db }, options, componentName)
{
}

Transaction::Transaction(std::vector<Database*> databases, const TransactionOptions& options,
    const QString& componentName)
    : databases_(std::move(databases))
    , options_(options)
    , componentName_(componentName)
{
    // The databases keep this registration until the destructor withdraws it, so they must outlive
    // the transaction.
    for (Database* d : databases_)
        d->addTransaction(this);
}

Transaction::~Transaction()
{
    if (active()) {
        closeUsers();
        abandonParts();
    }
    // Walks the list itself, not a copy as closeUsers() does: a user must not unregister from
    // within transactionGone().
    for (TransactionUser* u : users_)
        u->transactionGone();
    for (Database* d : databases_)
        d->removeTransaction(this);
}

void Transaction::abandonParts() noexcept
{
    // Last part first: the first part is the one that decides after a crash.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        fb::Status st;
        (*it)->rollback(&st);
        // A successful rollback releases the engine's object; after a failed one it is still held
        // and must be released here.
        if (st.failed())
            (*it)->release();
    }
    parts_.clear();
}

void Transaction::start()
{
    if (active())
        fail(Error::NotActive,
            QStringLiteral("La transaction %1 est déjà active").arg(componentName_));
    const std::vector<unsigned char> params = tpb(options_);
    std::vector<TwoPhaseParticipant> described;
    try {
        for (Database* d : databases_) {
            if (!d->connected())
                fail(Error::NotConnected,
                    QStringLiteral("Base de données non connectée : %1").arg(d->name()));
            Firebird::ITransaction* t = fb::call([&](auto* s) {
                return d->handle()->startTransaction(s, unsigned(params.size()), params.data());
            });
            // Pushed in the order of databases_, so that parts_[i] belongs to databases_[i];
            // commit() and handleFor() rely on it.
            parts_.push_back(t);
            if (databases_.size() > 1)
                described.push_back({ d->name(), transactionId(t) });
        }
    } catch (...) {
        // One database that fails to start undoes the parts already started: the transaction is
        // active on all its databases or on none.
        abandonParts();
        throw;
    }
    twoPhase_ = described;
}

void Transaction::ensureActive()
{
    if (!active())
        start();
}

void Transaction::closeUsers()
{
    // A user may unregister while being closed: walk a copy.
    const std::vector<TransactionUser*> users = users_;
    for (TransactionUser* u : users)
        u->transactionEnding();
}

void Transaction::requireActive() const
{
    if (!active())
        fail(Error::NotActive,
            QStringLiteral("La transaction %1 n'est pas active").arg(componentName_));
}

void Transaction::commit()
{
    requireActive();
    closeUsers();
    if (parts_.size() > 1) {
        // Each part is prepared with the same description of all the participants, so a part found
        // in limbo tells where the others are.
        const QByteArray message = describeTwoPhase(twoPhase_);
        for (Firebird::ITransaction* t : parts_) {
            fb::Status st;
            t->prepare(&st, unsigned(message.size()),
                reinterpret_cast<const unsigned char*>(message.constData()));
            if (st.failed()) {
                Error e = st.error();
                // Nothing is committed yet, so the parts already prepared can still be rolled back
                // with the rest.
                abandonParts();
                throw e;
            }
        }
        if (afterPrepareHook())
            afterPrepareHook()();
    }
    completionPending_ = false;
    // Once the first part is committed the save stands: a later part that fails to commit
    // stays prepared, in limbo, and the limbo recovery commits it (see Limbo.h). The commit
    // has succeeded; only its completion is pending.
    for (size_t i = 0; i < parts_.size(); ++i) {
        fb::Status st;
        parts_[i]->commit(&st);
        if (!st.failed())
            continue;
        Error e = st.error();
        // The first part decides: its failure rolls back the whole and is thrown. With three
        // parts, a failure at i = 1 is only noted, and the part at i = 2 is still committed.
        if (i == 0) {
            abandonParts();
            throw e;
        }
        qWarning() << "Validation de" << componentName_ << "sur" << databases_[i]->name()
                   << "laissée en suspens, achevée à la prochaine connexion :" << e.text();
        completionPending_ = true;
        checkLimboAgain(databases_[i]->name());
    }
    // A part left prepared is not released: releasing it could roll it back.
    parts_.clear();
}

void Transaction::rollback()
{
    requireActive();
    closeUsers();
    // The first error is kept and thrown after the loop, so that one failing part does not leave
    // the others open.
    std::optional<Error> failure;
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        fb::Status st;
        (*it)->rollback(&st);
        if (st.failed()) {
            // A failed rollback leaves nothing to keep: the engine drops the work.
            (*it)->release();
            if (!failure)
                failure = st.error();
        }
    }
    parts_.clear();
    if (failure)
        throw *failure;
}

// Finds the part by the database object's address, not its name: a second Database object on the
// same base is not covered.
Firebird::ITransaction* Transaction::handleFor(const Database& db) const
{
    requireActive();
    for (size_t i = 0; i < databases_.size(); ++i)
        if (databases_[i] == &db)
            return parts_[i];
    fail(Error::NotActive,
        QStringLiteral("La transaction %1 ne couvre pas %2").arg(componentName_, db.name()));
}

// Leaves the later parts as they were, which is the state commit() passes through after the first
// step of its loop.
void commitFirstParticipantOnly(Transaction& t)
{
    if (!t.parts_.empty())
        fb::call([&](auto* s) { t.parts_.front()->commit(s); });
}

// Makes the work so far permanent but keeps the parts and does not close the users: the
// transaction stays active.
void Transaction::commitRetaining()
{
    requireActive();
    for (Firebird::ITransaction* t : parts_)
        fb::call([&](auto* s) { t->commitRetaining(s); });
}

// The counterpart of commitRetaining(): the work is undone, while the parts stay open and the
// users are not told.
void Transaction::rollbackRetaining()
{
    requireActive();
    for (Firebird::ITransaction* t : parts_)
        fb::call([&](auto* s) { t->rollbackRetaining(s); });
}

void Transaction::addUser(TransactionUser* u)
{
    // Registering twice has no effect, so a user is told of an ending once.
    if (std::find(users_.begin(), users_.end(), u) == users_.end())
        users_.push_back(u);
}

void Transaction::removeUser(TransactionUser* u)
{
    users_.erase(std::remove(users_.begin(), users_.end(), u), users_.end());
}

// Rolls back the parts on the other databases too, since the transaction stands or falls as one.
// The object stays registered and can be started again.
void Transaction::databaseClosing()
{
    if (!active())
        return;
    closeUsers();
    abandonParts();
}

} // namespace db
