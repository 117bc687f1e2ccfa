/*
 * Finds out whether a tax is borne by an article and, after a delete, moves the default VAT away
 * from it.
 */
#include "stockcore/reference/TaxWrites.h"

#include "platform/db/Query.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

QString articlesBearingTaxSql(bool percent)
{
    // A percent tax can stand in either of two columns of an article, and one match is enough to
    // settle the question.
    return percent
        ? QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTICLE WHERE TVA_ID = :ID OR TAX_ID = :ID")
        : QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTICLE WHERE TXM_ID = :ID");
}

bool articlesBearTax(db::Database& database, bool percent, const db::Value& key)
{
    return !readTexts(database, articlesBearingTaxSql(percent), QStringLiteral("ID"), key)
                .isEmpty();
}

void resetDefaultVat(db::Save& save, const db::Value& key)
{
    // Runs in the caller's transaction, so it stands or falls with the delete.
    db::Query q(save.transaction(),
        QStringLiteral("UPDATE PARAMETRE SET TVA_ID = 1 WHERE TVA_ID = :ID"),
        QStringLiteral("ibdsparam"));
    q.setParam(QStringLiteral("ID"), key);
    q.execute();
}

} // namespace stock
