#include "platform/db/DataSet.h"

#include "platform/db/Error.h"

namespace db
{
namespace
{

QString key(const Value& v)
{
    return v.isNull() ? QStringLiteral("\x01null") : v.toString();
}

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
    transaction_->addUser(this);
    database_->addUser(this);
}

DataSet::~DataSet()
{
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
    if (designSql_.isEmpty())
        designSql_ = sql;
    selectSql_ = sql;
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
    updateTable_ = checkedIdentifier(table);
    setKeyFields(keyFields);
    for (const QString& k : keyFields_)
        checkedIdentifier(k);
}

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
    const QString upper = name.toUpper();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == upper)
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
    if (!select_)
        select_ = std::make_unique<Query>(*transaction_, *database_, selectSql_, componentName_);
    for (const QString& p : select_->paramNames())
        select_->setParam(p, params_.value(p));
    select_->open();

    // Field descriptions: kept by name across opens, so display settings survive.
    std::vector<FieldInfo> fields;
    for (const Column& c : select_->columns()) {
        FieldInfo f;
        const int old = indexOf(c.name);
        if (old >= 0)
            f = fields_[size_t(old)];
        f.name = c.name;
        f.column = c;
        f.calculated = f.lookup = false;
        fields.push_back(f);
    }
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
    for (Lookup& l : lookups_) {
        l.field = indexOf(lookupNames_[size_t(&l - lookups_.data())]);
        l.keyField = requireIndex(l.keyFieldName);
    }

    rows_.clear();
    pending_.clear();
    applied_.clear();
    const size_t width = fields_.size();
    lookupIndex_.clear();
    for (; !select_->eof(); select_->next()) {
        auto row = std::make_shared<Row>();
        row->values = select_->row();
        row->values.resize(width);
        row->original.assign(row->values.begin(), row->values.begin() + dbFieldCount_);
        rows_.push_back(row);
    }
    select_->close();
    state_ = DataSetState::Browse;
    for (auto& r : rows_)
        fillComputed(*r);
    lookupIndex_.clear();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notify(DataSetEvent::Opened);
}

void DataSet::close()
{
    if (!active())
        return;
    if (select_)
        select_->close();
    rows_.clear();
    pending_.clear();
    applied_.clear();
    editBuffer_.reset();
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
    Row& row = *rows_[size_t(current_)];
    QString sql = refreshSql_;
    if (sql.isEmpty()) {
        if (updateTable_.isEmpty())
            fail(Error::NoStatement,
                QStringLiteral("%1 : pas d'instruction de relecture").arg(componentName_));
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
        q.setParam(p,
            i >= 0 && i < dbFieldCount_ ? (old ? row.original[size_t(i)] : row.values[size_t(i)])
                                        : params_.value(p));
    }
    q.open();
    if (q.eof())
        return;
    for (const Column& c : q.columns()) {
        const int i = indexOf(c.name);
        if (i >= 0 && i < dbFieldCount_) {
            row.values[size_t(i)] = q.field(c.name);
            row.original[size_t(i)] = row.values[size_t(i)];
        }
    }
    q.close();
    fillComputed(row);
    notify(DataSetEvent::RowChanged);
}

void DataSet::setCurrent(int row)
{
    if (row == current_)
        return;
    current_ = row;
    notify(DataSetEvent::Scrolled);
}

void DataSet::first()
{
    requireActive();
    if (state_ != DataSetState::Browse)
        post();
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
    const int i = requireIndex(name);
    // The calculated fields of a row are computed from that row, whichever is current.
    if (inCalc_ && calcRow_)
        return calcRow_->values[size_t(i)];
    if (editBuffer_ && state_ != DataSetState::Browse)
        return editBuffer_->values[size_t(i)];
    if (current_ < 0)
        return {};
    return rows_[size_t(current_)]->values[size_t(i)];
}

Value DataSet::valueAt(int row, const QString& name) const
{
    const int i = requireIndex(name);
    if (row < 0 || row >= int(rows_.size()))
        return {};
    if (row == current_ && editBuffer_ && state_ != DataSetState::Browse)
        return editBuffer_->values[size_t(i)];
    return rows_[size_t(row)]->values[size_t(i)];
}

Value DataSet::oldValue(const QString& name) const
{
    const int i = requireIndex(name);
    if (current_ < 0 || i >= dbFieldCount_)
        return {};
    const Row& r = *rows_[size_t(current_)];
    return size_t(i) < r.original.size() ? r.original[size_t(i)] : Value();
}

