#pragma once
#include <QString>
#include <QVariant>

#include <vector>

namespace dbase
{

// Writes a small dBASE III file (language driver: the Windows code page, WIN1252): the
// columns given, then the records, each a value per column (a number for a numeric column,
// text for a text column, cut to its width; an invalid QVariant leaves the value empty). A record
// may be written marked deleted. Returns false when the file cannot be written.
struct DbfColumn {
    QString name; // at most 10 characters
    char type = 'N'; // 'N' numeric or 'C' text
    int width = 15;
    int decimals = 2;
};
struct DbfRow {
    std::vector<QVariant> values;
    bool deleted = false;
};
bool writeDbf(
    const QString& path, const std::vector<DbfColumn>& columns, const std::vector<DbfRow>& rows);

} // namespace dbase
