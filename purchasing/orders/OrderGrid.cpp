/*
 * Pairs the columns of the shared order grid with the order clause for each of them, position by
 * position, so a column moved in one list must move in the other.
 */
#include "purchasing/orders/OrderGrid.h"

namespace stock
{

std::vector<forms::GridColumn> orderGridColumns()
{
    return {
        forms::GridColumn(QStringLiteral("CDE_ID"), QStringLiteral("N° CDE"), 90),
        forms::GridColumn(
            QStringLiteral("FOU_LIBELLE"), QStringLiteral("LIBELLE FOURNISSEUR"), 240),
        forms::GridColumn(QStringLiteral("CDE_DATE"), QStringLiteral("DATE"), 90),
        forms::GridColumn(QStringLiteral("CDE_ETAT"), QStringLiteral("ETAT"), 50),
    };
}

QString orderGridSort(int column)
{
    static const char* const kOrderBy[] = {
        " order by c.cde_id",
        " order by f.fou_libelle collate PXW_INTL, c.cde_id",
        " order by c.cde_date, c.cde_id",
        " order by c.cde_etat, c.cde_id",
    };
    // An index outside 0 to 3, such as -1 or 4, takes the last clause, the sort by state.
    return QLatin1String(kOrderBy[column >= 0 && column < 4 ? column : 3]);
}

} // namespace stock
