#include "budget/reports/BudgetReads.h"

#include "budget/data/TDmBudget.h"
#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"

namespace budget
{

namespace
{

const char* const kLines[8] = { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
const char* const kDepenses[4] = { "PAIR", "TROUSSEAUX", "REPAS", "VERSFORFD" };

double num(const RowReader& row, const QString& name)
{
    return row(name).toDouble();
}

RowReader readerOf(const db::Query& q)
{
    return [&q](const QString& name) { return q.field(name); };
}

bool open(db::Query& q, const char* failure)
{
    // 1: a row; 0: none (the amounts stay 0); -1: the read failed.
    const int r = rights::OuvreRequeteMsg(q, QString(), QString());
    if (r < 0) {
        q.close();
        forms::showMessage(stock::TexteMessage(QString::fromLatin1(failure)));
        return false;
    }
    return true;
}

} // namespace

ForecastAmounts forecastFrom(const RowReader& row)
{
    ForecastAmounts f;
    for (size_t i = 0; i < 8; ++i)
        f.brut[i] = num(row, QStringLiteral("BUD_MB") + QLatin1String(kLines[i]));
    for (size_t i = 0; i < 6; ++i)
        f.net[i] = num(row, QStringLiteral("BUD_MN") + QLatin1String(kLines[i]));
    f.rct = num(row, QStringLiteral("BUD_RCT"));
    f.fcsh = num(row, QStringLiteral("BUD_FCSH"));
    f.cucf = num(row, QStringLiteral("BUD_CUCF"));
    f.cucfAjout = num(row, QStringLiteral("BUD_CUCFAJOUT"));
    f.cucfDed = num(row, QStringLiteral("BUD_CUCFDED"));
    for (size_t i = 0; i < 4; ++i)
        f.depenses[i] = num(row, QStringLiteral("BUD_") + QLatin1String(kDepenses[i]));
    return f;
}

RealisedAmounts realisedTotalsFrom(const RowReader& row)
{
    RealisedAmounts r;
    for (size_t i = 0; i < 8; ++i)
        r.brut[i] = num(row, QStringLiteral("TOT_MT") + QLatin1String(kLines[i]));
    r.rct = num(row, QStringLiteral("TOT_RCT"));
    r.fcsh = num(row, QStringLiteral("TOT_FCSH"));
    r.cucf = num(row, QStringLiteral("TOT_CUCF"));
    r.autresCucf = num(row, QStringLiteral("TOT_CUCF2"));
    for (size_t i = 0; i < 4; ++i)
        r.depenses[i] = num(row, QStringLiteral("TOT_") + QLatin1String(kDepenses[i]));
    return r;
}

std::vector<DeductedAccount> accountsFrom(db::Query& query)
{
    std::vector<DeductedAccount> accounts;
    for (; !query.eof(); query.next())
        accounts.push_back({ query.field(QStringLiteral("CPT_LIBELLE")).toString(),
            query.field(QStringLiteral("CPT_BUDGET")).toDouble(),
            query.field(QStringLiteral("CPT_RECETTE")).toDouble() });
    return accounts;
}

bool readComparisonTotals(TDmBudget& dmBudget, ComparisonTotals& totals, bool accountTotals)
{
    totals = {};
    if (!open(dmBudget.IBQryTotalBudget, "DOT_002"))
        return false;
    if (dmBudget.IBQryTotalBudget.isOpen() && !dmBudget.IBQryTotalBudget.eof())
        totals.forecast = forecastFrom(readerOf(dmBudget.IBQryTotalBudget));
    dmBudget.IBQryTotalBudget.close();
    if (!open(dmBudget.IBQryTotalRecette, "DOT_003"))
        return false;
    if (dmBudget.IBQryTotalRecette.isOpen() && !dmBudget.IBQryTotalRecette.eof())
        totals.realised = realisedTotalsFrom(readerOf(dmBudget.IBQryTotalRecette));
    dmBudget.IBQryTotalRecette.close();
    if (!accountTotals)
        return true;
    if (!open(dmBudget.IBQryTotalComptes, "DOT_004"))
        return false;
    if (dmBudget.IBQryTotalComptes.isOpen() && !dmBudget.IBQryTotalComptes.eof()) {
        totals.accountsBudget
            = dmBudget.IBQryTotalComptes.field(QStringLiteral("TOT_CPTBUDGET")).toDouble();
        totals.accountsRecette
            = dmBudget.IBQryTotalComptes.field(QStringLiteral("TOT_CPTRECETTE")).toDouble();
    }
    dmBudget.IBQryTotalComptes.close();
    return true;
}

bool readMealCounts(db::Transaction& transaction, bool real, MealCounts& meals)
{
    meals = {};
    const QString column = real ? QStringLiteral("eff_nbr") : QStringLiteral("eff_nbt");
    const QString base = QStringLiteral("from effectif where act_id = 1 and eff_type = :type and ");
    db::Query half(transaction,
        QStringLiteral("select sum(%1midi) as meals ").arg(column) + base
            + QStringLiteral("cat_code in (2, 21, 22, 23, 24, 25, 26)"),
        QStringLiteral("ibqryEff"));
    db::Query boarders(transaction,
        QStringLiteral("select sum(coalesce(%1midi, 0) + coalesce(%1soir, 0)) as meals ")
                .arg(column)
            + base + QStringLiteral("cat_code in (3, 4, 7, 8)"),
        QStringLiteral("ibqryEff"));
    const QString type = real ? QStringLiteral("J") : QStringLiteral("T");
    for (auto [query, count] :
        { std::pair { &half, &meals.halfBoarders }, std::pair { &boarders, &meals.boarders } }) {
        query->setParam(QStringLiteral("type"), type);
        if (!stock::OuvreQuery(*query))
            return false;
        *count = query->eof() ? 0 : query->field(QStringLiteral("MEALS")).toInt64();
        query->close();
    }
    return true;
}

} // namespace budget
