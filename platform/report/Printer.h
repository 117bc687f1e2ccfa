#pragma once
#include <QString>

#include <optional>
#include <utility>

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
    // Non-empty: the pages go to this PDF file instead of a printer.
    QString outputFile;
    // Files this setup has written since its dialog; a series printed to a file writes each
    // report to a file of its own (see outputFileOf).
    int filesWritten = 0;
    bool operator==(const PrinterSetup& o) const = default;
};

// The file the next job of `setup` writes: its outputFile for the first, then "name-2.pdf",
// "name-3.pdf"… beside it, so that a series never overwrites its own first report.
QString outputFileOf(const PrinterSetup& setup);

// A file that a report of this run wrote.
void noteFileWritten(const QString& file);
// The PDF file that the system's print dialog proposes for a job titled `title` when it is
// given none: "title.pdf" in the working folder when it lies in the home folder, else in the
// home folder ("print.pdf" without a title).
QString defaultPdfFile(const QString& title);
// The setup that the print dialog of a job titled `title` proposes: never the file of an
// earlier report of this run (its own file, or the one the dialog would propose by itself),
// but the next free one of the series beside it ("name-2.pdf"…), so that confirming the
// dialog does not replace a printed edition.
PrinterSetup dialogProposal(const PrinterSetup& setup, const QString& title);

// The pages of `document` that the range `from`..`to` (1-based, inclusive; 0 for `to`: the
// last page) holds, as a pair of 1-based page numbers; throws core::Failure, whose text says
// so, when it holds none.
std::pair<int, int> pagesToPrint(const Document& document, int from, int to);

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
    // the user cancels. It offers printing to a PDF file.
    virtual std::optional<PrintJob> printDialog(const PrintJob& job, int pageCount, QWidget* parent)
        = 0;
    // Sends the pages (to the setup's file when it has one); true when the job reached the
    // printer, or the file, and every page was sent.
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
