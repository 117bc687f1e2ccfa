// libFuzzer entry: the description-file reader (tools/fuzz inf).
#include <cstddef>
#include <cstdint>

#include "deployment/common/fuzz/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    deploy::readAsDescriptionFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
