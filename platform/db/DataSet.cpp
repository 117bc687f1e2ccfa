/*
 * Runs a select, reads its rows into memory and lets callers move through, edit, search and
 * refresh them. open fills cells_, a flat store where a row is a slot of fields_.size() values;
 * rows_ lists the slots in display order and current_ is a position in rows_, not a slot. The
 * state goes from Inactive to Browse, then to Edit or Insert, and back through post or cancel.
 * Posted changes and deletions are noted in pending_, with the values first read kept in
 * originals_, and listeners are told through notify.
 */
#include "platform/db/DataSet.h"

#include <algorithm>
#include <numeric>

#include "platform/db/Error.h"

namespace db
{
namespace
{

// A null gets a text of its own, starting with a control character, so that it is not taken for an
// empty text.
QString key(const Value& v)
{
    return v.isNull() ? QStringLiteral("\x01null") : v.toString();
}

// A null matches only a null. If either side is text, both are compared as text and the options
// apply: with partialKey, a wanted "AB" finds "ABC". Other kinds must be equal, whatever the
// options.
bool matches(const Value& have, const Value& want, const LocateOptions& o)
{
    if (want.isNull() || have.isNull())
        return want.isNull() && have.isNull();
    if (want.kind() == Value::Kind::Text || have.kind() == Value::Kind::Text) {
        const QString h = have.toString();
        const QString w = want.toString();
        const Qt::CaseSensitivity cs = o.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        return o.partialKey ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
    }
    return have == want;
}

} // namespace

DataSet::DataSet(Transaction& transaction, const QString& componentName)
    : transaction_(&transaction)
    , database_(&transaction.database())
    , componentName_(componentName)
{
    // Both keep a pointer to this dataset from here on, so the destructor must take it back from
    // each.
    transaction_->addUser(this);
    database_->addUser(this);
}

DataSet::~DataSet()
{
    // Listeners are told first, while the fields and rows can still be read. The query goes before
    // the dataset leaves the transaction it was built on.
    notify(DataSetEvent::Destroyed);
    listeners_.clear();
    select_.reset();
    if (transaction_)
        transaction_->removeUser(this);
    if (database_)
        database_->removeUser(this);
}

void DataSet::setSelectSql(const QString& sql)
{
    if (active())
        close();
    // The first SQL that is not empty becomes the design SQL, and later calls leave it alone,
    // which lets restoreDesignSql return to it after any number of changes.
    if (designSql_.isEmpty())
        designSql_ = sql;
    selectSql_ = sql;
    // The query was built from the old text; open builds a new one when there is none.
    select_.reset();
}

void DataSet::restoreDesignSql()
{
    setSelectSql(designSql_);
}

void DataSet::setKeyFields(const QStringList& keyFields)
{
    keyFields_.clear();
    for (const QString& k : keyFields)
        keyFields_.append(k.toUpper());
}

void DataSet::setUpdateTable(const QString& table, const QStringList& keyFields)
{
    // The table and key names are checked because refreshRecord pastes them into its SQL text,
    // where they cannot be bound as parameters.
    updateTable_ = checkedIdentifier(table);
    setKeyFields(keyFields);
    for (const QString& k : keyFields_)
        checkedIdentifier(k);
}

// The value is only stored here. open hands it to the query, and refreshRecord uses it for a
// parameter that names no database field.
void DataSet::setParam(const QString& name, const Value& value)
{
    params_.insert(name.toUpper(), value);
}

Value DataSet::param(const QString& name) const
{
    return params_.value(name.toUpper());
}

void DataSet::requireActive() const
{
    if (!active())
        fail(Error::NotActive,
            QStringLiteral("%1 : l'ensemble de données est fermé").arg(componentName_));
}

int DataSet::indexOf(const QString& name) const
{
    // Field names are upper case, as callers mostly write them: the exact match is tried
    // first, then the name in any case, without an upper-case copy per call.
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name)
            return int(i);
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int DataSet::requireIndex(const QString& name) const
{
    const int i = indexOf(name);
    if (i < 0)
        fail(
            Error::UnknownField, QStringLiteral("%1 : champ inconnu %2").arg(componentName_, name));
    return i;
}

void DataSet::open()
{
    if (active())
        close();
    if (!transaction_)
        fail(Error::NotActive, QStringLiteral("%1 : pas de transaction").arg(componentName_));
    // The query is kept from one open to the next, until the SQL changes or the transaction or
    // attachment goes away.
    if (!select_)
        select_ = std::make_unique<Query>(*transaction_, *database_, selectSql_, componentName_);
    for (const QString& p : select_->paramNames())
        select_->setParam(p, params_.value(p));
    select_->open();

    // Field descriptions: kept by name across opens, so display settings survive.
    std::vector<FieldInfo> fields;
    for (const Column& c : select_->columns()) {
        FieldInfo f;
        // indexOf still searches the old fields_ here, since the new list replaces it only once it
        // is complete.
        const int old = indexOf(c.name);
        if (old >= 0)
            f = fields_[size_t(old)];
        f.name = c.name;
        f.column = c;
        f.calculated = f.lookup = false;
        fields.push_back(f);
    }
    // Database fields come first, then calculated, then lookup fields. An index below
    // dbFieldCount_ therefore means a value read from the database, a test the other methods rely
    // on.
    dbFieldCount_ = int(fields.size());
    for (const QString& name : calculated_) {
        FieldInfo f;
        const int old = indexOf(name);
        if (old >= 0)
            f = fields_[size_t(old)];
        f.name = name;
        f.calculated = true;
        f.readOnly = true;
        fields.push_back(f);
    }
    // lookups_ and lookupNames_ run in parallel, so the position of l in the first gives its name
    // in the second.
    for (Lookup& l : lookups_) {
        FieldInfo f;
        const int old = indexOf(lookupNames_[size_t(&l - lookups_.data())]);
        if (old >= 0)
            f = fields_[size_t(old)];
        f.name = lookupNames_[size_t(&l - lookups_.data())];
        f.lookup = true;
        fields.push_back(f);
    }
    fields_ = std::move(fields);
    ++openings_;
    // The indexes can be resolved only now that fields_ is the new list. A missing key field is an
    // error.
    for (Lookup& l : lookups_) {
        l.field = indexOf(lookupNames_[size_t(&l - lookups_.data())]);
        l.keyField = requireIndex(l.keyFieldName);
    }

    rows_.clear();
    originals_.clear();
    editBuffer_.clear();
    insertSlot_ = -1;
    pending_.clear();
    applied_.clear();
    lookupIndex_.clear();
    // Each row's values are decoded into the next slot: the values read are the row's own
    // until it changes (see keepOriginal). Its calculated and lookup fields follow, empty.
    // The store still holds the values of the rows read before (a close keeps them): each
    // row read replaces the old values in its place, so that the memory of the old texts
    // goes to the new ones as they are read, and what is left over goes at the end.
    const size_t computed = fields_.size() - size_t(dbFieldCount_);
    size_t written = 0;
    int count = 0;
    // With 3 database fields and 1 computed one, each row takes 4 cells, so slot 2 starts at cell
    // 8. The two parts must be written together, or the following rows would be shifted.
    for (; !select_->eof(); select_->next(), ++count) {
        select_->writeRow(cells_, written);
        written += size_t(dbFieldCount_);
        if (computed > 0) {
            if (written + computed > cells_.size())
                cells_.resize(written + computed);
            std::fill_n(cells_.begin() + std::ptrdiff_t(written), computed, Value());
            written += computed;
        }
    }
    cells_.erase(cells_.begin() + std::ptrdiff_t(written), cells_.end());
    // The rows in the order read, each in its slot. A fetch that failed has left the dataset
    // closed, without rows.
    rows_.resize(size_t(count));
    std::iota(rows_.begin(), rows_.end(), 0);
    select_->close();
    // Browse must be set before the computed fields are filled: in that state fillComputed builds
    // an index of the lookup source once, instead of searching it for each row.
    state_ = DataSetState::Browse;
    if (!lookups_.empty() || (onCalcFields && !calculated_.isEmpty()))
        for (const int slot : rows_)
            fillComputed(cellsOf(slot));
    // The index holds row positions of the sources, which may change after this, so it is not
    // kept.
    lookupIndex_.clear();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(DataSetEvent::Opened);
}

// An edit in progress and the changes in pending_ are discarded, not posted or applied. Both end
// flags become true, so a loop that runs until eof stops at once.
void DataSet::close()
{
    if (!active())
        return;
    if (select_)
        select_->close();
    rows_.clear();
    // The values stay, to be replaced by the next open's (see open).
    originals_.clear();
    pending_.clear();
    applied_.clear();
    editBuffer_.clear();
    insertSlot_ = -1;
    current_ = -1;
    bof_ = eof_ = true;
    state_ = DataSetState::Inactive;
    notify(DataSetEvent::Closed);
}

void DataSet::refresh()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    // The bookmark is taken before open resets the position. If its row is gone, the cursor stays
    // near the old place: from row 4 with 3 rows left, it goes to row 2.
    const Bookmark here = current_ >= 0 ? bookmark() : Bookmark();
    const int oldRow = current_;
    open();
    if (!here.empty() && !gotoBookmark(here) && !rows_.empty())
        setCurrent(std::min(oldRow, int(rows_.size()) - 1));
}