void DataSet::setValue(const QString& name, const Value& v)
{
    const int i = requireIndex(name);
    if (inCalc_) {
        calcRow_->values[size_t(i)] = v;
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        fail(Error::NotActive, QStringLiteral("%1 : pas en modification").arg(componentName_));
    if (fields_[size_t(i)].calculated || fields_[size_t(i)].lookup)
        fail(Error::BadValue,
            QStringLiteral("%1 : le champ %2 est calculé").arg(componentName_, name));
    if (editBuffer_->values[size_t(i)] == v && editBuffer_->values[size_t(i)].kind() == v.kind())
        return;
    editBuffer_->values[size_t(i)] = v;
    fillComputed(*editBuffer_);
    notify(DataSetEvent::FieldChanged, fields_[size_t(i)].name);
}

void DataSet::fillComputed(Row& row)
{
    for (const Lookup& l : lookups_) {
        const Value k = row.values[size_t(l.keyField)];
        Value result;
        if (!k.isNull() && l.source->active()) {
            const int srcKey = l.source->indexOf(l.sourceKey);
            const int srcResult = l.source->indexOf(l.resultField);
            if (srcKey >= 0 && srcResult >= 0) {
                const QString wanted = key(k);
                auto& index = lookupIndex_[l.source];
                if (index.isEmpty() && !l.source->rows_.empty() && state_ != DataSetState::Browse) {
                    // One row: a plain search.
                    for (const auto& r : l.source->rows_)
                        if (key(r->values[size_t(srcKey)]) == wanted) {
                            result = r->values[size_t(srcResult)];
                            break;
                        }
                } else {
                    if (index.isEmpty())
                        for (int n = int(l.source->rows_.size()) - 1; n >= 0; --n)
                            index.insert(
                                key(l.source->rows_[size_t(n)]->values[size_t(srcKey)]), n);
                    const auto it = index.constFind(wanted);
                    if (it != index.constEnd())
                        result = l.source->rows_[size_t(*it)]->values[size_t(srcResult)];
                }
            }
        }
        row.values[size_t(l.field)] = result;
    }
    if (onCalcFields && !calculated_.isEmpty() && !inCalc_) {
        inCalc_ = true;
        calcRow_ = &row;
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
    auto row = std::make_shared<Row>();
    row->values.assign(fields_.size(), Value());
    if (appendAtEnd || insertHere) {
        insertAt_ = appendAtEnd || current_ < 0 ? int(rows_.size()) : current_;
        rows_.insert(rows_.begin() + insertAt_, row);
        editBuffer_ = row;
        current_ = insertAt_;
        state_ = DataSetState::Insert;
        bof_ = eof_ = false;
        notify(DataSetEvent::Scrolled);
        notify(DataSetEvent::StateChanged);
        if (onNewRecord)
            onNewRecord(*this);
        fillComputed(*editBuffer_);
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
    editBuffer_ = std::make_shared<Row>(*rows_[size_t(current_)]);
    state_ = DataSetState::Edit;
    notify(DataSetEvent::StateChanged);
}

bool DataSet::modified() const
{
    if (state_ == DataSetState::Insert)
        return true;
    if (state_ != DataSetState::Edit)
        return false;
    const Row& r = *rows_[size_t(current_)];
    for (int i = 0; i < dbFieldCount_; ++i)
        if (!(editBuffer_->values[size_t(i)] == r.values[size_t(i)]))
            return true;
    return false;
}

DataSet::Change* DataSet::pendingFor(const std::shared_ptr<Row>& row)
{
    for (Change& c : pending_)
        if (c.row == row)
            return &c;
    return nullptr;
}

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
    const std::shared_ptr<Row> row = rows_[size_t(current_)];
    if (state_ == DataSetState::Insert) {
        pending_.push_back({ ChangeKind::Insert, row, {} });
    } else if (modified()) {
        row->values = editBuffer_->values;
        if (!pendingFor(row))
            pending_.push_back({ ChangeKind::Modify, row, {} });
    }
    editBuffer_.reset();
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
        if (current_ >= int(rows_.size()))
            current_ = int(rows_.size()) - 1;
        eof_ = rows_.empty();
    }
    editBuffer_.reset();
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
    const std::shared_ptr<Row> row = rows_[size_t(current_)];
    if (Change* c = pendingFor(row)) {
        if (c->kind == ChangeKind::Insert)
            removePending(row);
        else
            c->kind = ChangeKind::Delete;
    } else {
        pending_.push_back({ ChangeKind::Delete, row, {} });
    }
    rows_.erase(rows_.begin() + current_);
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = current_ <= 0;
    notify(DataSetEvent::RowChanged);
    notify(DataSetEvent::Scrolled);
}

void DataSet::removePending(const std::shared_ptr<Row>& row)
{
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                       [&](const Change& c) { return c.row == row; }),
        pending_.end());
}

void DataSet::addCalculatedField(const QString& name)
{
    calculated_.append(name.toUpper());
}

void DataSet::addLookupField(const QString& name, const QString& keyField, DataSet& source,
    const QString& sourceKey, const QString& resultField)
{
    lookups_.push_back(
        { -1, -1, &source, sourceKey.toUpper(), resultField.toUpper(), keyField.toUpper() });
    lookupNames_.append(name.toUpper());
}

Bookmark DataSet::bookmarkOf(const Row& r) const
{
    Bookmark b;
    for (const QString& k : keyFields_) {
        const int i = indexOf(k);
        if (i >= 0)
            b.push_back(r.values[size_t(i)]);
    }
    return b;
}

Bookmark DataSet::bookmark() const
{
    if (current_ < 0)
        return {};
    if (keyFields_.isEmpty())
        return { Value(qint64(current_)) };
    return bookmarkOf(*rows_[size_t(current_)]);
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
        const Bookmark here = bookmarkOf(*rows_[n]);
        bool same = here.size() == b.size();
        for (size_t i = 0; same && i < b.size(); ++i)
            same = here[i] == b[i] && here[i].isNull() == b[i].isNull();
        if (same) {
            moveTo(int(n));
            return true;
        }
    }
    return false;
}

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
            ok = matches(rows_[n]->values[size_t(idx[i])], values[i], options);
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
    // A listener may remove others (or itself) while it is told: each is checked first.
    const std::vector<DataSetListener*> listeners = listeners_;
    for (DataSetListener* l : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end())
            l->dataSetEvent(*this, e, field);
}

void DataSet::transactionEnding()
{
    close();
}

void DataSet::transactionGone()
{
    close();
    select_.reset();
    transaction_ = nullptr;
}

void DataSet::attachmentClosing()
{
    close();
    select_.reset();
}

} // namespace db
