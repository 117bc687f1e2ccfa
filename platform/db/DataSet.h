#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace db
{

class DataSet;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What a dataset tells the controls and grids bound to it.
enum class DataSetEvent {
    Opened, // rows fetched (open, refresh)
    Closed,
    Scrolled, // another row is current
    StateChanged, // browse / edit / insert
    FieldChanged, // a value of the current row changed (field name given)
    RowChanged, // the current row was posted, cancelled, inserted or deleted
    Destroyed, // the dataset is going away: forget it
};

class DataSetListener
{
public:
    virtual void dataSetEvent(DataSet& ds, DataSetEvent event, const QString& field) = 0;

protected:
    ~DataSetListener() = default;
};

// Display attributes of a field, read by grids and controls.
struct FieldInfo {
    QString name;
    QString displayLabel; // column title; the name when empty
    QString displayFormat; // number pattern ("#,0.00") or date pattern
    int displayWidth = 0; // characters; 0: from the column
    bool visible = true;
    bool readOnly = false;
    bool required = false;
    bool calculated = false;
    bool lookup = false;
    Column column; // engine description (empty for calculated and lookup fields)
};

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false; // text fields: the value is a prefix
};

// A key of a row: the values of the key fields. It survives a reopen.
using Bookmark = std::vector<Value>;

// A cursor over the rows of a SELECT, fetched at open, with edits held until a save.
//
// Reading works in the dataset's transaction (a data module's family transaction);
// ending that transaction closes the dataset. Writing: append/insert/edit then post
// keep the change in the dataset; applyUpdates(save) runs the insert, modify and
// delete statements in the save's transaction, and the dataset forgets the changes
// only once the save has committed. A save that fails or is abandoned keeps the
// user's edits, ready to be saved again.
//
// Statements use ":FIELD" for the row's values and ":OLD_FIELD" for the values read.
// setUpdateTable() writes them from the table name and key: its modify and delete
// check the changed columns against the values read, and a row changed elsewhere
// meanwhile is reported as a conflict (Error::isLockConflict()).
class DataSet : public TransactionUser, public AttachmentUser, public SaveParticipant
{
public:
    DataSet(Transaction& transaction, const QString& componentName);
    ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    QString componentName() const { return componentName_; }
    Transaction& transaction() const { return *transaction_; }
    Database& database() const { return *database_; }

    // Statements. The first select text set is the design statement.
    void setSelectSql(const QString& sql);
    QString selectSql() const { return selectSql_; }
    void restoreDesignSql();
    void setInsertSql(const QString& sql) { insertSql_ = sql; }
    void setModifySql(const QString& sql) { modifySql_ = sql; }
    void setDeleteSql(const QString& sql) { deleteSql_ = sql; }
    void setRefreshSql(const QString& sql) { refreshSql_ = sql; }
    // Writes the insert, modify, delete and refresh statements for one table. The
    // insert returns the key fields (drawn by the table's trigger when not given).
    void setUpdateTable(const QString& table, const QStringList& keyFields);
    void setKeyFields(const QStringList& keyFields);
    QStringList keyFields() const { return keyFields_; }

    // Parameters of the select.
    void setParam(const QString& name, const Value& value);
    Value param(const QString& name) const;

    // Opening and moving.
    void open();
    void close();
    // Reads the rows again, staying on the same key when it is still there.
    void refresh();
    // Reads the current row again (refresh statement, or the select by key).
    void refreshRecord();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    int recordCount() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int recNo() const { return current_; } // 0-based, -1 on an empty dataset
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int row);

    // Fields of the current row.
    QStringList fieldNames() const;
    bool hasField(const QString& name) const;
    FieldInfo& fieldInfo(const QString& name);
    const FieldInfo& fieldInfo(const QString& name) const;
    Value value(const QString& name) const;
    Value valueAt(int row, const QString& name) const;
    // A field's place among fieldNames() (-1 when absent) and a row's value by that place,
    // for readers of many rows (a report). A place holds until the next open: openings()
    // tells when to look again.
    int fieldIndex(const QString& name) const { return indexOf(name); }
    Value valueAt(int row, int field) const;
    // The current row's value (the row being computed, in onCalcFields) by that place.
    Value value(int field) const;
    int openings() const { return openings_; }
    Value oldValue(const QString& name) const; // as read from the database
    // Sets a value; the dataset must be in edit or insert (or computing its
    // calculated fields). Tells the listeners.
    void setValue(const QString& name, const Value& v);

    // Editing.
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    bool modified() const; // the current edit changed a value

    // Held changes.
    bool hasPendingChanges() const { return !pending_.empty(); }
    void applyUpdates(Save& save);
    void cancelUpdates();

    // Rules run by the dataset.
    std::function<void(DataSet&)> onNewRecord; // defaults of a new row
    std::function<void(DataSet&)> onBeforePost; // checks: throw to refuse
    std::function<void(DataSet&)> onCalcFields; // sets the calculated fields
    void addCalculatedField(const QString& name);
    // A field showing `resultField` of the row of `source` whose `sourceKey` equals
    // this dataset's `keyField`.
    void addLookupField(const QString& name, const QString& keyField, DataSet& source,
        const QString& sourceKey, const QString& resultField);

    // Bookmarks and search.
    Bookmark bookmark() const;
    bool gotoBookmark(const Bookmark& b);
    bool locate(const QStringList& fields, const std::vector<Value>& values,
        const LocateOptions& options = {});
    bool locate(const QString& field, const Value& value, const LocateOptions& options = {});

    void addListener(DataSetListener* l);
    void removeListener(DataSetListener* l);

    void transactionEnding() override;
    void transactionGone() override;
    void attachmentClosing() override;
    void saveCommitted() override;
    void saveAbandoned() override;

