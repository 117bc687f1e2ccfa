/*
 * Executes one parameterised statement inside the transaction of the save it is given, and leaves
 * the commit to that save.
 */
#include "milkswitch/Statements.h"

#include "platform/db/Save.h"

namespace milkswitch
{

void run(db::Save& save, const QString& sql, const db::Query::Params& params,
    const QString& componentName)
{
    db::Query q(save.transaction(), sql, componentName);
    q.setParams(params);
    q.execute();
}

} // namespace milkswitch