void DataSet::refreshRecord()
{
    requireActive();
    if (current_ < 0)
        return;
    const int slot = rows_[size_t(current_)];
    QString sql = refreshSql_;
    if (sql.isEmpty()) {
        if (updateTable_.isEmpty())
            fail(Error::NoStatement,
                QStringLiteral("%1 : pas d'instruction de relecture").arg(componentName_));
        // Without a refresh SQL, one is built from the columns that belong to the update table.
        // Each is aliased to its field name, because the values are matched by name when they come
        // back.
        QStringList cols, where;
        for (int i = 0; i < dbFieldCount_; ++i)
            if (fields_[size_t(i)].column.relation.compare(updateTable_, Qt::CaseInsensitive) == 0)
                cols << fields_[size_t(i)].column.field + QStringLiteral(" AS ")
                        + fields_[size_t(i)].name;
        for (const QString& k : keyFields_)
            where << k + QStringLiteral(" = :OLD_") + k;
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                  .arg(cols.join(QStringLiteral(", ")), updateTable_,
                      where.join(QStringLiteral(" AND ")));
    }
    Query q(*transaction_, *database_, sql, componentName_);
    for (const QString& p : q.paramNames()) {
        const bool old = p.startsWith(QLatin1String("OLD_"));
        const int i = indexOf(old ? p.mid(4) : p);
        // A name with OLD_ takes the value first read, any other field name the present one. If
        // the key CODE was changed from 5 to 7, :OLD_CODE still gives 5 and finds the row.
        q.setParam(p,
            i >= 0 && i < dbFieldCount_ ? (old ? originalOf(slot, i) : cellsOf(slot)[i])
                                        : params_.value(p));
    }
    q.open();
    if (q.eof())
        return;
    // If originals were kept for this slot they are refreshed too, so that oldValue follows what
    // the database now holds. Without such an entry the cells themselves serve as originals. A new
    // row has an empty entry, which the size test leaves alone.
    const auto kept = originals_.find(slot);
    for (const Column& c : q.columns()) {
        const int i = indexOf(c.name);
        if (i >= 0 && i < dbFieldCount_) {
            cellsOf(slot)[i] = q.field(c.name);
            if (kept != originals_.end() && size_t(i) < kept->second.size())
                kept->second[size_t(i)] = cellsOf(slot)[i];
        }
    }
    q.close();
    fillComputed(cellsOf(slot));
    notify(DataSetEvent::RowChanged);
}

