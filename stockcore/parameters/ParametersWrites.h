#pragma once
#include <QDate>

#include <array>

#include "platform/db/Save.h"

// What the parameter dialogs write in their saves beyond their own datasets.
namespace stock
{

class TdmMain;

// The month rows of the operating days (JOURSTHEORIQUES, and JOURSREELS of activity 1) of
// each period follow its number of months between the new `bornes` (period 1 start, end,
// period 2 ...): missing months are added with 0 days, months beyond the period deleted. A
// statement that fails abandons the save with "Problème de mise à jour de la table ..."
// (forms::SaveFailedWith).
void fitPeriodMonths(db::Save& save, TdmMain& dm, const std::array<QDate, 6>& bornes);

} // namespace stock
