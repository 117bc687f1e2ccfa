/*
 * Lays out one record of a revenue DBF in memory and passes it to dbase::writeDbf, whose result is
 * returned. Columns and values are two parallel lists, so whatever is added to one must be added
 * to the other at the same position.
 */
#include "budget/revenue/RevenueFiles.h"

#include "platform/dbase/DbfWriter.h"

namespace budget
{

bool writeRevenueFile(const QString& path, bool forecastFile, const QString& etab, int anex,
    const QHash<QString, double>& values)
{
    QStringList numbers { "INTERNATB", "DP_FORFB", "DP_HFORFB", "CM_B", "RP_B", "VERS_FORFB",
        "INTERNATN", "DP_FORFN", "DP_HFORFN", "CM_N", "RP_N", "VERS_FORFN", "ONILAIT", "AR",
        "MGLOBFCSH", "MGLOBRPI", "MGLOBPCC", "PAIR", "TROUSSEAUX", "REPAS", "VERS_FORFD" };
    if (forecastFile)
        numbers += QStringList { "PCCAJOU", "PCCDED", "CNGLOBAL", "CN6011" };
    else
        numbers += QStringList { "PCCAJOUN", "PCCDEDN", "CNGLOBALN", "CN6011N", "INTERNATR",
            "DP_FORFR", "DP_HFORFR", "CM_R", "RP_R", "VERS_FORFR", "ONILAITR", "AR_R", "PAIR_R",
            "TRS_R", "REPAS_R", "V_FORFD_R", "MGLOBFCSHR", "MGLOBRPIR", "MGLOBPCCR", "PCCAJOUR",
            "PCCDEDR", "CNGLOBALR", "CN6011R" };
    std::vector<dbase::DbfColumn> columns { { QStringLiteral("ETAB"), 'C', 8, 0 },
        { QStringLiteral("ANEX"), 'N', 4, 0 } };
    if (forecastFile)
        columns.push_back({ QStringLiteral("BUDGET"), 'C', 1, 0 });
    dbase::DbfRow row;
    row.values = { etab, anex };
    if (forecastFile)
        row.values.push_back(QStringLiteral("P"));
    for (const QString& n : numbers) {
        columns.push_back({ n, 'N', 15, 2 });
        // A column absent from `values` is written as 0, and a key of `values` that is not in
        // `numbers` is ignored: { "AR": 12.5 } gives 12.5 in AR and 0 in the others.
        row.values.push_back(values.value(n, 0.0));
    }
    return dbase::writeDbf(path, columns, { row });
}

} // namespace budget