void DataSet::setCurrent(int row)
{
    if (row == current_)
        return;
    current_ = row;
    if (!listeners_.empty())
        notify(DataSetEvent::Scrolled);
}

void DataSet::first()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    // The flags are set before setCurrent, because its Scrolled event may lead a listener to read
    // them.
    bof_ = true;
    eof_ = rows_.empty();
    setCurrent(rows_.empty() ? -1 : 0);
}

void DataSet::last()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    eof_ = true;
    bof_ = rows_.empty();
    setCurrent(int(rows_.size()) - 1);
}

// eof_ is set only by a step past the last row, so a loop still visits that row: with 3 rows, the
// third call leaves current_ at 2 and sets eof_.
void DataSet::next()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    if (current_ + 1 < int(rows_.size())) {
        bof_ = eof_ = false;
        setCurrent(current_ + 1);
    } else {
        eof_ = true;
    }
}

void DataSet::prior()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    if (current_ > 0) {
        bof_ = eof_ = false;
        setCurrent(current_ - 1);
    } else {
        bof_ = true;
    }
}

void DataSet::moveTo(int row)
{
    requireActive();
    // A row out of range is ignored before anything is posted, so an edit in progress stays open.
    if (row < 0 || row >= int(rows_.size()))
        return;
    if (state_ != DataSetState::Browse)
        post();
    bof_ = eof_ = false;
    setCurrent(row);
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const FieldInfo& f : fields_)
        out << f.name;
    return out;
}

