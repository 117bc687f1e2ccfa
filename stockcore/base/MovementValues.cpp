/*
 * Computes the printed values of a movement in two ways: as SQL text for the database and as C++
 * on figures already read. Each formula therefore exists twice, and a change to one must be made
 * in its twin, or a list and a calculated value would disagree for the same movement.
 */
#include "stockcore/base/MovementValues.h"

namespace stock
{

namespace
{

// The column of the movement, 0 when unset.
QString col(const QString& alias, const char* name)
{
    // In SQL a NULL operand makes the whole expression NULL, so one unset rate would otherwise
    // blank the total.
    return QStringLiteral("coalesce(%1.%2, 0)").arg(alias, QLatin1String(name));
}

} // namespace

QString entryValueColumns(const QString& alias)
{
    // The quantity has no coalesce: a NULL quantity leaves total, totalht and ttc NULL, while puht
    // does not depend on it.
    const QString q = alias + QStringLiteral(".mvt_quantite");
    const QString pu = col(alias, "mvt_pu");
    const QString rrr = col(alias, "mvt_rrr");
    const QString esc = col(alias, "mvt_escompte");
    const QString tp = col(alias, "mvt_taxep");
    const QString tm = col(alias, "mvt_taxem");
    const QString tva = col(alias, "mvt_tva");
    const QString puttc = col(alias, "mvt_puttc");
    // The amount after the discount.
    const QString net = QStringLiteral("(%1 * %2 * (1 - %3 / 100))").arg(q, pu, rrr);
    return QStringLiteral("(%1 * (1 + %2 / 100) + %3 * %4) * (1 + %5 / 100) - %1 * %6 / 100 "
                          "as total, ")
               .arg(net, tp, q, tm, tva, esc)
        + QStringLiteral("%1 * (1 - %2 / 100) as totalht, ").arg(net, esc)
        + QStringLiteral("%1 * %2 as ttc, ").arg(q, puttc)
        + QStringLiteral("(%1 / (1 + %2 / 100) - %3) / (1 + %4 / 100) as puht")
              .arg(puttc, tva, tm, tp);
}

QString exitValueColumns(const QString& alias)
{
    const QString q = alias + QStringLiteral(".mvt_quantite");
    const QString pu = col(alias, "mvt_pu");
    const QString tp = col(alias, "mvt_taxep");
    const QString tm = col(alias, "mvt_taxem");
    const QString tva = col(alias, "mvt_tva");
    const QString gross = QStringLiteral("(%1 * %2)").arg(q, pu);
    return QStringLiteral("(%1 + %2 * %3 + %1 * %4 / 100) * (1 + %5 / 100) as total, ")
               .arg(gross, q, tm, tp, tva)
        + QStringLiteral("%1 as totalht").arg(gross);
}

EntryValues entryValues(const MovementFigures& m)
{
    // With quantity 10, price 2 and RRR 10, net is 18. Adding taxem 0.1, VAT 20 and escompte 5
    // gives a total of (18 + 1) × 1.2 − 0.9 = 21.9 and a totalht of 17.1.
    const double net = m.quantite * m.pu * (1 - m.rrr / 100);
    EntryValues v;
    v.total = (net * (1 + m.taxep / 100) + m.quantite * m.taxem) * (1 + m.tva / 100)
        - net * m.escompte / 100;
    v.totalht = net * (1 - m.escompte / 100);
    v.ttc = m.quantite * m.puttc;
    // Undoes the taxes in reverse order, VAT first: puttc 12 with VAT 20, taxem 0.4 and taxep 20
    // gives (10 − 0.4) / 1.2 = 8.
    v.puht = (m.puttc / (1 + m.tva / 100) - m.taxem) / (1 + m.taxep / 100);
    return v;
}

ExitValues exitValues(const MovementFigures& m)
{
    const double gross = m.quantite * m.pu;
    ExitValues v;
    // Quantity 10, price 2, taxem 0.1, taxep 5 and VAT 20 give (20 + 1 + 1) × 1.2 = 26.4.
    v.total = (gross + m.quantite * m.taxem + gross * m.taxep / 100) * (1 + m.tva / 100);
    v.totalht = gross;
    return v;
}

} // namespace stock
