/*
 * Writes the objects of a PDF through a memory buffer and notes where each one begins. open()
 * comes first, then reserve() gives out numbers, object() and stream() fill them, and finish()
 * adds the cross-reference table and commits. All bytes pass through write(), whose running count
 * supplies the offsets. Failures after open() are only noted in failed_; finish() then cancels,
 * and QSaveFile leaves a file already at that path as it was.
 */
#include "platform/report/PdfFile.h"

#include <cmath>
#include <cstdio>

#include <libdeflate.h>

namespace report
{

namespace
{

constexpr size_t kFlushAt = 1 << 20;

void appendInteger(std::string& out, unsigned long long v)
{
    // The digits come out last first and are copied back in reverse. A 64-bit number has at most
    // 20, and the do loop gives "0" for zero.
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        out += digits[--n];
}

} // namespace

void appendPdfNumber(std::string& out, double value)
{
    // Rounding comes before the sign is looked at, so -0.004 becomes "0" and not "-0". For 12.5 it
    // gives 1250, split into 12 and 50, and the last zero is dropped.
    long long hundredths = std::llround(value * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    appendInteger(out, static_cast<unsigned long long>(hundredths / 100));
    const int fraction = int(hundredths % 100);
    if (fraction) {
        out += '.';
        out += char('0' + fraction / 10);
        if (fraction % 10)
            out += char('0' + fraction % 10);
    }
}

void appendPdfTextString(std::string& out, const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "<FEFF";
    // Goes by UTF-16 units, so a character beyond U+FFFF comes out as its surrogate pair, eight
    // digits.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out += hex[(u >> 12) & 15];
        out += hex[(u >> 8) & 15];
        out += hex[(u >> 4) & 15];
        out += hex[u & 15];
    }
    out += '>';
}

PdfFile::PdfFile()
{
    offsets_.push_back(0); // object 0, the head of the free list
}

PdfFile::~PdfFile()
{
    if (zip_)
        libdeflate_free_compressor(zip_);
}

bool PdfFile::open(const QString& path)
{
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly))
        return false;
    // The margin above the flush limit lets an append cross it without growing the buffer, as long
    // as it is no larger than 64 KiB.
    buffer_.reserve(kFlushAt + (64 << 10));
    // A binary file: the comment's high bytes tell transfer programs so.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    return true;
}

int PdfFile::reserve()
{
    offsets_.push_back(-1);
    return int(offsets_.size()) - 1;
}

void PdfFile::write(std::string_view bytes)
{
    buffer_.append(bytes);
    // Counts bytes when they are buffered, not when they are flushed, so an offset is right while
    // its object is still in memory.
    written_ += qint64(bytes.size());
    if (buffer_.size() >= kFlushAt)
        flush();
}

void PdfFile::flush()
{
    if (!buffer_.empty()
        && file_.write(buffer_.data(), qint64(buffer_.size())) != qint64(buffer_.size()))
        failed_ = true;
    buffer_.clear();
}

void PdfFile::object(int number, std::string_view body)
{
    offsets_[size_t(number)] = written_;
    std::string head;
    appendInteger(head, unsigned(number));
    head += " 0 obj\n";
    write(head);
    write(body);
    write("\nendobj\n");
}

void PdfFile::stream(int number, std::string_view dictionary, std::string_view data, bool compress)
{
    std::string_view payload = data;
    // Compression comes before the offset is noted, so a failure writes nothing and leaves the
    // number unwritten. The compressor is kept for later streams and freed by the destructor.
    if (compress) {
        // The fastest level: a long list's pages are written as fast as they are laid out.
        if (!zip_ && !(zip_ = libdeflate_alloc_compressor(1))) {
            failed_ = true;
            return;
        }
        compressed_.resize(libdeflate_zlib_compress_bound(zip_, data.size()));
        const size_t size = libdeflate_zlib_compress(
            zip_, data.data(), data.size(), compressed_.data(), compressed_.size());
        if (size == 0) {
            failed_ = true;
            return;
        }
        payload = std::string_view(compressed_.data(), size);
    }
    offsets_[size_t(number)] = written_;
    std::string head;
    appendInteger(head, unsigned(number));
    head += " 0 obj\n<<";
    head += dictionary;
    head += " /Length ";
    // The length after compression; the line break before "endstream" is not part of it.
    appendInteger(head, payload.size());
    if (compress)
        head += " /Filter /FlateDecode";
    head += ">>\nstream\n";
    write(head);
    write(payload);
    write("\nendstream\nendobj\n");
}

bool PdfFile::finish(int catalog, int info)
{
    // Taken before the table is written, because "startxref" must give the position where the
    // table begins.
    const qint64 xref = written_;
    std::string table = "xref\n0 ";
    appendInteger(table, offsets_.size());
    table += "\n0000000000 65535 f \n";
    for (size_t i = 1; i < offsets_.size(); ++i) {
        if (offsets_[i] < 0)
            failed_ = true; // a reserved object never written
        char entry[24];
        // Each entry must be exactly 20 bytes, as readers find an object by multiplying its
        // number: 10 + 1 + 5 + 1 + 1 and the two-byte ending of space and line feed.
        std::snprintf(
            entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
        table += entry;
    }
    table += "trailer\n<< /Size ";
    appendInteger(table, offsets_.size());
    table += " /Root ";
    appendInteger(table, unsigned(catalog));
    table += " 0 R /Info ";
    appendInteger(table, unsigned(info));
    table += " 0 R >>\nstartxref\n";
    appendInteger(table, static_cast<unsigned long long>(xref));
    table += "\n%%EOF\n";
    write(table);
    // Flushed before failed_ is tested, since an error in the last write shows only here.
    flush();
    if (failed_) {
        file_.cancelWriting();
        return false;
    }
    return file_.commit();
}

} // namespace report