bool DataSet::hasField(const QString& name) const
{
    return indexOf(name) >= 0;
}

// The reference points into fields_, which open replaces: it must not be kept across an open.
FieldInfo& DataSet::fieldInfo(const QString& name)
{
    return fields_[size_t(requireIndex(name))];
}

const FieldInfo& DataSet::fieldInfo(const QString& name) const
{
    return fields_[size_t(requireIndex(name))];
}

Value DataSet::value(const QString& name) const
{
    return value(requireIndex(name));
}

Value DataSet::value(int i) const
{
    if (i < 0 || size_t(i) >= fields_.size())
        fail(Error::UnknownField,
            QStringLiteral("%1 : pas de champ n° %2").arg(componentName_).arg(i));
    // The calculated fields of a row are computed from that row, whichever is current.
    if (inCalc_ && calcRow_)
        return calcRow_[i];
    // During an edit the unposted values are returned, which is how onBeforePost and the required
    // check in post see them.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return editCells()[i];
    if (current_ < 0)
        return {};
    return rowAt(current_)[i];
}

Value DataSet::valueAt(int row, const QString& name) const
{
    return valueAt(row, requireIndex(name));
}

// Unlike value, an index out of range gives an empty value rather than an error. The row being
// edited shows its unposted values, the others their stored ones.
Value DataSet::valueAt(int row, int field) const
{
    if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= int(fields_.size()))
        return {};
    if (row == current_ && (state_ == DataSetState::Edit || state_ == DataSetState::Insert))
        return editCells()[field];
    return rowAt(row)[field];
}

Value DataSet::oldValue(const QString& name) const
{
    const int i = requireIndex(name);
    if (current_ < 0 || i >= dbFieldCount_)
        return {};
    return originalOf(rows_[size_t(current_)], i);
}

// With 4 fields and 40 cells, the new slot is 10 and the store grows to 44. The growth may move
// the store, so row pointers taken before this call are no longer valid.
int DataSet::newSlot()
{
    const int slot = int(cells_.size() / fields_.size());
    cells_.resize(cells_.size() + fields_.size());
    return slot;
}

// No entry means the row is unchanged since it was read, so its cells are the originals. An empty
// entry marks a new row, whose originals are null.
const Value& DataSet::originalOf(int slot, int i) const
{
    static const Value null;
    const auto kept = originals_.find(slot);
    if (kept == originals_.end())
        return cellsOf(slot)[i];
    return size_t(i) < kept->second.size() ? kept->second[size_t(i)] : null;
}

// Only the first call for a slot copies the row. A price read as 5 and posted as 6, then as 7,
// keeps 5 as its original.
void DataSet::keepOriginal(int slot)
{
    if (originals_.count(slot))
        return;
    const Value* row = cellsOf(slot);
    originals_.emplace(slot, std::vector<Value>(row, row + dbFieldCount_));
}

