/*
 * Runs one Firebird statement with named parameters. The text is rewritten with "?" marks,
 * `prepare` describes its columns and parameters, `inputMessage` lays the values into one buffer,
 * and `runStatement` opens a cursor or executes. A fetched row stays as raw bytes in `outBuffer_`
 * until it is first read, and the next fetch overwrites it. `close` drops the cursor and
 * `unprepare` also the statement; both may be called repeatedly. The transaction and the database
 * call back when they end, so that the cursor and the statement are given up in time.
 */
#include "platform/db/Query.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Win1252.h"
#include "platform/db/Fb.h"

namespace db
{
namespace
{

constexpr unsigned CharsetUtf8 = 4;
constexpr qsizetype MaxTextBytes = 32765;

// The low bit of a Firebird type code only says that the item may be NULL. Clearing it lets the
// code be compared with the SQL_ constants: 449 becomes 448, SQL_VARYING.
unsigned baseType(Firebird::IMessageMetadata* m, unsigned i)
{
    return fb::call([&](auto* s) { return m->getType(s, i); }) & ~1u;
}

bool isTextType(unsigned t)
{
    return t == SQL_TEXT || t == SQL_VARYING;
}

// Stores the bytes as a new blob of the transaction and returns its id, which is what the message
// carries. 70000 bytes go as segments of 32768, 32768 and 4464; empty data makes an empty blob,
// not a NULL.
ISC_QUAD writeBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& data)
{
    fb::Status st;
    ISC_QUAD id {};
    Firebird::IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    st.check();
    for (qsizetype pos = 0; pos < data.size(); pos += 32768) {
        const qsizetype n = std::min<qsizetype>(32768, data.size() - pos);
        blob->putSegment(&st, unsigned(n), data.constData() + pos);
        st.check();
    }
    blob->close(&st);
    st.check();
    return id;
}

// A scaled column holds a whole number of units: at scale 2, 12.34 is 1234 units. For a `short`,
// 400.00 would need 40000 units, above 32767, and is refused instead of wrapping round. With
// `qint64` the range test always passes.
template <typename Int> Int checkedUnits(const Value& v, int scale)
{
    const qint64 units = v.toNumeric(scale).units;
    if (units < qint64(std::numeric_limits<Int>::min())
        || units > qint64(std::numeric_limits<Int>::max()))
        fail(Error::BadValue,
            QStringLiteral("Valeur trop grande pour la colonne : %1").arg(v.toString()));
    return Int(units);
}

} // namespace

// Copies the text in one pass and replaces only the parameters found outside quotes and comments.
// "A = :ID OR B = :id" gives "A = ? OR B = ?", the names {ID} and the slots {0, 0}: a name used
// twice has one value but two marks.
ParsedSql parseParameters(const QString& sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    auto identStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto identPart = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote stands for a quote inside the text, so 'it''s :X' is passed
                    // over as one piece.
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote `j` equals `n`: `mid` stops at the end of the text and `i`
            // becomes n + 1, which ends the loop.
            out.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && identStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && identPart(sql[j]))
                ++j;
            // Upper case here and in the lookups makes parameter names independent of case.
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            qsizetype idx = out.names.indexOf(name);
            if (idx < 0) {
                out.names.append(name);
                idx = out.names.size() - 1;
            }
            out.slots.push_back(int(idx));
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

Query::Query(Transaction& transaction, const QString& sql, const QString& componentName)
    : Query(transaction, transaction.database(), sql, componentName)
{
}

