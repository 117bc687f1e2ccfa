#include "platform/report/Printer.h"

#include <QDir>
#include <QFileInfo>

#include "platform/report/SystemPrinter.h"

namespace report
{

namespace
{

Printer*& current()
{
    static Printer* printer = nullptr;
    return printer;
}

} // namespace

QString outputFileOf(const PrinterSetup& setup)
{
    if (setup.outputFile.isEmpty() || setup.filesWritten <= 0)
        return setup.outputFile;
    const QFileInfo file(setup.outputFile);
    const QString suffix = file.suffix();
    const QString number = QStringLiteral("-%1").arg(setup.filesWritten + 1);
    const QString name = suffix.isEmpty()
        ? file.fileName() + number
        : file.fileName().chopped(suffix.size() + 1) + number + QLatin1Char('.') + suffix;
    return file.dir().filePath(name);
}

Printer& printer()
{
    if (Printer* p = current())
        return *p;
    static SystemPrinter system;
    return system;
}

UsePrinter::UsePrinter(Printer& printer)
    : previous_(current())
{
    current() = &printer;
}

UsePrinter::~UsePrinter()
{
    current() = previous_;
}

} // namespace report
