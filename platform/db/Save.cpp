/*
 * Holds one transaction from construction to commit, rollback or destruction, and tells the
 * registered participants which way it ended. A per-thread count of open saves rises once the
 * transaction has started and falls through close(), whose flag keeps a save from being counted
 * off twice. runRecovering() makes at most two attempts, each with a save of its own.
 */
#include "platform/db/Save.h"

#include "platform/db/Error.h"
#include "platform/db/Limbo.h"

namespace db
{
namespace
{

thread_local int openSaves = 0;

} // namespace

int Save::openOnThisThread()
{
    return openSaves;
}

void Save::close()
{
    if (open_) {
        open_ = false;
        --openSaves;
    }
}

void runRecovering(const std::vector<Database*>& databases, const std::function<void(Save&)>& write,
    const QString& componentName)
{
    for (bool recovered = false;;) {
        try {
            // Local to the try block: a failed attempt's save is destroyed, and its transaction
            // ended, before the handler calls recoverLimbo.
            Save save(databases, componentName);
            write(save);
            save.commit();
            return;
        } catch (const Error& e) {
            // Once resolved, once again.
            if (recovered || !(recovered = recoverLimbo(e, databases)))
                throw;
        }
    }
}

Save::Save(Database& db, const QString& componentName)
    : transaction_(db, TransactionOptions::save(), componentName)
{
    transaction_.start();
    // Counted after start(): if that throws, no destructor runs to take the count back.
    ++openSaves;
}

Save::Save(std::vector<Database*> databases, const QString& componentName)
    : transaction_(std::move(databases), TransactionOptions::save(), componentName)
{
    transaction_.start();
    ++openSaves;
}

Save::~Save()
{
    close();
    // The transaction rolls back what was not committed; the participants keep their edits.
    if (!committed_)
        for (SaveParticipant* p : participants_)
            p->saveAbandoned();
}

void Save::addParticipant(SaveParticipant* p)
{
    if (std::find(participants_.begin(), participants_.end(), p) == participants_.end())
        participants_.push_back(p);
}

void Save::commit()
{
    transaction_.commit();
    // Set before the participants are told, so that if one throws the destructor does not report a
    // committed save as abandoned.
    committed_ = true;
    close();
    for (SaveParticipant* p : participants_)
        p->saveCommitted();
    participants_.clear();
}

void Save::rollback()
{
    for (SaveParticipant* p : participants_)
        p->saveAbandoned();
    // The destructor still finds committed_ false after a rollback; the emptied list keeps it from
    // telling the participants twice.
    participants_.clear();
    // A rollback that fails leaves nothing held (the engine drops the work): the save has
    // ended either way.
    try {
        if (transaction_.active())
            transaction_.rollback();
    } catch (...) {
        close();
        throw;
    }
    close();
}

} // namespace db
