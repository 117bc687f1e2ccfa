#pragma once
// The grid of orders that the orders window and the deliveries window share.
#include <QString>

#include <vector>

#include "platform/forms/GridColumn.h"

namespace stock
{

// "N° CDE", "LIBELLE FOURNISSEUR", "DATE", "ETAT" over CDE_ID, FOU_LIBELLE, CDE_DATE, CDE_ETAT.
std::vector<forms::GridColumn> orderGridColumns();

// The order clause of a click on the title of `column` (0 to 3) of that grid, over
// "commande c" and "fournisseur f".
QString orderGridSort(int column);

} // namespace stock
