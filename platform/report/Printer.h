#pragma once
#include <QString>

#include <optional>

class QWidget;

namespace report
{

struct Document;

// What the print dialog settles, kept by a report and handed to the next report of a
// series so that it prints on the same printer without asking again.
struct PrinterSetup {
    QString printerName; // empty: the default printer
    int copies = 1;
    bool collate = true;
    bool operator==(const PrinterSetup& o) const = default;
};

// One request to print a report.
struct PrintJob {
    QString reportName;
    QString title;
    PrinterSetup setup;
    int fromPage = 1; // 1-based, inclusive
    int toPage = 0; // 0: to the last page
};

// The printer, reached through this interface: the program uses the system's printers,
// tests a recording printer. The print dialog belongs to it, since it lists its printers.
class Printer
{
public:
    virtual ~Printer() = default;
    // The print dialog for `job` over `pageCount` pages: the settled job, or nothing when
    // the user cancels. Printing to a file is never offered.
    virtual std::optional<PrintJob> printDialog(const PrintJob& job, int pageCount, QWidget* parent)
        = 0;
    // Sends the pages; true when the job reached the printer and every page was sent.
    virtual bool print(const Document& document, const PrintJob& job) = 0;
};

// The printer that reports use: the system's unless a test put another in place.
Printer& printer();

// Puts a printer in place for the lifetime of this object (tests).
class UsePrinter
{
public:
    explicit UsePrinter(Printer& printer);
    ~UsePrinter();
    UsePrinter(const UsePrinter&) = delete;
    UsePrinter& operator=(const UsePrinter&) = delete;

private:
    Printer* previous_;
};

} // namespace report
