/*
 * Reads an article's stock inside the running save's transaction and turns a missing row or a
 * negative stock into a forms::SaveRefused, which stops the save with a message for the user.
 */
#include "purchasing/movements/StockInSave.h"

#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace purchasing
{

QString articleGoneText()
{
    return QStringLiteral("Cet article n'existe plus : il a été supprimé sur un autre poste.");
}

double stockInSave(db::Save& save, db::Database& stock, qint64 articleId)
{
    db::Query q(save.transaction(), stock,
        QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = :ART"),
        QStringLiteral("ibdsArticles"));
    q.setParam(QStringLiteral("ART"), articleId);
    q.open();
    if (q.eof())
        throw forms::SaveRefused(articleGoneText());
    const double quantity = q.field(0).toDouble();
    q.close();
    return quantity;
}

void refuseStockBelowZero(
    db::Save& save, db::Database& stock, qint64 articleId, const QString& code)
{
    // Rounding comes before the comparison so that floating-point residue does not refuse a save:
    // -0.0004 rounds to 0 and passes, -0.001 is refused.
    if (core::roundValue(stockInSave(save, stock, articleId), 3) < 0)
        throw forms::SaveRefused(stock::TexteMessage(code));
}

} // namespace purchasing
