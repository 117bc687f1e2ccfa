/*
 * Works out which editions are still to print before the year is closed, from the print marks of
 * the movements and the dates kept in PARAMETRE, and holds the function that prints the food
 * credit. All the queries run in the caller's transaction and only read.
 */
#include "editions/closing/YearEndChecks.h"

#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace stock
{
namespace
{

// The condition is pasted into the SQL as it stands, so it must be fixed text; FIRST 1 stops at
// the first match.
bool anyMovement(db::Transaction& t, const char* condition)
{
    db::Query q(t,
        QStringLiteral("SELECT FIRST 1 MVT_ID FROM MOUVEMENT WHERE ") + QLatin1String(condition));
    q.open();
    const bool any = !q.eof();
    q.close();
    return any;
}

FoodCreditPrinter& printerSlot()
{
    // Created at first use, so registration works whatever the order of static initialisation.
    static FoodCreditPrinter printer;
    return printer;
}

} // namespace

PendingEditions pendingEditions(db::Transaction& t, bool food)
{
    PendingEditions p;
    QDate dateInv, dateEff;
    {
        db::Query q(t, QStringLiteral("SELECT PAR_DATEINV, PAR_DATEEFF FROM PARAMETRE"));
        q.open();
        if (!q.eof()) {
            dateInv = q.field(0).toDate();
            dateEff = q.field(1).toDate();
        }
        q.close();
    }
    // A date that was never written counts as before everything.
    auto after = [](const QDate& d, const QDate& bound) { return !bound.isValid() || d > bound; };
    if (food) {
        // The last sheet is the one with the highest FCJ_ID, not the latest date. Without a sheet,
        // lastSheet stays empty and no inventory or headcount list is asked for.
        db::Query q(t,
            QStringLiteral("SELECT FIRST 1 FCJ_DATE, FCJ_CREDNOU FROM FCJ ORDER BY FCJ_ID DESC"));
        q.open();
        if (!q.eof()) {
            p.lastSheet = q.field(0).toDate();
            p.creditZero = q.field(1).toDouble() == 0;
            p.inventaire = after(*p.lastSheet, dateInv);
            p.effectifs = after(*p.lastSheet, dateEff);
        }
        q.close();
    } else {
        db::Query q(t, QStringLiteral("SELECT MAX(MVT_DATE) FROM MOUVEMENT"));
        q.open();
        // MAX returns one row even on an empty table, hence the test for null instead of end of
        // data.
        if (!q.field(0).isNull())
            p.inventaire = after(q.field(0).toDate(), dateInv);
        q.close();
    }
    p.recap = anyMovement(t, "MVT_EDFCJ <> 'O' AND MVT_EDFCA <> 'O' AND MVT_TYPE <> 'S'");
    if (!food)
        return p;
    p.fcj = anyMovement(t, "MVT_EDFCJ <> 'O' AND MVT_TYPE = 'S' AND MVT_TYPESORTIE = '1'");
    p.fca = anyMovement(t, "MVT_EDFCA <> 'O' AND MVT_TYPESORTIE <> '1' AND MVT_TYPESORTIE <> ''");
    p.ficheArticle = anyMovement(t, "MVT_EDFART <> 'O'");
    p.ficheFou = anyMovement(t, "MVT_EDFFOU <> 'O' AND MVT_TYPE = 'E'");
    // Has to follow the three flags it reads: corrections count only while one of those sheets is
    // pending.
    p.correction = (p.ficheArticle || p.fca || p.ficheFou) && anyMovement(t, "MVT_TYPE = 'C'");
    return p;
}

void setFoodCreditPrinter(FoodCreditPrinter printer)
{
    printerSlot() = std::move(printer);
}

const FoodCreditPrinter& foodCreditPrinter()
{
    return printerSlot();
}

} // namespace stock
