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
    if (r.sansTaxe != QLatin1String("N"))
        return arrondi(r.quantite * r.puTtc);
    const double brut = core::roundFixed(r.quantite * r.pu, core::valueDecimals(nbDec), 15);
    const double net = brut - arrondi(brut * r.rrr / 100);
    const double taxeM = arrondi(r.quantite * r.taxeM);
    const double taxeP = net * r.taxeP / 100;
    const double tva = arrondi((taxeP + net + r.quantite * r.taxeM) * r.tva / 100);
    const double escompte = arrondi(net * r.escompte / 100);
    return net + arrondi(taxeM + taxeP + tva - escompte);
}

double QuantiteAidee(double valeur, double quantite, double equivalence, double montant)
{
    double q = quantite * equivalence;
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
    std::vector<CategoryTotals> totals;
    for (const EntryRow& r : rows) {
        if (totals.empty() || totals.back().laiId != r.laiId)
            totals.push_back({ r.laiId });
        CategoryTotals& t = totals.back();
        const double q = QuantiteAidee(ValeurMouvement(r, nbDec), r.quantite, r.eqm, r.montant);
        const bool first = periodOf(r.date) == 1;
        if (r.kind == QLatin1String("T"))
            (first ? t.t1 : t.t2) += q;
        else if (r.kind == QLatin1String("B"))
            (first ? t.b1 : t.b2) += q;
        else if (r.kind == QLatin1String("R"))
            (first ? t.r1 : t.r2) += q;
    }
    return totals;
}

} // namespace milkswitch
