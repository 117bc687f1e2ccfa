// libFuzzer entry: one input is the text of a script file.
#include "appgate/fuzz/Harness.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // In memory when the system offers it: the scripts' writes end with a sync to disk.
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/appgate-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/appgate-fuzz-XXXXXX"));
    appgate::fuzz::runSandboxed(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
        folder.filePath(QStringLiteral("box")));
    return 0;
}
