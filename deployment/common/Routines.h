#pragma once
#include <QString>

namespace deploy
{

// A file or disk size as the installation tools show it: kilobytes with one decimal below
// 10 and none below 900, then megabytes (one decimal), gigabytes (two) and terabytes
// (three), each below 900 of its unit; "." before the decimals ("5.0 Ko", "13.3 Mo",
// "0.98 Go"); empty beyond.
QString sizeAsText(qint64 bytes);

} // namespace deploy
