#pragma once
#include <QDate>
#include <QString>

#include <vector>

// The subsidised quantities of the milk-subsidy categories, recomputed from the entries:
// pure arithmetic over the rows that the validation reads.
namespace milkswitch
{

// One entry (or correction of an entry) of an article in a category.
struct EntryRow {
    int laiId = 0;
    QDate date;
    QString kind; // MVT_ONILAIT: "T", "B" or "R"; any other adds nothing
    double quantite = 0;
    double pu = 0;
    double puTtc = 0;
    double tva = 0;
    double taxeP = 0;
    double taxeM = 0;
    double rrr = 0;
    double escompte = 0;
    QString sansTaxe; // "N": priced without taxes
    double eqm = 0; // the article's measure equivalence
    double montant = 0; // the category's aid per unit
};

// The six sums of one category: period 1 (January to July) and 2 (August to December), by
// kind.
struct CategoryTotals {
    int laiId = 0;
    double t1 = 0, b1 = 0, r1 = 0, t2 = 0, b2 = 0, r2 = 0;
    bool operator==(const CategoryTotals&) const = default;
};

// Throws Failure for a number of decimals other than 0, 2 or 3.
void checkDecimals(int nbDec);

// The value of the entry, taxes included, rounded as the stock program rounds its amounts.
double ValeurMouvement(const EntryRow& row, int nbDec);
// The quantity in the category's unit, lowered so that it never represents more aid than
// the value of the entry.
double QuantiteAidee(double valeur, double quantite, double equivalence, double montant);
// 1 for January to July, 2 for August to December.
int periodOf(const QDate& date);
// The totals of each category of the rows, which come grouped by category.
std::vector<CategoryTotals> CalculeCumuls(const std::vector<EntryRow>& rows, int nbDec);

} // namespace milkswitch