Query::Query(
    Transaction& transaction, Database& database, const QString& sql, const QString& componentName)
    : transaction_(&transaction)
    , database_(&database)
    , componentName_(componentName)
{
    // Both must know the query: the end of the transaction closes its cursor, and the closing of
    // the attachment frees its statement.
    transaction_->addUser(this);
    database_->addUser(this);
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query()
{
    try {
        unprepare();
    } catch (...) {
        // A destructor throws nothing: a statement the server cannot free goes with the
        // attachment.
    }
    // The pointer is null when the transaction went first and called `transactionGone`.
    if (transaction_)
        transaction_->removeUser(this);
    if (database_)
        database_->removeUser(this);
}

void Query::setTransaction(Transaction& t)
{
    // The same transaction keeps the statement prepared.
    if (&t == transaction_)
        return;
    // The statement belongs to the old attachment, so it is freed before the pointers change. The
    // text, the parameter names and their values stay for the next prepare.
    unprepare();
    if (transaction_)
        transaction_->removeUser(this);
    if (database_)
        database_->removeUser(this);
    transaction_ = &t;
    database_ = &t.database();
    transaction_->addUser(this);
    database_->addUser(this);
}

void Query::setSql(const QString& sql)
{
    unprepare();
    sql_ = sql;
    if (paramCheck_) {
        ParsedSql parsed = parseParameters(sql);
        engineSql_ = parsed.sql;
        // Values already set for a name the new text keeps stay set.
        std::vector<Value> values(size_t(parsed.names.size()));
        // The values follow their names, not their positions: with A and B set, a new text using B
        // then C starts with B's value at index 0 and NULL for C.
        for (qsizetype i = 0; i < parsed.names.size(); ++i) {
            const qsizetype old = paramNames_.indexOf(parsed.names[i]);
            if (old >= 0 && size_t(old) < paramValues_.size())
                values[size_t(i)] = paramValues_[size_t(old)];
        }
        paramNames_ = parsed.names;
        paramSlots_ = parsed.slots;
        paramValues_ = std::move(values);
    } else {
        // With no names known, `setParam` refuses any name, and a "?" in the text makes
        // `inputMessage` fail on the count.
        engineSql_ = sql;
        paramNames_.clear();
        paramSlots_.clear();
        paramValues_.clear();
    }
}

void Query::setBlock(const QString& sql, const QStringList& params)
{
    unprepare();
    sql_ = engineSql_ = sql;
    paramNames_.clear();
    paramSlots_.clear();
    // Slot i is simply name i, so `params` needs one entry for each "?" of the block. A different
    // number is refused when the block is run.
    for (const QString& p : params) {
        paramSlots_.push_back(int(paramNames_.size()));
        paramNames_.append(p.toUpper());
    }
    paramValues_.assign(size_t(paramNames_.size()), Value());
}

void Query::setParamCheck(bool check)
{
    paramCheck_ = check;
    // The engine text and the names depend on the flag, so the stored text goes through `setSql`
    // again, which also drops the prepared statement.
    setSql(sql_);
}

void Query::prepare()
{
    // `runStatement` calls this at each run, and a statement already prepared is kept. Whatever
    // changes the text must therefore call `unprepare` first.
    if (statement_)
        return;
    if (!transaction_)
        fail(Error::NotActive, QStringLiteral("%1 : pas de transaction").arg(componentName_));
    if (!database_->connected())
        fail(Error::NotConnected,
            QStringLiteral("Base de données non connectée : %1").arg(database_->name()));
    if (engineSql_.trimmed().isEmpty())
        fail(Error::NoStatement, QStringLiteral("%1 : aucune requête").arg(componentName_));
    // The engine prepares within a transaction, so one must be started before its handle is taken.
    transaction_->ensureActive();
    const QByteArray text = engineSql_.toUtf8();
    statement_ = fb::call([&](auto* s) {
        return database_->handle()->prepare(s, transaction_->handleFor(*database_),
            unsigned(text.size()), text.constData(), 1,
            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    });
    const unsigned type = fb::call([&](auto* s) { return statement_->getType(s); });
    // This decides between a cursor and a plain execution. A SELECT with FOR UPDATE has a type of
    // its own; procedures and RETURNING clauses count as executions.
    isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    outMeta_ = fb::call([&](auto* s) { return statement_->getOutputMetadata(s); });
    const unsigned count = fb::call([&](auto* s) { return outMeta_->getCount(s); });
    columns_.clear();
    slots_.clear();
    for (unsigned i = 0; i < count; ++i) {
        fb::Status st;
        Column c;
        // Stored in upper case because `fieldIndex` looks names up that way.
        c.name = QString::fromUtf8(outMeta_->getAlias(&st, i)).trimmed().toUpper();
        c.relation = QString::fromUtf8(outMeta_->getRelation(&st, i)).trimmed();
        c.field = QString::fromUtf8(outMeta_->getField(&st, i)).trimmed();
        c.type = outMeta_->getType(&st, i) & ~1u;
        c.scale = outMeta_->getScale(&st, i);
        c.length = outMeta_->getLength(&st, i);
        c.subType = outMeta_->getSubType(&st, i);
        c.nullable = outMeta_->isNullable(&st, i);
        // Offsets are places in `outBuffer_`, valid for the layout of `outMeta_` only; both are
        // renewed together. Subtype 1 is Firebird's text blob.
        const Slot slot { outMeta_->getOffset(&st, i), outMeta_->getNullOffset(&st, i), c.type,
            c.length, c.scale, c.type == SQL_BLOB && c.subType == 1 };
        st.check();
        columns_.push_back(c);
        slots_.push_back(slot);
    }
    outBuffer_.assign(fb::call([&](auto* s) { return outMeta_->getMessageLength(s); }), 0);
    inDescribed_ = fb::call([&](auto* s) { return statement_->getInputMetadata(s); });
    const unsigned inCount = fb::call([&](auto* s) { return inDescribed_->getCount(s); });
    // The new slots have a room of 0 and there is no `inMeta_` yet, so the first run with
    // parameters lays out the message.
    inSlots_.assign(inCount, InSlot {});
    inTexts_.assign(inCount, QByteArray());
    for (unsigned i = 0; i < inCount; ++i)
        inSlots_[i].type = baseType(inDescribed_, i);
}

void Query::unprepare()
{
    // The cursor comes from the statement and goes before it.
    close();
    releaseInput();
    if (outMeta_) {
        outMeta_->release();
        outMeta_ = nullptr;
    }
    if (statement_) {
        fb::Status st;
        // A successful `free` also gives up the interface. After a failure the reference is still
        // ours and has to be released.
        statement_->free(&st);
        if (st.failed())
            statement_->release();
        statement_ = nullptr;
    }
}

bool Query::hasParam(const QString& name) const
{
    return paramNames_.contains(name.toUpper());
}

namespace
{

[[noreturn]] void refuseLoneSurrogate(
    const QString& component, const QString& param, const QString& text)
{
    char32_t lone = 0;
    for (qsizetype i = 0; i < text.size() && lone == 0; ++i) {
        const QChar c = text.at(i);
        // A high surrogate followed by a low one is a whole character, so both are skipped. A high
        // one at the end of the text, or a low one with none before it, is the lone unit reported.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            lone = c.unicode();
    }
    Error e(Error::NotStorable, 0,
        QStringLiteral("%1 : caractère %2 impossible à enregistrer (paramètre %3)")
            .arg(component, core::shownCharacter(lone), param));
    e.setCharacter(lone, param);
    throw e;
}

} // namespace

void Query::setParam(const QString& name, const Value& value)
{
    const qsizetype i = paramNames_.indexOf(name.toUpper());
    if (i < 0)
        fail(Error::UnknownParameter,
            QStringLiteral("%1 : paramètre inconnu %2").arg(componentName_, name));
    // A lone UTF-16 surrogate would be stored as "?": no character set holds it.
    if (value.kind() == Value::Kind::Text && !QStringView(value.toString()).isValidUtf16())
        refuseLoneSurrogate(componentName_, name, value.toString());
    // Only stored: the statement stays prepared, and `inputMessage` reads the value at the next
    // run.
    paramValues_[size_t(i)] = value;
}

void Query::setParams(const Params& params)
{
    // An unknown name throws midway, and the values before it in the list stay set.
    for (const auto& [name, value] : params)
        setParam(name, value);
}

Value Query::param(const QString& name) const
{
    const qsizetype i = paramNames_.indexOf(name.toUpper());
    if (i < 0)
        fail(Error::UnknownParameter,
            QStringLiteral("%1 : paramètre inconnu %2").arg(componentName_, name));
    return paramValues_[size_t(i)];
}

void Query::clearParams()
{
    // The names stay known, and a parameter not set again is sent as NULL.
    for (Value& v : paramValues_)
        v = Value();
}

void Query::releaseInput()
{
    // The layouts describe one prepared statement. With `inMeta_` null, the next one cannot be
    // sent with the offsets of the last.
    if (inMeta_) {
        inMeta_->release();
        inMeta_ = nullptr;
    }
    if (inDescribed_) {
        inDescribed_->release();
        inDescribed_ = nullptr;
    }
    inSlots_.clear();
    inBuffer_.clear();
    inTexts_.clear();
}

// Text goes as UTF8 in a room at least as long as its bytes (the engine checks the column's
// length on the text itself); other values are converted to the type the engine described.
void Query::layInputMessage()
{
    const unsigned count = unsigned(inSlots_.size());
    // The builder starts from the described layout, so only the text items need changing and the
    // others keep the engine's type and scale.
    fb::Ref<Firebird::IMetadataBuilder> builder(
        fb::call([&](auto* s) { return inDescribed_->getBuilder(s); }));
    for (unsigned i = 0; i < count; ++i) {
        InSlot& slot = inSlots_[i];
        // SQL_NULL is the type of the parameter in "? IS NULL"; it is sent as text too, whatever
        // its value.
        if (!isTextType(slot.type) && slot.type != SQL_NULL)
            continue;
        // Room to spare, so that the next texts seldom ask for another layout.
        unsigned room = std::max(slot.room, 32u);
        // Doubling from 32, a text of 100 bytes gets a room of 128. The last doubling would give
        // 32768, so the result is capped at `MaxTextBytes`, which `inputMessage` has already
        // checked the text against.
        while (room < unsigned(inTexts_[i].size()))
            room *= 2;
        slot.room = std::min(room, unsigned(MaxTextBytes));
        fb::call([&](auto* s) {
            // The added bit marks the item as nullable, so that it can carry a NULL.
            builder->setType(s, i, SQL_VARYING + 1);
            builder->setLength(s, i, slot.room);
            builder->setCharSet(s, i, CharsetUtf8);
        });
    }
    if (inMeta_) {
        inMeta_->release();
        inMeta_ = nullptr;
    }
    inMeta_ = fb::call([&](auto* s) { return builder->getMetadata(s); });
    inBuffer_.assign(fb::call([&](auto* s) { return inMeta_->getMessageLength(s); }), 0);
    for (unsigned i = 0; i < count; ++i) {
        InSlot& slot = inSlots_[i];
        fb::Status st;
        // A wider text moves the items behind it, so the offsets of all items are read again, not
        // only those of the texts.
        slot.offset = inMeta_->getOffset(&st, i);
        slot.nullOffset = inMeta_->getNullOffset(&st, i);
        // This can differ from `type`: a SQL_TEXT item is sent as SQL_VARYING.
        slot.sentType = inMeta_->getType(&st, i) & ~1u;
        slot.scale = inMeta_->getScale(&st, i);
        st.check();
    }
}

void* Query::inputMessage()
{
    const size_t count = inSlots_.size();
    if (count == 0)
        return nullptr;
    // The engine counts the "?" marks itself. A text or block whose marks do not match the known
    // slots stops here, before `paramSlots_` is read past its end.
    if (count != paramSlots_.size())
        fail(Error::UnknownParameter,
            QStringLiteral("%1 : paramètres incohérents").arg(componentName_));
    bool fits = inMeta_ != nullptr;
    // All texts are converted before anything is written, because their lengths decide whether the
    // current layout still fits.
    for (size_t i = 0; i < count; ++i) {
        const unsigned t = inSlots_[i].type;
        if (!isTextType(t) && t != SQL_NULL)
            continue;
        const Value& v = paramValues_[size_t(paramSlots_[i])];
        inTexts_[i] = v.isNull() ? QByteArray() : v.toString().toUtf8();
        // A text item of a message holds at most 32 765 bytes behind its 16-bit length:
        // longer text would reach the engine cut, empty or NULL.
        if (inTexts_[i].size() > MaxTextBytes)
            fail(Error::BadValue,
                QStringLiteral("%1 : texte trop long pour le paramètre %2 (%3 octets, %4 au plus)")
                    .arg(componentName_, paramNames_[paramSlots_[i]])
                    .arg(inTexts_[i].size())
                    .arg(MaxTextBytes));
        if (unsigned(inTexts_[i].size()) > inSlots_[i].room)
            fits = false;
    }
    if (!fits)
        layInputMessage();
    // Taken only now, since `layInputMessage` may have moved the buffer.
    unsigned char* const buf = inBuffer_.data();
    for (size_t i = 0; i < count; ++i) {
        const InSlot& slot = inSlots_[i];
        const Value& v = paramValues_[size_t(paramSlots_[i])];
        unsigned char* p = buf + slot.offset;
        *reinterpret_cast<short*>(buf + slot.nullOffset) = v.isNull() ? -1 : 0;
        // The indicator alone says NULL, so bytes left in the buffer by an earlier run do not
        // matter.
        if (v.isNull())
            continue;
        // Firebird gives the scale as a negative power of ten. A NUMERIC(9,2) column has -2,
        // negated below to 2, so 12.5 is sent as 1250.
        const int scale = slot.scale;
        switch (slot.sentType) {
        // A varying item is a 16-bit length followed by its bytes, with no ending zero.
        case SQL_VARYING: {
            const QByteArray& b = inTexts_[i];
            *reinterpret_cast<unsigned short*>(p) = static_cast<unsigned short>(b.size());
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
            break;
        }
        case SQL_SHORT:
            *reinterpret_cast<short*>(p) = checkedUnits<short>(v, -scale);
            break;
        case SQL_LONG:
            *reinterpret_cast<int*>(p) = checkedUnits<int>(v, -scale);
            break;
        case SQL_INT64:
            *reinterpret_cast<qint64*>(p) = checkedUnits<qint64>(v, -scale);
            break;
        case SQL_FLOAT:
            *reinterpret_cast<float*>(p) = float(v.toDouble());
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            *reinterpret_cast<double*>(p) = v.toDouble();
            break;
        // Any whole number but 0 counts as true.
        case SQL_BOOLEAN:
            *p = v.toInt64() != 0 ? 1 : 0;
            break;
        case SQL_TIMESTAMP: {
            const LocalTimestamp dt = v.toTimestamp();
            if (!dt.date.isValid())
                fail(Error::BadValue, QStringLiteral("Date invalide : %1").arg(v.toString()));
            auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(p);
            ts->timestamp_date = fb::util()->encodeDate(
                unsigned(dt.date.year()), unsigned(dt.date.month()), unsigned(dt.date.day()));
            // Firebird counts time in ten-thousandths of a second, hence the factor: 250 ms are
            // passed as 2500.
            ts->timestamp_time
                = fb::util()->encodeTime(unsigned(dt.time.hour()), unsigned(dt.time.minute()),
                    unsigned(dt.time.second()), unsigned(dt.time.msec() * 10));
            break;
        }
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            if (!d.isValid())
                fail(Error::BadValue, QStringLiteral("Date invalide : %1").arg(v.toString()));
            *reinterpret_cast<ISC_DATE*>(p) = fb::util()->encodeDate(
                unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            break;
        }
        // A new blob is written at each run, in the transaction that will execute the statement;
        // the message holds only its id.
        case SQL_BLOB:
            *reinterpret_cast<ISC_QUAD*>(p)
                = writeBlob(database_->handle(), transaction_->handleFor(*database_), v.toBytes());
            break;
        default:
            fail(Error::BadValue,
                QStringLiteral("Type de paramètre non géré : %1").arg(slot.sentType));
        }
    }
    return buf;
}

void Query::open()
{
    run(true);
}

void Query::execute()
{
    run(false);
}

void Query::run(bool keepCursor)
{
    try {
        runStatement(keepCursor);
    } catch (Error& e) {
        // Name the character the engine could not transliterate, and its parameter.
        for (qsizetype i = 0; e.isTransliteration() && i < paramNames_.size(); ++i) {
            const Value& v = paramValues_[size_t(i)];
            if (v.kind() != Value::Kind::Text)
                continue;
            if (const std::optional<char32_t> c = core::firstNotInWin1252(v.toString())) {
                e.setCharacter(*c, paramNames_.at(i));
                break;
            }
        }
        // The error was caught by reference, so the same object goes on with the character just
        // added.
        throw;
    }
}

void Query::runStatement(bool keepCursor)
{
    // Ends the previous run first, so that running a query twice needs no `close` between.
    close();
    prepare();
    // Needed although `prepare` does it too: a statement already prepared returns early there, and
    // its transaction may have ended since.
    transaction_->ensureActive();
    // Comes after `prepare`, which fills the slots, and within the active transaction, where blobs
    // are written. `inMeta_` is read only afterwards, since this call may replace it.
    void* inData = inputMessage();
    Firebird::IMessageMetadata* inMeta = inData ? inMeta_ : nullptr;
    Firebird::ITransaction* tra = transaction_->handleFor(*database_);
    if (isSelect_) {
        cursor_ = fb::call(
            [&](auto* s) { return statement_->openCursor(s, tra, inMeta, inData, outMeta_, 0); });
        rowsAffected_ = 0;
        if (keepCursor) {
            eof_ = false;
            // Fetches the first row at once, so `eof` right after `open` tells whether there is
            // one.
            next();
        } else {
            close(); // a SELECT run as a statement
        }
        return;
    }
    // A procedure or a RETURNING clause gives one row.
    const bool hasOutput = !columns_.empty();
    fb::call([&](auto* s) {
        statement_->execute(s, tra, inMeta, inData, hasOutput ? outMeta_ : nullptr,
            hasOutput ? outBuffer_.data() : nullptr);
    });
    rowsAffected_ = qint64(fb::call([&](auto* s) { return statement_->getAffectedRecords(s); }));
    if (hasOutput) {
        // The execution has already put the row in `outBuffer_`. `singleRowOpen_` stands in for
        // the missing cursor, so the usual open, eof, next loop reads this row once.
        readRow();
        singleRowOpen_ = true;
        eof_ = false;
    }
}

void Query::next()
{
    // There is no second row to fetch. The query still counts as open until `close`.
    if (singleRowOpen_) {
        eof_ = true;
        row_.clear();
        rowPending_ = false;
        return;
    }
    if (!cursor_ || eof_)
        return;
    if (!fetchStatus_)
        fetchStatus_ = std::make_unique<fb::Status>();
    fb::Status& st = *fetchStatus_;
    // Writes over the buffer of the previous row: one not decoded by now is lost.
    const int r = cursor_->fetchNext(&st, outBuffer_.data());
    st.check();
    if (r == Firebird::IStatus::RESULT_NO_DATA) {
        eof_ = true;
        row_.clear();
        rowPending_ = false;
        return;
    }
    readRow();
}

void Query::readRow()
{
    // Only marks the bytes as waiting, so rows passed over without being read cost no decoding.
    row_.clear();
    rowPending_ = true;
}

void Query::decodeRow() const
{
    if (!rowPending_)
        return;
    // Further reads of the same row then use `row_` without decoding again.
    rowPending_ = false;
    row_.reserve(slots_.size());
    writeDecoded(row_, 0);
}

void Query::writeRow(std::vector<Value>& out, size_t at)
{
    // A row can be handed over once: `writeRow` leaves `row_` empty with nothing pending, so a
    // second call for a query with columns is refused.
    if (eof_ || (!rowPending_ && row_.size() != columns_.size()))
        fail(Error::NoCurrentRow,
            QStringLiteral("%1 : pas d'enregistrement courant").arg(componentName_));
    // The usual path decodes straight into the reader's store. If a field was read before, the
    // values are already in `row_` and are moved from there.
    if (rowPending_) {
        rowPending_ = false;
        writeDecoded(out, at);
        return;
    }
    // With 3 columns and `at` 6, `out` grows to 9 values when it is shorter and is left as long as
    // it is otherwise.
    if (at + row_.size() > out.size())
        out.resize(at + row_.size());
    std::move(row_.begin(), row_.end(), out.begin() + std::ptrdiff_t(at));
    row_.clear();
}

void Query::close()
{
    if (cursor_) {
        fb::Status st;
        // As with the statement, a successful close gives up the interface and a failed one leaves
        // the release to us.
        cursor_->close(&st);
        if (st.failed())
            cursor_->release();
        cursor_ = nullptr;
    }
    singleRowOpen_ = false;
    // The columns and `rowsAffected_` outlive the cursor, but reading a field now raises
    // `NoCurrentRow`.
    eof_ = true;
    row_.clear();
    rowPending_ = false;
}

int Query::fieldIndex(const QString& name) const
{
    const QString upper = name.toUpper();
    // When two columns share an alias, the first one is found; the other can be read by index.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name == upper)
            return int(i);
    return -1;
}

Value Query::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        fail(
            Error::UnknownField, QStringLiteral("%1 : champ inconnu %2").arg(componentName_, name));
    return field(i);
}

Value Query::field(int index) const
{
    // Must come before the test, which relies on the size of `row_`. A negative index turns into a
    // huge `size_t` and is refused as well.
    decodeRow();
    if (eof_ || size_t(index) >= row_.size())
        fail(Error::NoCurrentRow,
            QStringLiteral("%1 : pas d'enregistrement courant").arg(componentName_));
    return row_[size_t(index)];
}

void Query::transactionEnding()
{
    // Only the cursor depends on the transaction; the statement stays prepared for the next one.
    close();
}

void Query::transactionGone()
{
    close();
    // Keeps the destructor from unregistering with an object that is gone. `setTransaction` can
    // give the query another.
    transaction_ = nullptr;
}

void Query::attachmentClosing()
{
    // Frees the statement while its attachment can still be reached. The text and values stay, so
    // a later run prepares again.
    unprepare();
}

Value firstValue(Transaction& transaction, const QString& sql, const Query::Params& params)
{
    Query q(transaction, sql);
    q.setParams(params);
    q.open();
    // `open` also stands on the single row of a RETURNING clause. The value is copied out before
    // `close` clears the row.
    const Value v = q.eof() ? Value() : q.field(0);
    q.close();
    return v;
}

} // namespace db