void DataSet::setValue(const QString& name, const Value& v)
{
    const int i = requireIndex(name);
    // While onCalcFields runs, the value goes straight into the row being computed, without an
    // event or another computation, which would call the handler again.
    if (inCalc_) {
        calcRow_[i] = v;
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        fail(Error::NotActive, QStringLiteral("%1 : pas en modification").arg(componentName_));
    if (fields_[size_t(i)].calculated || fields_[size_t(i)].lookup)
        fail(Error::BadValue,
            QStringLiteral("%1 : le champ %2 est calculé").arg(componentName_, name));
    Value* row = editCells();
    // The kind is compared as well, so a value that compares equal but is of another kind is still
    // stored.
    if (row[i] == v && row[i].kind() == v.kind())
        return;
    row[i] = v;
    // Computed fields are brought up to date before listeners are told, so they read matching
    // values.
    fillComputed(row);
    notify(DataSetEvent::FieldChanged, fields_[size_t(i)].name);
}

// Lookups are filled first, in the order they were added, so that onCalcFields can read their
// results. A null key, a closed source or a key not found gives an empty value.
void DataSet::fillComputed(Value* row)
{
    for (const Lookup& l : lookups_) {
        const Value k = row[l.keyField];
        Value result;
        if (!k.isNull() && l.source->active()) {
            const int srcKey = l.source->indexOf(l.sourceKey);
            const int srcResult = l.source->indexOf(l.resultField);
            if (srcKey >= 0 && srcResult >= 0) {
                const QString wanted = key(k);
                auto& index = lookupIndex_[l.source];
                // An edit fills a single row, for which building an index would cost more than one
                // scan of the source.
                if (index.isEmpty() && !l.source->rows_.empty() && state_ != DataSetState::Browse) {
                    // One row: a plain search.
                    for (const int slot : l.source->rows_)
                        if (key(l.source->cellsOf(slot)[srcKey]) == wanted) {
                            result = l.source->cellsOf(slot)[srcResult];
                            break;
                        }
                } else {
                    // Filled from the last row to the first: a later insert replaces an earlier
                    // one, so for a duplicate key the first row wins, as in the scan above.
                    if (index.isEmpty())
                        for (int n = int(l.source->rows_.size()) - 1; n >= 0; --n)
                            index.insert(key(l.source->rowAt(n)[srcKey]), n);
                    const auto it = index.constFind(wanted);
                    if (it != index.constEnd())
                        result = l.source->rowAt(*it)[srcResult];
                }
            }
        }
        row[l.field] = result;
    }
    if (onCalcFields && !calculated_.isEmpty() && !inCalc_) {
        // From here value and setValue work on this row instead of the current one. Both members
        // are reset on an exception too, or later reads would keep going to this row.
        inCalc_ = true;
        calcRow_ = row;
        try {
            onCalcFields(*this);
        } catch (...) {
            inCalc_ = false;
            calcRow_ = nullptr;
            throw;
        }
        inCalc_ = false;
        calcRow_ = nullptr;
    }
}

void DataSet::startEdit(bool appendAtEnd, bool insertHere)
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
    if (appendAtEnd || insertHere) {
        const int slot = newSlot();
        originals_[slot]; // a new row: nothing read
        // An insert takes the place of the current row and pushes it down: at position 2 the old
        // row moves to 3. Without a current row, it goes to the end.
        const int at = appendAtEnd || current_ < 0 ? int(rows_.size()) : current_;
        rows_.insert(rows_.begin() + at, slot);
        insertSlot_ = slot;
        current_ = at;
        state_ = DataSetState::Insert;
        bof_ = eof_ = false;
        notify(DataSetEvent::Scrolled);
        notify(DataSetEvent::StateChanged);
        // The handler can give default values through setValue, which needs the Insert state set
        // above. The computed fields are filled afterwards, even if it set nothing.
        if (onNewRecord)
            onNewRecord(*this);
        fillComputed(cellsOf(insertSlot_));
        notify(DataSetEvent::RowChanged);
    }
}

void DataSet::append()
{
    startEdit(true, false);
}

void DataSet::insert()
{
    startEdit(false, true);
}

void DataSet::edit()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        return;
    if (current_ < 0)
        fail(Error::NoCurrentRow,
            QStringLiteral("%1 : pas d'enregistrement courant").arg(componentName_));
    const Value* row = rowAt(current_);
    // The whole row is copied and the stored one stays as it was until post, so cancel only has to
    // drop the buffer.
    editBuffer_.assign(row, row + fields_.size());
    state_ = DataSetState::Edit;
    notify(DataSetEvent::StateChanged);
}

