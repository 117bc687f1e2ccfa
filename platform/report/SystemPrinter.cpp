/*
 * Settles the options of a print job with the user, then sends a range of a laid-out document's
 * pages to a printer or a PDF file. What the dialog settles travels in the PrintJob it returns,
 * for the caller to pass on to print(). There the page range is worked out first, so a refusal is
 * shown before any output is opened. A job that names an output file goes to the PDF writer;
 * otherwise a QPrinter is opened.
 */
#include "platform/report/SystemPrinter.h"

#include <QAbstractPrintDialog>
#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <tuple>

#include "platform/core/Failure.h"
#include "platform/forms/Messages.h"
#include "platform/forms/Modal.h"
#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfOutput.h"

namespace report
{

namespace
{

void applySetup(QPrinter& printer, const PrinterSetup& setup)
{
    if (!setup.printerName.isEmpty())
        printer.setPrinterName(setup.printerName);
    // A job holding zero or a negative count still prints one copy.
    printer.setCopyCount(std::max(1, setup.copies));
    printer.setCollateCopies(setup.collate);
    if (!setup.outputFile.isEmpty())
        printer.setOutputFileName(setup.outputFile);
}

} // namespace

std::optional<PrintJob> SystemPrinter::printDialog(
    const PrintJob& job, int pageCount, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, job.setup);
    printer.setDocName(job.title);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // With no known page count (0 or less), the range stays open up to 9999.
    dialog.setMinMax(1, pageCount > 0 ? pageCount : 9999);
    if (forms::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    PrintJob settled = job;
    settled.setup.printerName = printer.printerName();
    settled.setup.copies = printer.copyCount();
    settled.setup.collate = printer.collateCopies();
    // The name is kept for PDF output only: an empty one is what makes print() take the printer
    // path.
    settled.setup.outputFile
        = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    settled.setup.filesWritten = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        settled.fromPage = printer.fromPage();
        settled.toPage = printer.toPage();
    }
    return settled;
}

bool SystemPrinter::print(const Document& document, const PrintJob& job)
{
    prepareForManyPages();
    int first = 0;
    int last = 0;
    try {
        std::tie(first, last) = pagesToPrint(document, job.fromPage, job.toPage);
    } catch (const core::Failure& refused) {
        forms::error(refused.text());
        return false;
    }
    if (!job.setup.outputFile.isEmpty()) {
        const QString file = outputFileOf(job.setup);
        if (writePdf(document, file, first, last))
            return true;
        forms::error(QStringLiteral("Le fichier %1 n'a pas pu être écrit.")
                         .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, job.setup);
    printer.setDocName(job.title);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutOf(document.page));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPainter painter;
    if (!painter.begin(&printer)) {
        forms::error(QStringLiteral("L'impression n'a pas pu être lancée sur l'imprimante."));
        return false;
    }
    PagePainter pages(document, painter);
    for (int i = first; i <= last; ++i) {
        // The painter opens on the first sheet, so a new one is asked for only from the second
        // page on; otherwise a blank sheet would come first.
        if (i > first && !printer.newPage()) {
            painter.end();
            return false;
        }
        // The range is 1-based and inclusive, while paint() takes an index: pages 3 to 5 paint
        // indexes 2 to 4.
        pages.paint(i - 1);
    }
    return painter.end();
}

} // namespace report
