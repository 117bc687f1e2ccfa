#pragma once
// What the first start of a new database stores in its parameters row.
#include <optional>

#include "stockcore/base/PeriodRules.h"

namespace db
{
class DataSet;
}

namespace stock
{

// The parameters that the first start of a new database stores: the exercise year, its
// three periods (1 January - 31 March, 1 April - 31 August, 1 September - 31 December),
// two decimals and VAT rate 1 (the other values are fixed texts of the start-up).
struct ParametresInitiaux {
    int annee = 0;
    BornesPeriodes bornes;
    int nbDecimales = 2;
    int tvaId = 1;
};
ParametresInitiaux parametresInitiaux(int annee);

// The first start's write: when the PARAMETRE row that `parametres` edits has no year yet
// (PAR_ANNEE NULL), sets in it the year `annee`, its periods, the start of the year
// (PAR_DEBUTANNEE "O"), the decimals, the VAT, the purchase thresholds and the
// configuration backup flag, and returns what it set; otherwise leaves the row and returns
// nothing. The row is neither posted nor saved here.
std::optional<ParametresInitiaux> ecritPremiereUtilisation(db::DataSet& parametres, int annee);

} // namespace stock
