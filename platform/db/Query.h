#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/db/Value.h"

namespace Firebird
{
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace db
{

namespace fb
{
class Status;
}

// Description of one column of a result.
struct Column {
    QString name; // alias, upper case
    QString relation; // table, when the column comes from one
    QString field; // column of that table
    unsigned type = 0;
    int scale = 0;
    unsigned length = 0;
    int subType = 0;
    bool nullable = true;
};

// One statement with ":NAME" parameters, run in a transaction.
//
//   Query q(tr, "SELECT ART_LIBELLE FROM ARTICLE WHERE ART_ID = :ID");
//   q.setParam("ID", 12);
//   for (q.open(); !q.eof(); q.next()) use(q.field("ART_LIBELLE"));
//
// The transaction starts when the query needs it. Ending the transaction closes the
// cursor. Dialect 1 on every prepare.
class Query : public TransactionUser, public AttachmentUser
{
public:
    explicit Query(
        Transaction& transaction, const QString& sql = {}, const QString& componentName = {});
    // A statement on one of the databases of a transaction over several.
    Query(Transaction& transaction, Database& database, const QString& sql = {},
        const QString& componentName = {});
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString componentName() const { return componentName_; }
    Transaction& transaction() const { return *transaction_; }
    void setTransaction(Transaction& t);

    void setSql(const QString& sql);
    QString sql() const { return sql_; }
    // Without parameter check the text goes to the engine as written (PSQL blocks).
    void setParamCheck(bool check);
    // A PSQL block (EXECUTE BLOCK) sent as written, its body's ":variables" left alone: the
    // "?" of its header take the parameters `params`, in their order.
    void setBlock(const QString& sql, const QStringList& params);

    void prepare();
    bool prepared() const { return statement_ != nullptr; }
    void unprepare();

    QStringList paramNames() const { return paramNames_; }
    bool hasParam(const QString& name) const;
    void setParam(const QString& name, const Value& value);
    // Sets several parameters: q.setParams({ { "ART", artId }, { "FOU", fouId } }).
    using Params = std::vector<std::pair<QString, Value>>;
    void setParams(const Params& params);
    Value param(const QString& name) const;
    void clearParams();

    // Runs a SELECT and stands on its first row.
    void open();
    bool isOpen() const { return cursor_ != nullptr || singleRowOpen_; }
    bool eof() const { return eof_; }
    void next();
    void close();

    // Runs a statement; a RETURNING clause or a procedure fills the fields.
    void execute();
    // Rows changed by the last execute.
    qint64 rowsAffected() const { return rowsAffected_; }

    int fieldCount() const { return int(columns_.size()); }
    const std::vector<Column>& columns() const { return columns_; }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Value field(const QString& name) const;
    Value field(int index) const;
    // The whole current row.
    std::vector<Value> row() const
    {
        decodeRow();
        return row_;
    }
    // Writes the current row's values (fieldCount() of them) into out[at] onwards, replacing
    // the values there and appending past the end, and leaves the query's row empty: for
    // readers that keep every row, and reuse the store of the rows they read before.
    void writeRow(std::vector<Value>& out, size_t at);

    void transactionEnding() override;
    void transactionGone() override;
    void attachmentClosing() override;

private:
    // A fetched row is decoded when it is first read (field, row, writeRow), so that
    // writeRow decodes straight into its reader's store.
    void readRow();
    void decodeRow() const;
    // Decodes the fetched row into out[at] onwards (QueryRows.cpp).
    void writeDecoded(std::vector<Value>& out, size_t at) const;
    void run(bool keepCursor);
    void runStatement(bool keepCursor);
    // The parameters' message: its layout is made once per prepared statement and made
    // again only when a text outgrows the room it was given. Null without parameters.
    void* inputMessage();
    void layInputMessage();
    void releaseInput();

    Transaction* transaction_;
    Database* database_;
    QString componentName_;
    QString sql_;
    QString engineSql_;
    bool paramCheck_ = true;
    QStringList paramNames_; // distinct names
    std::vector<int> paramSlots_; // for each "?", its index in paramNames_
    std::vector<Value> paramValues_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IResultSet* cursor_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* inDescribed_ = nullptr; // the parameters as prepared
    Firebird::IMessageMetadata* inMeta_ = nullptr; // the layout sent
    struct InSlot {
        unsigned type = 0; // as described
        unsigned offset = 0, nullOffset = 0, sentType = 0;
        int scale = 0;
        unsigned room = 0; // bytes a text may take
    };
    std::vector<InSlot> inSlots_;
    std::vector<unsigned char> inBuffer_;
    std::vector<QByteArray> inTexts_;
    std::vector<unsigned char> outBuffer_;
    std::vector<Column> columns_;
    // Where each column lies in the output message and how it is decoded.
    struct Slot {
        unsigned offset, nullOffset;
        unsigned type; // without the nullable bit
        unsigned length;
        int scale;
        bool textBlob;
    };
    std::vector<Slot> slots_;
    mutable std::vector<Value> row_;
    mutable bool rowPending_ = false; // the output message holds a row not yet decoded
    std::unique_ptr<fb::Status> fetchStatus_; // one for every fetch of the query
    bool eof_ = true;
    bool singleRowOpen_ = false;
    bool isSelect_ = false;
    qint64 rowsAffected_ = 0;
};

// The first column of the first row of `sql` in `transaction` (a select, or a statement
// with a RETURNING clause), NULL without a row.
Value firstValue(Transaction& transaction, const QString& sql, const Query::Params& params = {});

// Splits ":NAME" parameters out of a statement; quoted text and comments are left alone.
struct ParsedSql {
    QString sql; // with "?" in place of each parameter
    QStringList names; // distinct names, upper case, in order of appearance
    std::vector<int> slots; // for each "?", its index in names
};
ParsedSql parseParameters(const QString& sql);

} // namespace db
