/*
 * Each call builds a new Query on the save's transaction from the stored name and text, so the
 * statement keeps no state between runs and its writes share the fate of the save they are given.
 */
#include "platform/db/WriteStatement.h"

namespace db
{

WriteStatement::WriteStatement(const QString& componentName, const QString& sql)
    : componentName_(componentName)
    , sql_(sql)
{
}

std::unique_ptr<Query> WriteStatement::in(Save& save) const
{
    return std::make_unique<Query>(save.transaction(), sql_, componentName_);
}

std::unique_ptr<Query> WriteStatement::in(Save& save, Database& database) const
{
    return std::make_unique<Query>(save.transaction(), database, sql_, componentName_);
}

qint64 WriteStatement::execute(Save& save, const Params& params) const
{
    const std::unique_ptr<Query> q = in(save);
    q->setParams(params);
    q->execute();
    return q->rowsAffected();
}

} // namespace db
