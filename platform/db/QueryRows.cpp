#include "platform/db/Query.h"

#include <algorithm>

#include "platform/db/Fb.h"

// The query's rows: the columns of a fetched row decoded into values.
namespace db
{
namespace
{

QByteArray readBlob(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id)
{
    fb::Status st;
    Firebird::IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
    st.check();
    QByteArray data;
    char chunk[16384];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (r == Firebird::IStatus::RESULT_NO_DATA)
            break;
        st.check();
        data.append(chunk, got);
    }
    blob->close(&st);
    st.check();
    return data;
}

} // namespace

// Decodes the columns of the fetched row into out[at], out[at + 1]…, the vector grown as
// needed: a value already there is replaced. A text is read into the text already there when
// that one has room; otherwise the new one is made just before the old one is freed, so that
// the allocator hands the same memory to the next row. One loop over the columns' slots,
// which hold what the decoding needs of each column. The attachment and transaction are
// looked up for a blob only.
void Query::writeDecoded(std::vector<Value>& out, size_t at) const
{
    const unsigned char* const buf = outBuffer_.data();
    // Room for the whole row first, growing as the vector would: no value is moved midway.
    const size_t end = at + slots_.size();
    if (end > out.capacity())
        out.reserve(std::max(end, 2 * out.capacity()));
    if (end > out.size())
        out.resize(end);
    Value* cell = out.data() + at;
    const auto put = [&cell](auto&&... v) __attribute__((always_inline))
    {
        *cell++ = Value(std::forward<decltype(v)>(v)...);
    };
    for (const Slot& slot : slots_) {
        if (*reinterpret_cast<const short*>(buf + slot.nullOffset)) {
            put();
            continue;
        }
        const unsigned char* const p = buf + slot.offset;
        const int scale = slot.scale;
        const auto scaled = [&put, scale](qint64 units) {
            if (scale == 0)
                put(units);
            else if (scale < 0)
                put(Numeric { units, -scale });
            else {
                for (int k = 0; k < scale; ++k)
                    units *= 10;
                put(units);
            }
        };
        switch (slot.type) {
        case SQL_TEXT: {
            // The padding is trimmed off the bytes: one string built, of the right size.
            const char* text = reinterpret_cast<const char*>(p);
            unsigned n = slot.length;
            while (n > 0 && text[n - 1] == ' ')
                --n;
            (cell++)->assignUtf8(text, n);
            break;
        }
        case SQL_VARYING: {
            const unsigned short n = *reinterpret_cast<const unsigned short*>(p);
            (cell++)->assignUtf8(reinterpret_cast<const char*>(p + 2), n);
            break;
        }
        case SQL_SHORT:
            scaled(*reinterpret_cast<const short*>(p));
            break;
        case SQL_LONG:
            scaled(*reinterpret_cast<const int*>(p));
            break;
        case SQL_INT64:
            scaled(*reinterpret_cast<const qint64*>(p));
            break;
        case SQL_FLOAT:
            put(double(*reinterpret_cast<const float*>(p)));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            put(*reinterpret_cast<const double*>(p));
            break;
        case SQL_BOOLEAN:
            put(qint64(*p ? 1 : 0));
            break;
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            unsigned y, mo, d, h, mi, s, frac;
            fb::util()->decodeDate(ts->timestamp_date, &y, &mo, &d);
            fb::util()->decodeTime(ts->timestamp_time, &h, &mi, &s, &frac);
            put(LocalTimestamp {
                QDate(int(y), int(mo), int(d)), QTime(int(h), int(mi), int(s), int(frac / 10)) });
            break;
        }
        case SQL_TYPE_DATE: {
            unsigned y, mo, d;
            fb::util()->decodeDate(*reinterpret_cast<const ISC_DATE*>(p), &y, &mo, &d);
            put(QDate(int(y), int(mo), int(d)));
            break;
        }
        case SQL_TYPE_TIME: {
            unsigned h, mi, s, frac;
            fb::util()->decodeTime(*reinterpret_cast<const ISC_TIME*>(p), &h, &mi, &s, &frac);
            put(QTime(int(h), int(mi), int(s), int(frac / 10))
                    .toString(QStringLiteral("HH:mm:ss")));
            break;
        }
        case SQL_BLOB: {
            const QByteArray data = readBlob(database_->handle(),
                transaction_->handleFor(*database_), *reinterpret_cast<const ISC_QUAD*>(p));
            if (slot.textBlob)
                put(QString::fromUtf8(data));
            else
                put(data);
            break;
        }
        default:
            fail(Error::BadValue, QStringLiteral("Type de colonne non géré : %1").arg(slot.type));
        }
    }
}

} // namespace db
