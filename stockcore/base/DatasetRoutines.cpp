/*
 * Common routines around the datasets of the main module: ending transactions, opening tables and
 * queries, restoring select texts, and two lookups. The opening and ending routines turn an
 * exception into a message box and a false result, so callers test the result and need not show
 * the error again. NumeroPeriode instead throws Abort when its table cannot be opened, because it
 * has no result to give.
 */
#include "stockcore/base/DatasetRoutines.h"

#include "platform/core/DateFormat.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/TdmMain.h"

namespace stock
{
namespace
{

// A bound as the run writes a date and time: the time only when it is not midnight.
QString boundText(const db::Value& v)
{
    if (v.isNull())
        return {};
    const QDateTime dt = v.toDateTime();
    QString text = core::formatDate(dt.date());
    if (dt.time() != QTime(0, 0))
        text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

bool within(const QDateTime& at, const db::Value& start, const db::Value& end)
{
    // A period with a missing bound contains no date, rather than being open on that side.
    if (start.isNull() || end.isNull())
        return false;
    return start.toDateTime() <= at && at <= end.toDateTime();
}

} // namespace

// Stops at the first rollback that fails: the transactions after it in the list are left as they
// were. Inactive ones are skipped.
bool AnnuleTransactions(const std::vector<db::Transaction*>& transactions)
{
    for (db::Transaction* t : transactions) {
        if (!t->active())
            continue;
        try {
            t->rollback();
        } catch (const std::exception&) {
            forms::information(QStringLiteral("Problècme lors de la fermeture de la Transaction ")
                + t->componentName());
            return false;
        }
    }
    return true;
}

bool AnnuleTransactions(TdmMain& module)
{
    return AnnuleTransactions(module.transactions());
}

bool endFamilies(std::initializer_list<db::Transaction*> transactions,
    std::initializer_list<db::DataSet*> dataSets)
{
    // One try covers both loops, so a failing rollback also skips the remaining transactions and
    // the closing of all the data sets.
    try {
        for (db::Transaction* t : transactions)
            if (t->active())
                t->rollback();
        for (db::DataSet* ds : dataSets)
            ds->close();
        return true;
    } catch (const std::exception&) {
        forms::showMessage(TexteMessage(QStringLiteral("G_004")));
        return false;
    }
}

bool OuvreTable(db::DataSet& dataSet, bool /*prepare*/)
{
    try {
        dataSet.open();
        return true;
    } catch (const std::exception&) {
        // Closed before the box is shown, so nothing stays half open while the user reads it.
        db::closeQuietly(dataSet);
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la table ") + dataSet.componentName());
        return false;
    }
}

bool OuvreQuery(db::Query& query, bool prepare)
{
    try {
        // Closing first makes the routine usable on a query that is already open, which then runs
        // again with its current parameters.
        query.close();
        if (prepare)
            query.prepare();
        query.open();
        return true;
    } catch (const std::exception&) {
        db::closeQuietly(query);
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la query ") + query.componentName());
        return false;
    }
}

bool ValideTable(db::Save& save, db::DataSet& dataSet, bool /*prepare*/)
{
    try {
        db::Query q(
            save.transaction(), dataSet.database(), dataSet.selectSql(), dataSet.componentName());
        // Parameter values belong to the data set, not to its SQL text, so the new query needs
        // them copied by name.
        for (const QString& name : q.paramNames())
            q.setParam(name, dataSet.param(name));
        q.execute();
        return true;
    } catch (const std::exception&) {
        // The box waits for the user: the save's locks are released first.
        save.rollback();
        forms::information(QStringLiteral("Problème lors de la mise à jour de la table ")
            + dataSet.componentName());
        return false;
    }
}

void ReinitSQLDmMain(TdmMain& m)
{
    // Covers ibdsparam too, whose select NumeroPeriode replaces without putting it back.
    for (db::DataSet* ds : { &m.ibdsActivite, &m.ibdsArticles, &m.ibdsCde, &m.ibdsLCde, &m.ibdsCat,
             &m.ibdsCategorie, &m.ibdsEffectif, &m.ibdsEtablissement, &m.ibdsFCJ, &m.ibdsFou,
             &m.ibdsJoursreels, &m.ibdsJustificatif, &m.ibdsLocalisation, &m.ibdsMarche,
             &m.ibdsMouvement, &m.ibdsNature, &m.ibdsOnilait, &m.ibdsPaa, &m.ibdsparam, &m.ibdstaxe,
             &m.ibdsTaxeM, &m.ibdsUnite })
        ds->restoreDesignSql();
}

// Returns the six bounds as text and the number of the first period that contains `date`. When
// none does, `numero` keeps its initial value.
Periode NumeroPeriode(TdmMain& m, const QDate& date)
{
    m.ibdsparam.close();
    m.ibdsparam.setSelectSql(QStringLiteral("select * from parametre "));
    if (!OuvreTable(m.ibdsparam)) {
        if (m.ibtParam.active())
            m.ibtParam.rollback();
        // OuvreTable has already told the user, so the action ends with no second message.
        throw forms::Abort();
    }

    const auto& columns = PeriodBoundsRecord::columns();
    std::array<db::Value, 6> bounds;
    Periode result;
    // The values are copied out here, which lets the transaction and the data set be closed before
    // the result is returned.
    for (size_t i = 0; i < 6; ++i) {
        // Without a row every bound is the zero date of the run.
        bounds[i] = m.ibdsparam.isEmpty() ? db::Value(QDate(1899, 12, 30))
                                          : m.ibdsparam.value(columns[i]);
        result.bornes[i] = boundText(bounds[i]);
    }
    // The date is compared at midnight and both bounds are included, so a period ending on that
    // day at 00:00 still contains it.
    const QDateTime at(date, QTime(0, 0));
    for (int p = 0; p < 3; ++p)
        if (within(at, bounds[size_t(2 * p)], bounds[size_t(2 * p + 1)])) {
            result.numero = p + 1;
            break;
        }

    if (m.ibtParam.active())
        m.ibtParam.rollback();
    m.ibdsparam.close();
    return result;
}

std::optional<QString> lastOrderedReference(
    db::Transaction& transaction, const db::Value& artId, const db::Value& fouId)
{
    // A comparison with NULL matches no row in SQL, so the query is spared.
    if (artId.isNull() || fouId.isNull())
        return std::nullopt;
    db::Query q(transaction,
        QStringLiteral("SELECT L.LIG_REFFOU FROM LIGNECDE L JOIN COMMANDE C ON C.CDE_ID = L.CDE_ID "
                       "WHERE L.ART_ID = :ART AND C.FOU_ID = :FOU ORDER BY L.CDE_ID"),
        QStringLiteral("ibqryArticle"));
    q.setParam(QStringLiteral("ART"), artId);
    q.setParam(QStringLiteral("FOU"), fouId);
    std::optional<QString> reference;
    // Rows come in rising order number and each overwrites the one before, so the highest CDE_ID
    // wins: orders 5 and 9 give the reference of 9. With no row the optional stays empty.
    for (q.open(); !q.eof(); q.next())
        reference = q.field(0).toString();
    q.close();
    return reference;
}

} // namespace stock
