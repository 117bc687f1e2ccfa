#pragma once
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/db/Value.h"

namespace db
{
class Transaction;
}

// The three text files the nutrition program KEMBAL reads: the articles with their unit and
// weighted average price, the movements of the food activity and its real daily headcounts.
// Each file is Windows-1252 text, lines ended by CR LF: a caption line, then one line per
// row, values separated by ";" without quoting; integers as plain digits, numbers with two
// decimals and the decimal separator of the given locale, dates "dd/MM/yyyy", a null value
// as an empty field.
namespace stock
{

enum class ExtractKind { Integer, Number, Date, Text };

struct ExtractColumn {
    QString caption;
    QString field;
    ExtractKind kind;
};

struct ExtractFile {
    QString fileName; // "KEMBAL_articles.txt" ...
    std::vector<ExtractColumn> columns;
    std::vector<std::vector<db::Value>> rows; // in the columns' order
};

// The three files with their rows as `transaction` reads them now.
std::vector<ExtractFile> readKembalExtracts(db::Transaction& transaction);

// One value as the files write it.
QString extractField(const db::Value& value, ExtractKind kind, const QLocale& locale);

// The bytes of a file. Throws std::runtime_error when a text has no Windows-1252 byte.
QByteArray extractBytes(const ExtractFile& file, const QLocale& locale);

// Writes the files into `folder`, made when it does not exist, replacing files of the same
// names. Throws std::runtime_error when a folder or a file cannot be made or written; the
// files written before stay.
void writeKembalExtracts(
    const QString& folder, const std::vector<ExtractFile>& files, const QLocale& locale);

} // namespace stock
