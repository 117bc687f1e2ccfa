/*
 * Turns entry rows into six sums per category. Each row gets its value with taxes, that value caps
 * the aided quantity, and the quantity is added to the slot of its period and kind. Nothing is
 * kept between calls.
 */
#include "milkswitch/Recomputation.h"

#include "milkswitch/Failure.h"
#include "platform/core/Rounding.h"

namespace milkswitch
{

void checkDecimals(int nbDec)
{
    if (nbDec != 0 && nbDec != 2 && nbDec != 3)
        throw Failure(
            QStringLiteral("Nombre de décimales de l'établissement incorrect : %1").arg(nbDec));
}

double ValeurMouvement(const EntryRow& r, int nbDec)
{
    checkDecimals(nbDec);
    const auto arrondi = [nbDec](double x) { return core::Arrondi(nbDec, x); };
    // With anything but "N" the price already includes taxes, so discounts and tax rates are
    // ignored.
    if (r.sansTaxe != QLatin1String("N"))
        return arrondi(r.quantite * r.puTtc);
    // With nbDec 2, 10 units at 2.00, rrr 10, tva 20 and no other tax or discount: brut 20, net
    // 18, tva 3.60, result 21.60.
    const double brut = core::roundFixed(r.quantite * r.pu, core::valueDecimals(nbDec), 15);
    const double net = brut - arrondi(brut * r.rrr / 100);
    const double taxeM = arrondi(r.quantite * r.taxeM);
    const double taxeP = net * r.taxeP / 100;
    // The VAT base takes the per-unit tax unrounded, while the final sum uses the rounded taxeM.
    const double tva = arrondi((taxeP + net + r.quantite * r.taxeM) * r.tva / 100);
    const double escompte = arrondi(net * r.escompte / 100);
    return net + arrondi(taxeM + taxeP + tva - escompte);
}

double QuantiteAidee(double valeur, double quantite, double equivalence, double montant)
{
    double q = quantite * equivalence;
    // For 100 units at 0.1815 the aid would be 18.15; a value of 10 lowers the quantity to 55.096.
    // The test on montant prevents a division by zero.
    if (valeur < q * montant && montant != 0)
        q = core::roundFixed(valeur / montant, 3, 10);
    return q;
}

int periodOf(const QDate& date)
{
    return date.month() <= 7 ? 1 : 2;
}

std::vector<CategoryTotals> CalculeCumuls(const std::vector<EntryRow>& rows, int nbDec)
{
    checkDecimals(nbDec);
    // The six sums of a category in extended precision: T, B, R of period 1, then of 2.
    struct Sums {
        int laiId;
        long double sum[6];
    };
    std::vector<Sums> sums;
    for (const EntryRow& r : rows) {
        // Only the last group is compared, so a category that came back later in the rows would
        // get a second total.
        if (sums.empty() || sums.back().laiId != r.laiId)
            sums.push_back({ r.laiId, {} });
        const qsizetype kind = QStringLiteral("TBR").indexOf(r.kind);
        // An empty kind would be found at index 0, hence the size test. A skipped row still leaves
        // its category in the totals.
        if (r.kind.size() != 1 || kind < 0)
            continue;
        const double q = QuantiteAidee(ValeurMouvement(r, nbDec), r.quantite, r.eqm, r.montant);
        // Kind B in period 2 gives (2 - 1) * 3 + 1 = 4, which becomes b2.
        sums.back().sum[(periodOf(r.date) - 1) * 3 + kind] += q;
    }
    std::vector<CategoryTotals> totals;
    for (const Sums& s : sums)
        totals.push_back({ s.laiId, double(s.sum[0]), double(s.sum[1]), double(s.sum[2]),
            double(s.sum[3]), double(s.sum[4]), double(s.sum[5]) });
    return totals;
}

} // namespace milkswitch
