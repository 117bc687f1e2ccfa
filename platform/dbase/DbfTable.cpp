/*
 * Reads a dBASE table into memory and hands out its cells as text or numbers. The bytes first pass
 * a check of their header and size, then shapelib parses them through I/O hooks that serve a byte
 * array in place of a file. Fields and undeleted records are copied out, so the finished table
 * needs neither shapelib nor the source bytes. Cells stay raw until asked for: the field's offset
 * and width cut them from the record, and only then are they decoded or converted.
 */
#include "platform/dbase/DbfTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <shapefil.h>

#include "platform/core/Win1252.h"

namespace dbase
{
namespace
{

// Larger files are no revenue export: they are refused before being read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// shapelib reads through these hooks from the bytes in memory: the reader never opens the
// file twice and the fuzzer feeds bytes directly.
struct MemoryFile {
    // Borrowed, not owned: the array must outlive the shapelib handle that reads through it.
    const QByteArray* bytes = nullptr;
    qint64 pos = 0;
};
// The open hook receives only a name and a mode, so the bytes reach it through this pointer. Being
// per thread, it lets several threads read tables at the same time.
thread_local const QByteArray* tBytes = nullptr;

SAFile memOpen(const char* filename, const char* access)
{
    const size_t n = std::strlen(filename);
    const bool dbf = n >= 4 && (std::strcmp(filename + n - 4, ".dbf") == 0);
    if (!tBytes || !dbf || access[0] != 'r')
        return nullptr; // no .cpg beside, nothing written
    auto* f = new MemoryFile { tBytes, 0 };
    return reinterpret_cast<SAFile>(f);
}
SAOffset memRead(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    auto* f = reinterpret_cast<MemoryFile*>(file);
    const qint64 available = f->bytes->size() - f->pos;
    if (size == 0 || available <= 0)
        return 0;
    // Counts whole items only, as fread does. With 10 bytes left, a request for 5 items of 4 bytes
    // gives 2 items and moves the position by 8. The test above also keeps a size of 0 out of this
    // division.
    const qint64 items = std::min<qint64>(qint64(nmemb), available / qint64(size));
    std::memcpy(p, f->bytes->constData() + f->pos, size_t(items * qint64(size)));
    f->pos += items * qint64(size);
    return SAOffset(items);
}
SAOffset memWrite(void*, SAOffset, SAOffset, SAFile)
{
    return 0;
}
SAOffset memSeek(SAFile file, SAOffset offset, int whence)
{
    auto* f = reinterpret_cast<MemoryFile*>(file);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = f->bytes->size();
    // A target before the start is refused and the position stays as it was. One past the end is
    // accepted; memRead then finds nothing available and returns 0.
    const qint64 target = base + qint64(offset);
    if (target < 0)
        return SAOffset(-1);
    f->pos = target;
    return 0;
}
SAOffset memTell(SAFile file)
{
    return SAOffset(reinterpret_cast<MemoryFile*>(file)->pos);
}
int memFlush(SAFile)
{
    return 0;
}
int memClose(SAFile file)
{
    delete reinterpret_cast<MemoryFile*>(file);
    return 0;
}
int memRemove(const char*)
{
    return -1;
}
// Takes the place of shapelib's default handler, which prints to stderr. Failures are seen through
// the null results that fromBytes checks.
void quiet(const char*) { }

quint32 le32(const QByteArray& b, int at)
{
    // Each byte goes through quint8 first, because a plain char may be signed and 0xFF would
    // spread its sign over the higher bytes. The bytes 2C 01 00 00 give 0x2C + 0x01 * 256 = 300.
    // The caller ensures that all four bytes exist.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
        | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}
quint16 le16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Closes the shapelib handle on every way out of fromBytes, including an error thrown halfway
// through the records.
struct Handle {
    DBFHandle h = nullptr;
    ~Handle()
    {
        if (h)
            DBFClose(h);
    }
};

QString unreadable(const QString& name, const QString& why)
{
    return QStringLiteral("Le fichier %1 ne peut pas être lu : %2.").arg(name, why);
}

// Checks that the header holds together before shapelib reads it: its lengths, its field
// descriptors and the size of the file.
void checkHeader(const QByteArray& bytes, const QString& name)
{
    if (bytes.isEmpty())
        throw DbfError(unreadable(name, QStringLiteral("il est vide")));
    // The fixed part of the header takes 32 bytes. The reads at 4, 8 and 10 below, and that of the
    // language driver at 29 in fromBytes, rely on this test.
    if (bytes.size() < 32)
        throw DbfError(unreadable(name, QStringLiteral("il est tronqué")));
    // Kept in 64 bits so that the product with the record length, at the end of this function,
    // cannot overflow.
    const qint64 records = le32(bytes, 4);
    const int headerLength = le16(bytes, 8);
    const int recordLength = le16(bytes, 10);
    // 65 is the 32 fixed bytes, one descriptor of 32 and the end mark. Three fields make 32 + 96 +
    // 1 = 129, and 128 is a multiple of 32. A record needs its deletion mark and at least one byte
    // of data.
    if (headerLength < 65 || (headerLength - 1) % 32 != 0 || recordLength < 2)
        throw DbfError(unreadable(name, QStringLiteral("son en-tête est invalide")));
    // Must come before the loop, which reads descriptors up to the header length.
    if (headerLength > bytes.size())
        throw DbfError(unreadable(name, QStringLiteral("il est tronqué")));
    // Starts at 1 for the deletion mark: fields of 10 and 8 bytes require a record length of 19.
    int width = 1;
    const int fieldCount = (headerLength - 32) / 32;
    for (int i = 0; i < fieldCount; ++i) {
        const int at = 32 + 32 * i;
        // An end mark where a descriptor should start means fewer fields than the header length
        // announces.
        if (quint8(bytes[at]) == 0x0D)
            throw DbfError(unreadable(name, QStringLiteral("son en-tête est invalide")));
        width += quint8(bytes[at + 16]);
    }
    if (quint8(bytes[headerLength - 1]) != 0x0D || width != recordLength)
        throw DbfError(unreadable(name, QStringLiteral("son en-tête est invalide")));
    // Only a file that is too short is refused; bytes after the last record are accepted.
    if (qint64(headerLength) + records * recordLength > bytes.size())
        throw DbfError(unreadable(name, QStringLiteral("il est tronqué")));
}

// The DOS code pages that a language driver byte names; the Windows code page (the
// financial application's) for the bytes of the Windows drivers, none, or one not listed.
const char* dosCodePage(int languageDriver)
{
    switch (languageDriver) {
    case 0x01:
        return "IBM437";
    case 0x02:
        return "IBM850";
    case 0x64:
        return "IBM852";
    case 0x65:
    case 0x26:
        return "IBM866";
    case 0x66:
        return "IBM865";
    case 0x6B:
        return "IBM857";
    default:
        return nullptr;
    }
}

QString decode(const QByteArray& raw, int languageDriver)
{
    if (const char* name = dosCodePage(languageDriver)) {
        QStringDecoder decoder(name);
        // Qt may have no converter for the code page on this system; the text is then read as
        // Windows-1252 rather than refused.
        if (decoder.isValid())
            return decoder.decode(raw);
    }
    return core::fromWin1252(raw);
}

} // namespace

DbfTable DbfTable::read(const QString& path)
{
    // Messages name the file without its directory.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbfError(unreadable(name, file.errorString()));
    if (file.size() > kMaxFileSize)
        throw DbfError(unreadable(name, QStringLiteral("il est trop grand")));
    return fromBytes(file.readAll(), name);
}

DbfTable DbfTable::fromBytes(const QByteArray& bytes, const QString& name)
{
    // Has to run first: both shapelib and the read of byte 29 below count on a header that holds
    // together.
    checkHeader(bytes, name);

    SAHooks hooks;
    // Fills all the hooks, so those not replaced below keep shapelib's own functions.
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = memOpen;
    hooks.FRead = memRead;
    hooks.FWrite = memWrite;
    hooks.FSeek = memSeek;
    hooks.FTell = memTell;
    hooks.FFlush = memFlush;
    hooks.FClose = memClose;
    hooks.Remove = memRemove;
    hooks.Error = quiet;

    // Needed only while the file is being opened. memOpen copies the pointer into its MemoryFile,
    // so later reads still work once this one is reset.
    tBytes = &bytes;
    Handle handle;
    handle.h = DBFOpenLL("memory.dbf", "rb", &hooks);
    tBytes = nullptr;
    if (!handle.h)
        throw DbfError(unreadable(name, QStringLiteral("son en-tête est invalide")));

    DbfTable table;
    table.name_ = name;
    table.languageDriver_ = quint8(bytes[29]);
    // Counted without the deletion mark: widths of 10 and 8 give offsets 0 and 10. After the loop
    // it holds 18, the number of bytes kept of each record.
    int offset = 0;
    for (int i = 0; i < DBFGetFieldCount(handle.h); ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(handle.h, i, fieldName, &width, &decimals);
        DbfField f;
        // Stored in capitals because the lookups compare it with a name put in capitals.
        f.name = QString::fromLatin1(fieldName).trimmed().toUpper();
        f.type = DBFGetNativeFieldType(handle.h, i);
        f.width = width;
        f.decimals = decimals;
        f.offset = offset;
        offset += width;
        table.fields_.push_back(f);
    }
    for (int r = 0; r < DBFGetRecordCount(handle.h); ++r) {
        // Points into a buffer that shapelib reuses for the next record, which is why the bytes
        // are copied below.
        const char* tuple = DBFReadTuple(handle.h, r);
        if (!tuple)
            throw DbfError(unreadable(name, QStringLiteral("il est tronqué")));
        // Skipping shifts the numbering: if the first record is marked deleted, index 0 is the
        // second record of the file.
        if (DBFIsRecordDeleted(handle.h, r))
            continue;
        // The tuple starts with the deletion mark.
        table.records_.push_back(QByteArray(tuple + 1, offset));
    }
    return table;
}

bool DbfTable::hasField(const QString& name) const
{
    const QString wanted = name.toUpper();
    for (const DbfField& f : fields_)
        if (f.name == wanted)
            return true;
    return false;
}

// The reference points into the table's own list, so it is valid only as long as the table.
const DbfField& DbfTable::field(const QString& name) const
{
    const QString wanted = name.toUpper();
    for (const DbfField& f : fields_)
        if (f.name == wanted)
            return f;
    throw DbfError(QStringLiteral("Le champ %1 est absent du fichier %2.").arg(wanted, name_));
}

QByteArray DbfTable::raw(int record, const DbfField& f) const
{
    // An empty table is refused here too, even for record 0, so callers need not test the count
    // first.
    if (record < 0 || record >= recordCount())
        throw DbfError(
            QStringLiteral("Le fichier %1 ne contient aucun enregistrement.").arg(name_));
    return records_[size_t(record)].mid(f.offset, f.width);
}

QString DbfTable::text(int record, const QString& name) const
{
    const DbfField& f = field(name);
    QByteArray bytes = raw(record, f);
    // Removes the padding at the end, spaces or zero bytes, before decoding. Spaces at the start
    // of a 'C' field are kept as part of the text.
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    // Other types may be padded on the left, as a number aligned to the right is: "   12.50"
    // becomes "12.50".
    if (f.type != 'C')
        bytes = bytes.trimmed();
    return decode(bytes, languageDriver_);
}

double DbfTable::number(int record, const QString& name) const
{
    const DbfField& f = field(name);
    // Zero bytes count as padding, so a field filled with them is as empty as one filled with
    // spaces.
    const QByteArray bytes = raw(record, f).replace('\0', ' ').trimmed();
    if (bytes.isEmpty())
        return 0.0;
    bool ok = false;
    // Only digits, a sign and a point: no exponent, no "inf" or "nan".
    const bool plain = std::all_of(bytes.begin(), bytes.end(),
        [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; });
    const double v = plain ? bytes.toDouble(&ok) : 0.0;
    // The set of characters alone is not enough: "1-2" passes it but fails the conversion. A field
    // filled with asterisks is stopped by the set.
    if (!plain || !ok || !std::isfinite(v))
        throw DbfError(QStringLiteral("La valeur « %1 » du champ %2 du fichier %3 n'est pas un "
                                      "nombre.")
                           .arg(decode(bytes, languageDriver_), f.name, name_));
    return v;
}

} // namespace dbase
