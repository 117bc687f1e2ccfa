#pragma once
// The marks of the sheets, written in the save of the confirmation: on exactly the movements
// that the confirmed sheet printed.
#include <QString>

#include <vector>

namespace db
{
class Save;
}

namespace stock
{

// The print mark of a sheet: MVT_EDFART (article card), MVT_EDFFOU (supplier sheet) or
// MVT_EDFCA (other-exit sheet).
enum class SheetMark { Article, Supplier, OtherExits };

// Sets the mark to "O" on the movements `ids` that do not bear it yet; returns how many
// were marked.
int markMovements(db::Save& save, SheetMark mark, const std::vector<qint64>& ids);

// The supplier sheet confirmed: its movements marked and its total moved from the entries
// not yet printed (ETA_ENTREE_NED) to those printed (ETA_ENTREE_ED), the establishment's
// running figures locked first.
void confirmSupplierSheet(db::Save& save, const std::vector<qint64>& ids, double sheetTotal);

// The other-exit sheet confirmed: the sheet counter ETA_NOFCONSAUTRE advanced by one and the
// sheet's movements marked, the establishment locked first.
void confirmOtherExitSheet(db::Save& save, const std::vector<qint64>& ids);

} // namespace stock
