#pragma once
// The purchase orders written as PDF files, one file per order (their validation once a
// printout has been confirmed is OrderWrites' validatePrintedOrders).
#include <QString>

#include <functional>
#include <vector>

#include "purchasing/orders/TrbBonCommande.h"

namespace stock
{

struct ExportOutcome {
    int written = 0; // files written
    bool failed = false; // a file could not be written (or named): the export stopped there
    bool cancelled = false; // stopped between two files
};

// Writes the purchase order of each order of `numbers` (its lines of state `etat`, every
// state when empty) into its own file of `folder` (fichierBonCommande). `step(n, count)` runs
// before the n-th file (from 0) and after the last (n = count); false stops the export
// between two files. Each file is whole; nothing is written to the database.
ExportOutcome exportPurchaseOrders(WorkingState& state, TdmMain& dm,
    const std::vector<qint64>& numbers, const QString& etat, const QString& folder,
    const QString& uaj, const QString& codeDomaine, const std::function<bool(int, int)>& step = {});

} // namespace stock
