#include <gtest/gtest.h>

#include "milkswitch/Failure.h"
#include "milkswitch/Recomputation.h"

using namespace milkswitch;

namespace
{

EntryRow priced(double q, double puTtc)
{
    EntryRow r;
    r.quantite = q;
    r.puTtc = puTtc;
    r.sansTaxe = QStringLiteral("O");
    return r;
}

EntryRow untaxed(
    double q, double pu, double rrr, double taxeM, double taxeP, double tva, double escompte)
{
    EntryRow r;
    r.quantite = q;
    r.pu = pu;
    r.rrr = rrr;
    r.taxeM = taxeM;
    r.taxeP = taxeP;
    r.tva = tva;
    r.escompte = escompte;
    r.sansTaxe = QStringLiteral("N");
    return r;
}

} // namespace

TEST(Recomputation, valueOfAnEntryTaxesIncluded)
{
    struct Case {
        const char* name;
        EntryRow row;
        int nbDec;
        double value;
    } cases[] = {
        { "keyed with taxes", priced(10, 2.0), 2, 20.0 },
        // 3 x 1.6 = 4.8: whole units, the next digit 8 rounds up.
        { "keyed with taxes, no decimals", priced(3, 1.6), 0, 5.0 },
        // Brut 20, discount 5: net 15; VAT 1.875 (12.5 % of 15).
        { "discount and VAT", untaxed(8, 2.5, 25, 0, 0, 12.5, 0), 2, 16.875 },
        // Net 10; tax per unit 4 x 0.25 = 1; 5 % tax 0.5; VAT 10 % of 11.5 = 1.15; early
        // payment 0.4: 10 + 2.25.
        { "every tax and early payment", untaxed(4, 2.5, 0, 0.25, 5, 10, 4), 2, 12.25 },
        // Brut 1.23456 kept at the unit-price precision of 3 decimals: 1.235.
        { "brut at the unit-price precision", untaxed(1, 1.23456, 0, 0, 0, 0, 0), 2, 1.235 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ValeurMouvement(c.row, c.nbDec), c.value) << c.name;
}

TEST(Recomputation, subsidisedQuantityNeverExceedsTheValue)
{
    struct Case {
        double valeur, quantite, equivalence, montant, expected;
    } cases[] = {
        { 20, 10, 1, 0.1815, 10 }, // 1.815 of aid for a value of 20
        { 20, 10, 1, 5, 4 }, // 50 of aid: 20 / 5
        { 1, 10, 1, 0.3, 3.333 }, // 1 / 0.3 kept to 3 decimals
        { 6, 12, 0.125, 0.1815, 1.5 }, // in the category's unit
        { 0, 10, 1, 0, 10 }, // no amount: the quantity as it is
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QuantiteAidee(c.valeur, c.quantite, c.equivalence, c.montant), c.expected)
            << c.valeur << " " << c.quantite << " " << c.equivalence << " " << c.montant;
}

TEST(Recomputation, totalsByCategoryPeriodAndKind)
{
    auto row = [](int lai, QDate date, const char* kind, double q) {
        EntryRow r = priced(q, 1.0);
        r.laiId = lai;
        r.date = date;
        r.kind = QString::fromLatin1(kind);
        r.eqm = 1;
        r.montant = 0.1;
        return r;
    };
    const std::vector<EntryRow> rows = {
        row(3, { 2026, 7, 31 }, "T", 2), // last day of period 1
        row(3, { 2026, 8, 1 }, "T", 3), // first day of period 2
        row(3, { 2026, 1, 5 }, "B", 4),
        row(3, { 2026, 12, 31 }, "R", 5),
        row(3, { 2026, 2, 1 }, "X", 7), // no such kind: adds nothing
        row(9, { 2026, 3, 1 }, "R", 6),
    };
    const std::vector<CategoryTotals> expected = {
        { 3, 2, 4, 0, 3, 0, 5 },
        { 9, 0, 0, 6, 0, 0, 0 },
    };
    EXPECT_EQ(CalculeCumuls(rows, 2), expected);
    EXPECT_TRUE(CalculeCumuls({}, 2).empty());
}

TEST(Recomputation, refusesDecimalsItCannotRound)
{
    for (int nbDec : { 1, 4, -1 }) {
        EXPECT_THROW(ValeurMouvement(priced(1, 1), nbDec), Failure) << nbDec;
        EXPECT_THROW(CalculeCumuls({}, nbDec), Failure) << nbDec;
    }
}
