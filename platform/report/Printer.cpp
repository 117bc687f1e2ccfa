#include "platform/report/Printer.h"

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