// A new row counts as modified even when nothing was entered. For an edit only database fields are
// compared, so a value changed and then put back is no modification.
bool DataSet::modified() const
{
    if (state_ == DataSetState::Insert)
        return true;
    if (state_ != DataSetState::Edit)
        return false;
    const Value* r = rowAt(current_);
    for (int i = 0; i < dbFieldCount_; ++i)
        if (!(editBuffer_[size_t(i)] == r[i]))
            return true;
    return false;
}

DataSet::Change* DataSet::pendingFor(int slot)
{
    for (Change& c : pending_)
        if (c.slot == slot)
            return &c;
    return nullptr;
}

// Ends an edit or insert by storing the row in memory and noting the change in pending_.
// onBeforePost runs before the required fields are checked, so it can still fill them. A failure
// in either leaves the row in edit.
void DataSet::post()
{
    requireActive();
    if (state_ == DataSetState::Browse)
        return;
    if (onBeforePost)
        onBeforePost(*this);
    for (const FieldInfo& f : fields_)
        if (f.required && value(f.name).isNull())
            fail(Error::BadValue,
                QStringLiteral("%1 : le champ %2 doit avoir une valeur")
                    .arg(componentName_, f.name));
    const int slot = rows_[size_t(current_)];
    if (state_ == DataSetState::Insert) {
        // The values of a new row are already in its slot, so there is nothing to copy.
        pending_.push_back({ ChangeKind::Insert, slot, {} });
    } else if (modified()) {
        // The originals must be saved before the buffer overwrites the cells.
        keepOriginal(slot);
        std::move(editBuffer_.begin(), editBuffer_.end(), cellsOf(slot));
        // A row has one change at most. A new row edited again stays an Insert, and a second edit
        // adds nothing, since the latest values are in the slot.
        if (!pendingFor(slot))
            pending_.push_back({ ChangeKind::Modify, slot, {} });
    }
    editBuffer_.clear();
    insertSlot_ = -1;
    state_ = DataSetState::Browse;
    notify(DataSetEvent::StateChanged);
    notify(DataSetEvent::RowChanged);
}

void DataSet::cancel()
{
    requireActive();
    if (state_ == DataSetState::Browse)
        return;
    if (state_ == DataSetState::Insert) {
        rows_.erase(rows_.begin() + current_);
        originals_.erase(insertSlot_);
        // The slot is given back only if it is still the last: with 4 fields, slot 10 ends at cell
        // 44. Otherwise it stays unused, because removing it would shift the slots after it.
        if (size_t(insertSlot_ + 1) * fields_.size() == cells_.size())
            cells_.resize(cells_.size() - fields_.size());
        if (current_ >= int(rows_.size()))
            current_ = int(rows_.size()) - 1;
        eof_ = rows_.empty();
    }
    editBuffer_.clear();
    insertSlot_ = -1;
    state_ = DataSetState::Browse;
    notify(DataSetEvent::StateChanged);
    notify(DataSetEvent::RowChanged);
    notify(DataSetEvent::Scrolled);
}

void DataSet::deleteRecord()
{
    requireActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state_ == DataSetState::Edit)
        cancel();
    if (current_ < 0)
        fail(Error::NoCurrentRow,
            QStringLiteral("%1 : pas d'enregistrement courant").arg(componentName_));
    const int slot = rows_[size_t(current_)];
    if (Change* c = pendingFor(slot)) {
        // A row that is still a pending insert leaves nothing to delete, so its change is dropped.
        // A pending Modify becomes a Delete instead, and its originals are kept.
        if (c->kind == ChangeKind::Insert) {
            removePending(slot);
            originals_.erase(slot);
        } else {
            c->kind = ChangeKind::Delete;
        }
    } else {
        pending_.push_back({ ChangeKind::Delete, slot, {} });
    }
    // Only the position goes; the slot keeps its values for the pending change. The next row moves
    // into place, or the new last row becomes current if the last was deleted.
    rows_.erase(rows_.begin() + current_);
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = current_ <= 0;
    notify(DataSetEvent::RowChanged);
    notify(DataSetEvent::Scrolled);
}

