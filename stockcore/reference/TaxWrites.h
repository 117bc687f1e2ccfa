#pragma once
#include <QString>

#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

// What the tax list and the tax dialog read and write beyond their own datasets.
namespace stock
{

// The articles that bear the tax `key` (parameter :ID): as a VAT rate or a percent tax
// (`percent`), or as an amount tax.
QString articlesBearingTaxSql(bool percent);

// Whether an article bears the tax `key`, as the saves of other workstations left it.
bool articlesBearTax(db::Database& database, bool percent, const db::Value& key);

// After the delete of the percent tax `key`: the default VAT of new articles falls back on
// the permanent tax 1 when it was that tax.
void resetDefaultVat(db::Save& save, const db::Value& key);

} // namespace stock
