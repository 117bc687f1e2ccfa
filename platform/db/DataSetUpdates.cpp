/*
 * Turns the changes held in pending_ into INSERT, UPDATE and DELETE statements and settles them
 * once the save's outcome is known. applyUpdates runs them in order in the save's transaction,
 * then registers the dataset with the save, which answers through saveCommitted or saveAbandoned.
 * Until then pending_ and originals_ stay intact, so the same changes can be run again.
 * cancelUpdates goes the other way and puts the values read back into the rows.
 */
#include "platform/db/DataSet.h"

#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"

// The cached updates of a dataset: the statements its changes generate, their run in a save,
// and what a committed or abandoned save leaves of them.
namespace db
{

// Gives an empty string when no update table is set, and "-" when a modified row has nothing to
// write; runChange treats the first as an error and the second as success.
QString DataSet::generatedSql(const Change& c) const
{
    if (updateTable_.isEmpty())
        return {};
    // Columns that come from another table of a join, or that have no column name behind them, are
    // left out of the statement.
    auto fromTable = [&](int i) {
        return fields_[size_t(i)].column.relation.compare(updateTable_, Qt::CaseInsensitive) == 0
            && !fields_[size_t(i)].column.field.isEmpty();
    };
    QStringList where;
    for (const QString& k : keyFields_)
        where << k + QStringLiteral(" = :OLD_") + k;
    switch (c.kind) {
    case ChangeKind::Insert: {
        QStringList cols, vals;
        for (int i = 0; i < dbFieldCount_; ++i)
            if (fromTable(i)) {
                cols << fields_[size_t(i)].column.field;
                vals << QLatin1Char(':') + fields_[size_t(i)].name;
            }
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(updateTable_, cols.join(QStringLiteral(", ")),
                              vals.join(QStringLiteral(", ")));
        if (!keyFields_.isEmpty())
            sql += QStringLiteral(" RETURNING ") + keyFields_.join(QStringLiteral(", "));
        return sql;
    }
    case ChangeKind::Modify: {
        // Only the changed columns, each checked against the value read.
        QStringList sets;
        for (int i = 0; i < dbFieldCount_; ++i) {
            if (!fromTable(i) || keyFields_.contains(fields_[size_t(i)].name))
                continue;
            const Value& was = originalOf(c.slot, i);
            const Value& now = cellsOf(c.slot)[i];
            // The null flags are compared too, so going between NULL and a value counts as a
            // change even if == holds.
            if (now == was && now.isNull() == was.isNull())
                continue;
            const QString col = fields_[size_t(i)].column.field;
            // With key ID and NAME changed from A to B, this gives SET NAME = :NAME WHERE ID =
            // :OLD_ID AND NAME = :OLD_NAME. A column read as NULL needs IS NULL, since = never
            // matches NULL in SQL.
            sets << col + QStringLiteral(" = :") + fields_[size_t(i)].name;
            where << (was.isNull() ? col + QStringLiteral(" IS NULL")
                                   : col + QStringLiteral(" = :OLD_") + fields_[size_t(i)].name);
        }
        if (sets.isEmpty())
            return QStringLiteral("-");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(
                updateTable_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    }
    case ChangeKind::Delete:
        return QStringLiteral("DELETE FROM %1 WHERE %2")
            .arg(updateTable_, where.join(QStringLiteral(" AND ")));
    }
    return {};
}

// A statement set by hand wins over the generated one. Parameters are bound by name, so both kinds
// follow the same :FIELD and :OLD_FIELD convention.
void DataSet::runChange(Transaction& t, Change& c)
{
    QString sql = c.kind == ChangeKind::Insert ? insertSql_
        : c.kind == ChangeKind::Modify         ? modifySql_
                                               : deleteSql_;
    if (sql.isEmpty())
        sql = generatedSql(c);
    if (sql == QLatin1String("-"))
        return; // nothing changed in the table
    if (sql.isEmpty())
        fail(Error::NoStatement,
            QStringLiteral("%1 : pas d'instruction d'écriture").arg(componentName_));
    Query q(t, *database_, sql, componentName_);
    for (const QString& p : q.paramNames()) {
        const bool old = p.startsWith(QLatin1String("OLD_"));
        const int i = indexOf(old ? p.mid(4) : p);
        // Calculated and lookup fields sit from dbFieldCount_ on and can't be used as parameters.
        if (i < 0 || i >= dbFieldCount_)
            fail(Error::UnknownParameter,
                QStringLiteral("%1 : paramètre inconnu %2").arg(componentName_, p));
        const bool useOriginal = old || c.kind == ChangeKind::Delete;
        q.setParam(p, useOriginal ? originalOf(c.slot, i) : cellsOf(c.slot)[i]);
    }
    q.execute();
    // No row matched: the key is gone or a checked column no longer holds the value read. Throwing
    // here makes applyUpdates stop and undo the merged values.
    if (c.kind != ChangeKind::Insert && q.rowsAffected() == 0)
        throw Error(Error::ModifiedElsewhere, 0,
            QStringLiteral("%1 : l'enregistrement a été modifié ou supprimé par un autre poste")
                .arg(componentName_));
    if (c.kind == ChangeKind::Insert && q.fieldCount() > 0) {
        Value* row = cellsOf(c.slot);
        // Copy the whole row before the returned values overwrite it; restoreBefore needs it if
        // the save doesn't go through.
        c.before.assign(row, row + fields_.size());
        for (const Column& col : q.columns()) {
            const int i = indexOf(col.name);
            if (i >= 0 && i < dbFieldCount_)
                row[i] = q.field(col.name);
        }
        // Calculated and lookup fields may depend on a key that has only just been returned.
        fillComputed(row);
    }
}

void DataSet::applyUpdates(Save& save)
{
    requireActive();
    // An edit still open is posted first so that it joins the pending changes.
    if (state_ != DataSetState::Browse)
        post();
    Transaction& t = save.transaction();
    size_t done = 0;
    try {
        for (; done < pending_.size(); ++done)
            runChange(t, pending_[done]);
    } catch (...) {
        restoreBefore();
        throw;
    }
    // Reached only when every statement has run; after a failure the dataset isn't registered by
    // this call.
    save.addParticipant(this);
}

void DataSet::restoreBefore()
{
    for (Change& c : pending_)
        if (!c.before.empty()) {
            // An empty before means that nothing was merged into that row.
            std::move(c.before.begin(), c.before.end(), cellsOf(c.slot));
            c.before.clear();
        }
}

void DataSet::saveCommitted()
{
    // The rows saved are as read again: their values are their own originals.
    for (Change& c : pending_) {
        originals_.erase(c.slot);
        c.before.clear();
    }
    pending_.clear();
    notify(DataSetEvent::RowChanged);
}

void DataSet::saveAbandoned()
{
    // The edits stay, ready for another save; keys drawn by the abandoned save go.
    restoreBefore();
    notify(DataSetEvent::RowChanged);
}

void DataSet::cancelUpdates()
{
    if (state_ != DataSetState::Browse)
        cancel();
    if (pending_.empty())
        return;
    // Back to the rows as read: modified rows get their values back, inserted rows go,
    // deleted rows come back at the end.
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        // Changes are undone newest first, so rows deleted as A then B come back as B then A.
        Change& c = *it;
        const auto kept = originals_.find(c.slot);
        if (c.kind != ChangeKind::Insert && kept != originals_.end())
            std::move(kept->second.begin(), kept->second.end(), cellsOf(c.slot));
        if (kept != originals_.end())
            originals_.erase(kept);
        switch (c.kind) {
        case ChangeKind::Insert:
            rows_.erase(std::remove(rows_.begin(), rows_.end(), c.slot), rows_.end());
            break;
        case ChangeKind::Modify:
            fillComputed(cellsOf(c.slot));
            break;
        case ChangeKind::Delete:
            fillComputed(cellsOf(c.slot));
            rows_.push_back(c.slot);
            break;
        }
    }
    pending_.clear();
    // With 5 rows and the last one current (4), dropping two inserted rows leaves 3, and current_
    // becomes 2.
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    // A dataset emptied by deletions has no current row, so the first restored one is taken.
    if (current_ < 0 && !rows_.empty())
        current_ = 0;
    eof_ = rows_.empty();
    notify(DataSetEvent::Opened);
}

} // namespace db
