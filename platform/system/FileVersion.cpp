/*
 * Reads the four-number version that a program carries in a named ELF section, gives the running
 * program's own, and finds the description line of a script. For a version, the ELF header leads
 * to the section table, the table to the section names, and the names to the section whose text is
 * parsed. File contents on that path come through one bounds-checked reader, whose byte order has
 * to be set from the header before any number is decoded. A file that is not ELF or lacks the
 * section keeps the default NoInformation, while broken tables or text give Unreadable.
 */
#include "platform/system/FileVersion.h"

#include <QFile>

namespace sys
{
namespace
{

// The "used" attribute keeps the array even where nothing refers to it. The section name has to
// stay equal to kSection, or read() no longer finds the version in our own programs.
[[gnu::used, gnu::section(".torvel.version")]] const char kOwnVersion[] = TORVEL_FILE_VERSION;

constexpr char kSection[] = ".torvel.version";
constexpr quint64 kMaxInformation = 65527;

class ElfReader
{
public:
    explicit ElfReader(QFile& file)
        : file_(file)
        , size_(file.size())
    {
    }

    bool bytes(quint64 offset, quint64 count, QByteArray* out)
    {
        // Written as a subtraction because offset + count could wrap around with values from a
        // damaged file. With a size of 100, offset 90 and count 20, 20 exceeds the 10 bytes left
        // and the read is refused.
        if (offset > quint64(size_) || count > quint64(size_) - offset)
            return false;
        if (!file_.seek(qint64(offset)))
            return false;
        *out = file_.read(qint64(count));
        return quint64(out->size()) == count;
    }

    bool littleEndian = true;

    quint64 number(const QByteArray& b, int offset, int width) const
    {
        quint64 v = 0;
        for (int i = 0; i < width; ++i) {
            // Without the unsigned cast, a byte of 0x80 or more would be sign-extended and spoil
            // the higher bits. The bytes 34 12 give 0x1234 in little-endian order and 0x3412 in
            // big-endian order.
            const quint64 byte = static_cast<unsigned char>(b[offset + i]);
            v |= byte << (8 * (littleEndian ? i : width - 1 - i));
        }
        return v;
    }

private:
    QFile& file_;
    qint64 size_;
};

bool parseVersion(const QByteArray& raw, QString* out)
{
    // The section holds a C string, so the text ends at its first zero byte, or at the section's
    // end if there is none.
    const qsizetype end = raw.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? raw : raw.left(end)).trimmed();
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    QStringList numbers;
    for (const QString& p : parts) {
        bool ok = false;
        const uint n = p.toUInt(&ok);
        if (!ok || n > 65535)
            return false;
        numbers << QString::number(n);
    }
    *out = numbers.join(QLatin1Char('.'));
    return true;
}

} // namespace

QString FileVersion::own()
{
    return QString::fromLatin1(kOwnVersion);
}

FileVersion FileVersion::read(const QString& path)
{
    FileVersion result;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return result;
    ElfReader elf(file);
    QByteArray header;
    if (!elf.bytes(0, 64, &header)
        || !header.startsWith("\x7f"
                              "ELF"))
        return result;
    // Byte 4 of the header is 1 for 32-bit and 2 for 64-bit files, and byte 5 is 1 for
    // little-endian and 2 for big-endian. The field positions below depend on the first.
    const bool wide = header[4] == 2;
    if ((header[4] != 1 && !wide) || (header[5] != 1 && header[5] != 2))
        return result;
    elf.littleEndian = header[5] == 1;

    const quint64 tableOffset = wide ? elf.number(header, 0x28, 8) : elf.number(header, 0x20, 4);
    const quint64 entrySize = elf.number(header, wide ? 0x3A : 0x2E, 2);
    const quint64 count = elf.number(header, wide ? 0x3C : 0x30, 2);
    const quint64 namesIndex = elf.number(header, wide ? 0x3E : 0x32, 2);
    // The minimum entry size keeps the fields read by section() inside the table, and the 16 MiB
    // cap bounds the memory taken and keeps its int positions in range.
    if (count == 0 || namesIndex >= count || entrySize < (wide ? 64u : 40u)
        || count * entrySize > (16u << 20))
        return result;
    QByteArray table;
    if (!elf.bytes(tableOffset, count * entrySize, &table)) {
        result.error = Unreadable;
        return result;
    }
    struct Section {
        quint64 name, type, offset, size;
    };
    auto section = [&](quint64 i) {
        const int at = int(i * entrySize);
        return wide ? Section { elf.number(table, at, 4), elf.number(table, at + 4, 4),
            elf.number(table, at + 24, 8), elf.number(table, at + 32, 8) }
                    : Section { elf.number(table, at, 4), elf.number(table, at + 4, 4),
                          elf.number(table, at + 16, 4), elf.number(table, at + 20, 4) };
    };
    const Section names = section(namesIndex);
    QByteArray nameBytes;
    if (names.size > (1u << 20) || !elf.bytes(names.offset, names.size, &nameBytes)) {
        result.error = Unreadable;
        return result;
    }
    // A section of this type takes no bytes in the file, so its offset and size lead to no text.
    constexpr quint64 kNoBits = 8;
    for (quint64 i = 0; i < count; ++i) {
        const Section s = section(i);
        // A name is an offset into the names section. An entry that points outside it, or to a
        // name without a closing zero byte, is skipped and the search goes on.
        if (s.name >= quint64(nameBytes.size()))
            continue;
        const qsizetype end = nameBytes.indexOf('\0', qsizetype(s.name));
        if (end < 0 || nameBytes.mid(qsizetype(s.name), end - qsizetype(s.name)) != kSection
            || s.type == kNoBits)
            continue;
        if (s.size >= kMaxInformation) {
            result.error = TooLarge;
            return result;
        }
        QByteArray raw;
        if (!elf.bytes(s.offset, s.size, &raw) || !parseVersion(raw, &result.fileVersion)) {
            result.error = Unreadable;
            return result;
        }
        result.error = Read;
        return result;
    }
    return result;
}

QString FileVersion::description(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.read(4096).split('\n');
    static const QString label = QStringLiteral("Description:");
    for (qsizetype i = 0; i < lines.size() && i < 10; ++i) {
        const QString line = QString::fromUtf8(lines.at(i)).trimmed();
        if (!line.startsWith(QLatin1Char('#')))
            continue;
        QString comment = line;
        // Removes any mix of "#" and spaces, so "## Description: X" is accepted too.
        while (comment.startsWith(QLatin1Char('#')) || comment.startsWith(QLatin1Char(' ')))
            comment.remove(0, 1);
        if (comment.startsWith(label, Qt::CaseInsensitive))
            return comment.mid(label.size()).trimmed();
    }
    return {};
}

} // namespace sys
