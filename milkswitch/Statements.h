#pragma once
#include <QString>

#include "platform/db/Query.h"

namespace db
{
class Save;
}

// The statements of the switch-over's data modules.
namespace milkswitch
{

// Runs one statement in the save.
void run(db::Save& save, const QString& sql, const db::Query::Params& params = {},
    const QString& componentName = QStringLiteral("qrTravail"));

} // namespace milkswitch
