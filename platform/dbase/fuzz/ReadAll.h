#pragma once
#include <QByteArray>

namespace dbase::fuzz
{

// Reads `bytes` as a dBASE file and every value of every record, as text and as a number.
// Returns the number of values read, or -1 when the file was refused as a whole.
int readAll(const QByteArray& bytes);

} // namespace dbase::fuzz
