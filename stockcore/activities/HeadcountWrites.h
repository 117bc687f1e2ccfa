#pragma once
#include <QDate>

#include "platform/db/Database.h"
#include "platform/db/Save.h"
#include "platform/db/Value.h"

// The headcounts (EFFECTIF): a theoretical row (type 'T') per category and activity, which
// the activities, the categories and the headcount dialog create, change and delete, always
// in the save of the user action.
namespace stock
{

// A count as stored: an empty count is 0.
qint64 compte(const db::Value& v);

// Whose headcount rows a write is about.
enum class HeadcountsOf { Category, Activity };

// Creates the theoretical headcount rows of the new category `key` (one per activity) or of
// the new activity `key` (one per category), counts empty, dated `day`.
void createHeadcounts(
    db::Save& save, db::Database& stock, HeadcountsOf of, const db::Value& key, const QDate& day);

// Deletes every headcount row (of any type) of the category or activity `key`.
void deleteHeadcounts(db::Save& save, db::Database& stock, HeadcountsOf of, const db::Value& key);

// Stores the counts of the category `cat` in the activity `act`, dated `day`: its theoretical
// row is updated, or created unless both counts are empty. An empty count is stored as 0.
void storeHeadcount(db::Save& save, db::Database& stock, const db::Value& act, const db::Value& cat,
    const db::Value& midi, const db::Value& soir, const QDate& day);

} // namespace stock
