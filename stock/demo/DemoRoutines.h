#pragma once
// What the demo's seeds share.
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Value.h"

namespace stock::demo
{

// The first column of the first row of `sql`, read in a fresh read of its own; NULL
// without a row.
db::Value readValue(
    db::Database& database, const QString& sql, const db::Query::Params& params = {});

} // namespace stock::demo
