#pragma once
#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

struct libdeflate_compressor;

namespace report
{

// Appends a number as PDF content takes it: at most two decimals, no exponent, no trailing
// zeros ("12.5", "-3", "0.07").
void appendPdfNumber(std::string& out, double value);
// Appends a text as a PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
void appendPdfTextString(std::string& out, const QString& text);

// The objects of one PDF file, written as they come: each object goes to the file when it is
// finished, the cross-reference table at the end. Objects are numbered from 1; a number can be
// reserved before its object is written (forward references).
class PdfFile
{
public:
    PdfFile();
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // False when the file cannot be created.
    bool open(const QString& path);
    int reserve();
    // Writes object `number` whose dictionary (or other value) is `body`.
    void object(int number, std::string_view body);
    // Writes a stream object: `dictionary` holds its entries but /Length and /Filter, which
    // are added; the data is compressed at a speed-minded level unless `compress` is false.
    void stream(
        int number, std::string_view dictionary, std::string_view data, bool compress = true);
    // Writes the cross-reference table and the trailer, and commits the file; false when any
    // write failed.
    bool finish(int catalog, int info);

private:
    void write(std::string_view bytes);
    void flush();

    QSaveFile file_;
    std::string buffer_;
    std::vector<qint64> offsets_; // by object number; -1 until written
    qint64 written_ = 0;
    bool failed_ = false;
    libdeflate_compressor* zip_ = nullptr;
    std::string compressed_;
};

} // namespace report
