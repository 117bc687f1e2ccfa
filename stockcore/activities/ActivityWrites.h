#pragma once
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Save.h"
#include "platform/db/Value.h"

// What the activity and category dialogs read and write in their saves beyond their own
// datasets (the headcounts: HeadcountWrites.h).
namespace stock
{

// Whether an activity labelled `label` is stored, as the save sees it.
bool activityLabelTaken(db::Save& save, db::Database& stock, const QString& label);

// Deletes the activity `actId` with its headcounts and real days; the establishment working
// in it goes back to activity 1 (the food service). Throws db::Error (ModifiedElsewhere) when
// another workstation deleted it meanwhile.
void deleteActivity(db::Save& save, db::Database& stock, const db::Value& actId);

// The label of the food service (activity 1), as the save sees it; empty without one.
QString foodServiceLabel(db::Save& save, db::Database& stock);

// The highest category code stored, as the save sees it (0 without any category).
int highestCategoryCode(db::Save& save, db::Database& stock);

} // namespace stock