void DataSet::removePending(int slot)
{
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                       [&](const Change& c) { return c.slot == slot; }),
        pending_.end());
}

// The field gets its place in the rows at the next open.
void DataSet::addCalculatedField(const QString& name)
{
    calculated_.append(name.toUpper());
}

// To be called while the dataset is closed: both indexes stay at -1 until open resolves them. The
// source is kept as a pointer and must live as long as the lookup is used.
void DataSet::addLookupField(const QString& name, const QString& keyField, DataSet& source,
    const QString& sourceKey, const QString& resultField)
{
    lookups_.push_back(
        { -1, -1, &source, sourceKey.toUpper(), resultField.toUpper(), keyField.toUpper() });
    lookupNames_.append(name.toUpper());
}

Bookmark DataSet::bookmarkOf(const Value* r) const
{
    Bookmark b;
    for (const QString& k : keyFields_) {
        const int i = indexOf(k);
        if (i >= 0)
            b.push_back(r[i]);
    }
    return b;
}

Bookmark DataSet::bookmark() const
{
    if (current_ < 0)
        return {};
    // Without key fields a bookmark is just a position, and may point to another row after a
    // refresh. With them it holds the key values and follows the row.
    if (keyFields_.isEmpty())
        return { Value(qint64(current_)) };
    return bookmarkOf(rowAt(current_));
}

bool DataSet::gotoBookmark(const Bookmark& b)
{
    requireActive();
    if (b.empty())
        return false;
    if (keyFields_.isEmpty()) {
        const int row = b.front().toInt();
        if (row < 0 || row >= int(rows_.size()))
            return false;
        moveTo(row);
        return true;
    }
    for (size_t n = 0; n < rows_.size(); ++n) {
        const Bookmark here = bookmarkOf(rowAt(int(n)));
        bool same = here.size() == b.size();
        // Nulls are compared separately, so a null key matches only another null.
        for (size_t i = 0; same && i < b.size(); ++i)
            same = here[i] == b[i] && here[i].isNull() == b[i].isNull();
        if (same) {
            moveTo(int(n));
            return true;
        }
    }
    return false;
}

// The search starts at the first row, not the current one, and wants every field to match. If
// nothing is found, the position and any edit in progress stay as they are.
bool DataSet::locate(
    const QStringList& fields, const std::vector<Value>& values, const LocateOptions& options)
{
    requireActive();
    if (size_t(fields.size()) != values.size())
        fail(Error::BadValue, QStringLiteral("%1 : recherche incohérente").arg(componentName_));
    std::vector<int> idx;
    for (const QString& f : fields)
        idx.push_back(requireIndex(f));
    for (size_t n = 0; n < rows_.size(); ++n) {
        bool ok = true;
        for (size_t i = 0; ok && i < idx.size(); ++i)
            ok = matches(rowAt(int(n))[idx[i]], values[i], options);
        if (ok) {
            moveTo(int(n));
            return true;
        }
    }
    return false;
}

bool DataSet::locate(const QString& field, const Value& value, const LocateOptions& options)
{
    return locate(QStringList { field }, std::vector<Value> { value }, options);
}

// Adding a listener twice has no effect, so it gets each event once. Listeners are not owned and
// must be removed before they are destroyed.
void DataSet::addListener(DataSetListener* l)
{
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void DataSet::removeListener(DataSetListener* l)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void DataSet::notify(DataSetEvent e, const QString& field)
{
    if (listeners_.empty())
        return;
    // A listener may remove others (or itself) while it is told: each is checked first.
    const std::vector<DataSetListener*> listeners = listeners_;
    for (DataSetListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->dataSetEvent(*this, e, field);
}

// The query and the transaction pointer stay, so the dataset can be opened again.
void DataSet::transactionEnding()
{
    close();
}

// The pointer is cleared so that open fails with an error and the destructor does not call a
// transaction that is gone.
void DataSet::transactionGone()
{
    close();
    select_.reset();
    transaction_ = nullptr;
}

// The query is dropped because it belongs to the attachment being closed. The transaction pointer
// stays, and the next open builds a new query.
void DataSet::attachmentClosing()
{
    close();
    select_.reset();
}

} // namespace db