private:
    // Rows are known by their slot in cells_; rows_ lists the slots in display order.
    enum class ChangeKind { Insert, Modify, Delete };
    struct Change {
        ChangeKind kind;
        int slot;
        std::vector<Value> before; // the row's values before applyUpdates merged returned values
    };

    int indexOf(const QString& name) const;
    int requireIndex(const QString& name) const;
    void notify(DataSetEvent e, const QString& field = {});
    Value* cellsOf(int slot) { return cells_.data() + size_t(slot) * fields_.size(); }
    const Value* cellsOf(int slot) const { return cells_.data() + size_t(slot) * fields_.size(); }
    Value* rowAt(int row) { return cellsOf(rows_[size_t(row)]); }
    const Value* rowAt(int row) const { return cellsOf(rows_[size_t(row)]); }
    int newSlot();
    // The values of the row being edited or inserted.
    Value* editCells()
    {
        return state_ == DataSetState::Insert ? cellsOf(insertSlot_) : editBuffer_.data();
    }
    const Value* editCells() const
    {
        return state_ == DataSetState::Insert ? cellsOf(insertSlot_) : editBuffer_.data();
    }
    // The value of column i as read from the database (NULL for a row not read).
    const Value& originalOf(int slot, int i) const;
    // Keeps the values read of a row about to change (copy on write).
    void keepOriginal(int slot);
    void fillComputed(Value* row);
    void setCurrent(int row);
    void requireActive() const;
    void startEdit(bool append, bool insertHere);
    void runChange(Transaction& t, Change& c);
    Bookmark bookmarkOf(const Value* r) const;
    void removePending(int slot);
    Change* pendingFor(int slot);
    QString generatedSql(const Change& c) const;
    void restoreBefore();

    Transaction* transaction_;
    Database* database_;
    QString componentName_;
    QString selectSql_, designSql_, insertSql_, modifySql_, deleteSql_, refreshSql_;
    QStringList keyFields_;
    QHash<QString, Value> params_;
    std::unique_ptr<Query> select_;

    std::vector<FieldInfo> fields_;
    int dbFieldCount_ = 0;
    // The values of every row, fields_.size() per slot: select columns, then calculated and
    // lookup fields. Fetched values are moved in; a slot stays until the dataset closes.
    std::vector<Value> cells_;
    std::vector<int> rows_; // slots, in display order
    // The values read of the rows changed since (inserted rows have none).
    std::unordered_map<int, std::vector<Value>> originals_;
    int current_ = -1;
    int openings_ = 0;
    bool bof_ = true, eof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<Value> editBuffer_; // the edited row's values until post
    int insertSlot_ = -1; // the row being inserted, edited in place
    bool inCalc_ = false;

    struct Lookup {
        int field;
        int keyField;
        DataSet* source;
        QString sourceKey, resultField, keyFieldName;
    };
    std::vector<Lookup> lookups_;
    QStringList lookupNames_;
    QHash<const DataSet*, QHash<QString, int>> lookupIndex_; // built while rows are read
    QStringList calculated_;
    Value* calcRow_ = nullptr;
    QString updateTable_;

    std::vector<Change> pending_; // kept until the save that applied them commits
    std::vector<Change> applied_;
    std::vector<DataSetListener*> listeners_;
};

} // namespace db
