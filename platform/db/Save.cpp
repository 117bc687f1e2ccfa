#include "platform/db/Save.h"

namespace db {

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

Save::~Save() = default; // the transaction rolls back what was not committed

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
    participants_.clear();
    if (transaction_.active())
        transaction_.rollback();
}

} // namespace db
