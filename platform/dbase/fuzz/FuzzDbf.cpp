// libFuzzer target: any bytes read as a dBASE file, then every value of every record.
#include "platform/dbase/fuzz/ReadAll.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dbase::fuzz::readAll(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
