#pragma once
#include "platform/report/Printer.h"

namespace report
{

// The system's printers through QPrinter, or a PDF file; the print dialog runs through the
// modal seam of the forms kit.
class SystemPrinter : public Printer
{
public:
    std::optional<PrintJob> printDialog(
        const PrintJob& job, int pageCount, QWidget* parent) override;
    bool print(const Document& document, const PrintJob& job) override;
};

} // namespace report
