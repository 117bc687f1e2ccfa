/*
 * Keeps a component name with its SQL text and builds from them, for each call, a new query on the
 * transaction of the save passed in, so the write commits or rolls back with that save.
 */
#include "stockcore/base/WriteStatement.h"

namespace stock
{

WriteStatement::WriteStatement(const QString& componentName, const QString& sql)
    : componentName_(componentName)
    , sql_(sql)
{
}

std::unique_ptr<db::Query> WriteStatement::in(db::Save& save) const
{
    return std::make_unique<db::Query>(save.transaction(), sql_, componentName_);
}

std::unique_ptr<db::Query> WriteStatement::in(db::Save& save, db::Database& database) const
{
    return std::make_unique<db::Query>(save.transaction(), database, sql_, componentName_);
}

qint64 WriteStatement::execute(db::Save& save, const Params& params) const
{
    const std::unique_ptr<db::Query> q = in(save);
    for (const auto& [name, value] : params)
        q->setParam(name, value);
    q->execute();
    // Read before q is destroyed on return.
    return q->rowsAffected();
}

} // namespace stock
