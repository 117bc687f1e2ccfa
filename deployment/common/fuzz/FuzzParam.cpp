// libFuzzer entry: the parameter-file reader and writer (tools/fuzz param).
#include <QDir>

#include <cstddef>
#include <cstdint>

#include "deployment/common/fuzz/Readers.h"

// Runs each fuzz input through one setupdesk.ini in a fixed temporary folder: written, loaded and,
// unless refused, saved back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Initialised on the first input only, so both registry variables point into the scratch
    // folder before any parameter file is read.
    static const QString folder = [] {
        const QString f = QDir::temp().filePath(QStringLiteral("torvel-fuzz-param"));
        QDir().mkpath(f);
        qputenv("TORVEL_REGISTRY", QDir(f).filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        qputenv("TORVEL_MACHINE_REGISTRY",
            QDir(f).filePath(QStringLiteral("machine.ini")).toLocal8Bit());
        return f;
    }();
    deploy::readAsParameterFile(
        QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), folder);
    return 0;
}
