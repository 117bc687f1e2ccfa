/*
 * Reads and writes the database rows around one article, inside a transaction or save that the
 * caller provides. The two save functions first move the establishment's totals under locks, when
 * the caller passes a change, and then apply the posted article, so both belong to the same save.
 * For a deletion the caller asks for the refusals first and calls the delete only if the list
 * comes back empty, because the delete itself checks nothing.
 */
#include "stockcore/articles/ArticleWrites.h"

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/StockTotals.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{

double resteALivrer(db::Transaction& transaction, const db::Value& artId)
{
    if (artId.isNull())
        return 0;
    // Null quantities count as 0 line by line: 10 ordered with nothing recorded as delivered adds
    // 10, 8 ordered with 3 delivered adds 5, 15 in all.
    return db::firstValue(transaction,
        QStringLiteral("SELECT SUM(COALESCE(LIG_QTECDE, 0) - COALESCE(LIG_QTELIVREE, 0)) "
                       "FROM LIGNECDE WHERE ART_ID = :ART AND LIG_ETAT = 'V'"),
        { { QStringLiteral("ART"), artId } })
        .toDouble();
}

QString currentContract(db::Transaction& transaction, const db::Value& artId, const QDate& day)
{
    if (artId.isNull() || !day.isValid())
        return {};
    db::Query q(transaction,
        QStringLiteral("SELECT M.MAR_LIBELLE, M.MAR_DEBUT, M.MAR_FIN FROM PAA P "
                       "JOIN MARCHE M ON M.MAR_ID = P.MAR_ID WHERE P.ART_ID = :ART "
                       "AND M.MAR_DEBUT <= :JOUR AND M.MAR_FIN >= :JOUR"),
        QStringLiteral("ibqryMarche"));
    q.setParam(QStringLiteral("ART"), artId);
    q.setParam(QStringLiteral("JOUR"), day);
    QString text;
    for (q.open(); !q.eof(); q.next())
        text = q.field(0).toString() + u' ' + core::formatDate(q.field(1).toDate())
            + QStringLiteral(" au ") + core::formatDate(q.field(2).toDate());
    q.close();
    return text;
}

void saveNewArticle(
    db::Save& save, db::DataSet& articles, const std::optional<TotalsChange>& takeOver)
{
    if (takeOver) {
        RunningFigureLocks locks(save);
        addToStockTotals(save, locks, *takeOver);
    }
    articles.applyUpdates(save);
}

void saveModifiedArticle(db::Save& save, db::DataSet& articles,
    const std::optional<TaxRates>& oldRates, const TaxRates& newRates)
{
    // Without old rates the totals are left as they are and just the article is written.
    if (oldRates) {
        RunningFigureLocks locks(save);
        revalueArticleStock(
            save, locks, articles.value(QStringLiteral("ART_ID")).toInt64(), *oldRates, newRates);
    }
    articles.applyUpdates(save);
}

QStringList articleDeletionRefusals(db::Save& save, qint64 artId)
{
    RunningFigureLocks locks(save);
    const std::optional<LockedRow> article = locks.article(artId);
    QStringList refusals;
    db::Transaction& t = save.transaction();
    const QString art = QStringLiteral("ART");
    if (anyRow(t, QStringLiteral("SELECT FIRST 1 MVT_ID FROM MOUVEMENT WHERE ART_ID = :ART"), art,
            artId))
        refusals << QStringLiteral("ART_001");
    // An article row that was not found skips this check; the others go by the key alone.
    if (article && article->value(QStringLiteral("ART_STOCKQTE")).toDouble() != 0)
        refusals << QStringLiteral("ART_002");
    if (anyRow(t, QStringLiteral("SELECT FIRST 1 CDE_ID FROM LIGNECDE WHERE ART_ID = :ART"), art,
            artId))
        refusals << QStringLiteral("ART_016");
    // A planned purchase with both figures at 0 does not block; deleteArticle removes it with the
    // article.
    if (anyRow(t,
            QStringLiteral("SELECT FIRST 1 MAR_ID FROM PAA WHERE ART_ID = :ART AND "
                           "(PAA_PAA <> 0 OR PAA_CUMULQTE <> 0)"),
            art, artId))
        refusals << QStringLiteral("ART_003");
    return refusals;
}

void deleteArticle(db::Save& save, qint64 artId)
{
    // The planned purchases go first, so that no PAA row is left naming an article already gone.
    for (const char* sql :
        { "DELETE FROM PAA WHERE ART_ID = :ART", "DELETE FROM ARTICLE WHERE ART_ID = :ART" }) {
        db::Query q(save.transaction(), QString::fromLatin1(sql), QStringLiteral("ibdsArticles"));
        q.setParam(QStringLiteral("ART"), artId);
        q.execute();
    }
}

} // namespace stock
