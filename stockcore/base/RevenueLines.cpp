/*
 * Answers from the first row alone whether RECETTE holds a period line.
 */
#include "stockcore/base/RevenueLines.h"

#include "platform/db/ShortRead.h"

namespace stock
{

bool revenueLinesEntered(db::Database& stock)
{
    return db::readFirstRow(stock, kRevenueLinesSql, {}, [](const db::Query&) {});
}

} // namespace stock
