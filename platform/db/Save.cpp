#include "platform/db/Save.h"

namespace db
{

Save::Save(Database& db, const QString& componentName)
    : transaction_(db, TransactionOptions::save(), componentName)
{
    transaction_.start();
}

Save::Save(std::vector<Database*> databases, const QString& componentName)
    : transaction_(std::move(databases), TransactionOptions::save(), componentName)
{
    transaction_.start();
}

Save::~Save()
{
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
    committed_ = true;
    for (SaveParticipant* p : participants_)
        p->saveCommitted();
    participants_.clear();
}

void Save::rollback()
{
    for (SaveParticipant* p : participants_)
        p->saveAbandoned();
    participants_.clear();
    if (transaction_.active())
        transaction_.rollback();
}

} // namespace db
