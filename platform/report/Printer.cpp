/*
 * Settles where a print job goes: which printer is in use, which pages a range covers and which
 * file a job printed to PDF writes. Two values last for the whole run: the printer put in place
 * and the set of files already written. The dialog's proposal consults that set, so files must be
 * noted once written for later proposals to avoid them.
 */
#include "platform/report/Printer.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "platform/core/Failure.h"
#include "platform/report/Document.h"
#include "platform/report/SystemPrinter.h"

namespace report
{

namespace
{

Printer*& current()
{
    // Null means that no printer was put in place, and printer() then falls back on the system's.
    static Printer* printer = nullptr;
    return printer;
}

QSet<QString>& writtenFiles()
{
    static QSet<QString> files;
    return files;
}

QString fileKey(const QString& file)
{
    // Absolute paths make a relative and a full path to one file count as the same entry.
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

QString outputFileOf(const PrinterSetup& setup)
{
    if (setup.outputFile.isEmpty() || setup.filesWritten <= 0)
        return setup.outputFile;
    // With "out/list.pdf" and one file written, the suffix "pdf" and its dot are cut off, "-2" is
    // added and the result is "out/list-2.pdf".
    const QFileInfo file(setup.outputFile);
    const QString suffix = file.suffix();
    const QString number = QStringLiteral("-%1").arg(setup.filesWritten + 1);
    const QString name = suffix.isEmpty()
        ? file.fileName() + number
        : file.fileName().chopped(suffix.size() + 1) + number + QLatin1Char('.') + suffix;
    return file.dir().filePath(name);
}

void noteFileWritten(const QString& file)
{
    if (!file.isEmpty())
        writtenFiles().insert(fileKey(file));
}

QString defaultPdfFile(const QString& title)
{
    QString home = QDir::homePath();
    QString folder = QDir::currentPath();
    if (!home.endsWith(u'/'))
        home += u'/';
    // The final slash on home keeps "/home/u2" from passing as a folder inside "/home/u". The home
    // folder itself, without its slash, fails the test but is replaced by the same folder.
    if (!folder.startsWith(home))
        folder = home;
    else if (!folder.endsWith(u'/'))
        folder += u'/';
    if (title.isEmpty())
        return folder + QStringLiteral("print.pdf");
    static const QRegularExpression extension(QStringLiteral("(.*)\\.\\S+"));
    const QRegularExpressionMatch m = extension.match(title);
    return folder + (m.hasMatch() ? m.captured(1) : title) + QStringLiteral(".pdf");
}

PrinterSetup dialogProposal(const PrinterSetup& setup, const QString& title)
{
    PrinterSetup next = setup;
    if (next.outputFile.isEmpty()) {
        // The dialog's own proposal stands unless a report of this run wrote that file.
        next.outputFile = defaultPdfFile(title);
        next.filesWritten = 0;
        if (!writtenFiles().contains(fileKey(next.outputFile)))
            return setup;
    }
    next.filesWritten = std::max(0, next.filesWritten);
    // Ends because each step gives a new name and the set is finite. If list.pdf and list-2.pdf
    // were written, the count goes from 0 to 2 and list-3.pdf is taken.
    while (writtenFiles().contains(fileKey(outputFileOf(next))))
        ++next.filesWritten;
    PrinterSetup proposal = setup;
    proposal.outputFile = outputFileOf(next);
    // The number is now part of the name, so counting starts afresh; a count left here would add a
    // second number.
    proposal.filesWritten = 0;
    return proposal;
}

std::pair<int, int> pagesToPrint(const Document& document, int from, int to)
{
    const int count = document.pageCount();
    const int first = std::max(1, from);
    const int last = to > 0 ? std::min(to, count) : count;
    // Of 5 pages, 4 to 9 becomes 4 to 5, while 7 to 9 leaves 7 above 5 and throws. An empty
    // document gives 1 above 0.
    if (first > last)
        throw core::Failure(count == 0
                ? QStringLiteral("L'édition n'a aucune page à imprimer.")
                : QStringLiteral("Les pages %1 à %2 ne sont pas dans l'édition, qui en a %3 : "
                                 "rien n'a été imprimé.")
                      .arg(first)
                      .arg(to > 0 ? to : count)
                      .arg(count));
    return { first, last };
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
    // Restoring the former printer lets these objects nest, provided they end in the reverse order
    // of their making.
    current() = previous_;
}

} // namespace report
