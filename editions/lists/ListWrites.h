#pragma once
// The writes of the lists, each run in the save of the user action that asks for it.
#include <QDate>

#include <optional>
#include <vector>

namespace db
{
class Save;
}

namespace stock
{

// The supplier each planned purchase goes to now (PAA_FOUED): its replacement supplier
// (PAA_IDFOU2, when set and not 0) from the day it delivers (PAA_DATEFOU2) on, else its
// contract supplier.
void calculfoued(db::Save& save, const QDate& dateTravail);

// The contracts whose purchases list was printed and confirmed: MAR_ED := "O"; with
// `endingOn`, only those of them that end on that day.
void markContractsEdited(db::Save& save, const std::vector<int>& contracts,
    const std::optional<QDate>& endingOn = std::nullopt);

} // namespace stock
