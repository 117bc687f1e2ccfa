/*
 * Reads saved data again and reports database failures for dialogs. Reopening first ends the
 * dataset's transaction, because a new one is needed to see later commits. Text reads use a short
 * transaction of their own, while the row check works in the caller's. The "Shown" variants turn
 * exceptions into a message and a result that the caller must test.
 */
#include "stockcore/ui/ReferenceRoutines.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/SaveFailure.h"

namespace stock
{

db::TransactionOptions freshRead()
{
    return { db::Isolation::ReadCommitted, true, -1, true };
}

void reopen(db::DataSet& dataSet)
{
    // Work not yet committed in this transaction is lost, so a save must be committed before the
    // call.
    db::Transaction& family = dataSet.transaction();
    if (family.active())
        family.rollback();
    dataSet.open();
}

bool reopenShown(db::DataSet& dataSet)
{
    // Only the rollback is guarded here, so its failure gets its own message; OuvreTable reports a
    // failed opening.
    try {
        db::Transaction& family = dataSet.transaction();
        if (family.active())
            family.rollback();
    } catch (const std::exception&) {
        showRollbackFailure();
        return false;
    }
    return OuvreTable(dataSet);
}

bool openIfClosed(db::DataSet& dataSet)
{
    // A dataset that is already open is left as it is, without reading its rows again.
    return dataSet.active() || OuvreTable(dataSet);
}

QStringList readTexts(
    db::Database& database, const QString& sql, const QString& param, const db::Value& value)
{
    db::Transaction read(database, freshRead(), QStringLiteral("lecture"));
    db::Query q(read, sql);
    // An empty parameter name means that the statement takes none, and value is then ignored.
    if (!param.isEmpty())
        q.setParam(param, value);
    QStringList texts;
    for (q.open(); !q.eof(); q.next())
        texts << q.field(0).toString();
    q.close();
    read.commit();
    return texts;
}

std::optional<QStringList> readTextsShown(db::Database& database, const QString& sql,
    const QString& componentName, const QString& param, const db::Value& value)
{
    try {
        return readTexts(database, sql, param, value);
    } catch (const std::exception&) {
        forms::information(
            QStringLiteral("Problème lors de l'ouverture de la table ") + componentName);
        // No value means that the read failed; a read that finds no row returns an empty list
        // instead.
        return std::nullopt;
    }
}

bool anyRow(
    db::Transaction& transaction, const QString& sql, const QString& param, const db::Value& value)
{
    // Runs in the caller's transaction, so it also sees that transaction's own uncommitted writes,
    // and leaves it open.
    db::Query q(transaction, sql);
    if (!param.isEmpty())
        q.setParam(param, value);
    q.open();
    // Being at the end straight after opening means no row, so nothing further is fetched.
    const bool found = !q.eof();
    q.close();
    return found;
}

void showSaveFailure(const std::exception& e)
{
    if (!showIfSaveConflict(e))
        forms::showMessage(TexteMessage(QStringLiteral("G_003")));
}

void showRollbackFailure()
{
    forms::showMessage(TexteMessage(QStringLiteral("G_004")));
}

bool rollbackShown(db::Transaction& transaction)
{
    try {
        // An inactive transaction needs no work and counts as done, so the result is true.
        if (transaction.active())
            transaction.rollback();
        return true;
    } catch (const std::exception&) {
        showRollbackFailure();
        return false;
    }
}

void showAgain(forms::DataSource& source)
{
    // The event goes straight to this source, as if the row had changed, without moving the
    // dataset. A source with no dataset or a closed one is skipped.
    if (db::DataSet* ds = source.dataSet(); ds && ds->active())
        source.dataSetEvent(*ds, db::DataSetEvent::RowChanged, {});
}

} // namespace stock
