/*
 * Helpers for tests of laid-out reports: they list texts, look for layout faults, compare the
 * screen's placement with the PDF writer's, check a rendering against a stored reference and read
 * back the text of a PDF file. The layout checks place lines through RawFaces and return one
 * readable message per fault, so an empty list means that none was found. The reference check
 * likewise returns an empty string on success. The text list has a fixed form that the item filter
 * relies on.
 */
#include "platform/report/testing/ReportTesting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/TextLayout.h"
#include "platform/testing/Paths.h"

using report::Document;
using report::Element;
using report::Page;

namespace report_testing
{

// Each entry reads "page/number band item: text", such as "1/1 Detail Name: Smith". only() picks
// the item out of this form, so the two must change together.
QStringList texts(const Document& doc)
{
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages[size_t(p)];
        for (const Element& e : page.elements)
            if (e.kind == Element::Kind::Text)
                out << QStringLiteral("%1/%2 %3 %4: %5")
                           .arg(p + 1)
                           .arg(page.number)
                           .arg(doc.bandOf(e), doc.itemOf(e), doc.textOf(e).toString());
    }
    return out;
}

// Looks at one-line texts of a single band; wrapped ones are left out because they break to fit
// their box.
QStringList textsWiderThanTheirBox(const Document& doc, const QString& band)
{
    QStringList out;
    // The 10 pixels per point have no effect on the result, since place() measures with the design
    // faces only.
    report::RawFaces faces(doc, 10);
    for (const Page& page : doc.pages)
        for (const Element& e : page.elements) {
            if (e.kind != Element::Kind::Text || e.wordWrap || doc.textOf(e).isEmpty()
                || doc.bandOf(e) != band)
                continue;
            const std::vector<report::PlacedLine> lines = faces.place(e);
            // A text without wrapping has a single line, so the first one holds its full width.
            const double mm = lines.empty() ? 0 : lines.front().width;
            // The 0.05 mm absorbs rounding: in a box of 30 mm, a text of 30.04 mm passes and one
            // of 30.1 mm is reported.
            if (mm > e.rect.width + 0.05)
                out << QStringLiteral("%1 « %2 » : %3 mm pour %4 mm")
                           .arg(doc.itemOf(e), doc.textOf(e).toString())
                           .arg(mm, 0, 'f', 1)
                           .arg(e.rect.width, 0, 'f', 1);
        }
    return out;
}

namespace
{

constexpr double kTolerance = 0.05; // mm: what a touch between neighbours may share

// One placed line, with enough about its element to name it in a message and to tell whether two
// lines belong to the same element.
struct Ink {
    report::PlacedText placed;
    QString text; // the whole text of its element
    size_t element; // index in its page
};

QString describe(const Ink& ink)
{
    return QStringLiteral("%1: %2 « %3 »").arg(ink.placed.band, ink.placed.item, ink.text);
}

} // namespace

// Gathers the inked lines of each page, then checks every one against the margins and every pair
// against each other. It works on ink and not on boxes, so boxes may overlap as long as their
// texts do not touch.
QStringList layoutFaults(const Document& doc)
{
    QStringList out;
    report::RawFaces faces(doc, 10);
    const report::PageSetup& setup = doc.page;
    const double left = setup.margins.left;
    const double right = setup.width() - setup.margins.right;
    const double top = setup.margins.top;
    const double bottom = setup.height() - setup.margins.bottom;
    for (int p = 0; p < doc.pageCount(); ++p) {
        std::vector<Ink> inks;
        const std::vector<Element>& elements = doc.pages[size_t(p)].elements;
        for (size_t k = 0; k < elements.size(); ++k) {
            const Element& e = elements[k];
            if (e.kind != Element::Kind::Text || doc.textOf(e).trimmed().isEmpty())
                continue;
            for (report::PlacedLine& line : faces.place(e)) {
                // Blank lines inside a text ink nothing and cannot collide.
                if (line.inkRight <= line.inkLeft)
                    continue;
                inks.push_back({ { p, doc.bandOf(e), doc.itemOf(e), std::move(line) },
                    doc.textOf(e).toString(), k });
            }
        }
        const QString where = QStringLiteral("%1, page %2, ").arg(doc.name).arg(p + 1);
        for (size_t i = 0; i < inks.size(); ++i) {
            const report::PlacedLine& a = inks[i].placed.line;
            if (a.inkLeft < left - kTolerance || a.inkRight > right + kTolerance
                || a.top < top - kTolerance || a.bottom > bottom + kTolerance)
                out << where + describe(inks[i])
                        + QStringLiteral(" passes the printable area (%1 to %2 mm across, %3 "
                                         "to %4 mm down)")
                              .arg(a.inkLeft, 0, 'f', 1)
                              .arg(a.inkRight, 0, 'f', 1)
                              .arg(a.top, 0, 'f', 1)
                              .arg(a.bottom, 0, 'f', 1);
            // Starting after i compares each pair once, so an overlap is reported a single time.
            for (size_t j = i + 1; j < inks.size(); ++j) {
                const report::PlacedLine& b = inks[j].placed.line;
                // Lines of one element are stacked by their own spacing and are not held against
                // each other.
                if (inks[i].element == inks[j].element)
                    continue;
                // The length shared on each axis, negative when there is a gap. Ink from 10 to 40
                // and from 39.9 to 60 shares 0.1 mm across; it counts as an overlap only if the
                // lines also share more than the tolerance in height.
                const double across
                    = std::min(a.inkRight, b.inkRight) - std::max(a.inkLeft, b.inkLeft);
                const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
                if (across > kTolerance && down > kTolerance)
                    out << where + describe(inks[i]) + QStringLiteral(" overlaps ")
                            + describe(inks[j]);
            }
        }
    }
    return out;
}

// Runs both outputs with a list that records what they place, then compares the lists entry by
// entry. Entries are matched by index, so a line present in only one output can put the following
// pairs out of step and have them reported as well.
QStringList outputsPlaceAlike(const Document& doc)
{
    std::vector<report::PlacedText> screen;
    {
        // The picture is thrown away and only the recorded places matter, so a few pixels are
        // enough. The resolution is set explicitly, at 4 pixels per millimetre.
        QImage image(8, 8, QImage::Format_RGB32);
        image.setDotsPerMeterX(4000);
        image.setDotsPerMeterY(4000);
        QPainter painter(&image);
        report::PagePainter pages(doc, painter, &screen);
        for (int p = 0; p < doc.pageCount(); ++p)
            pages.paint(p);
    }
    std::vector<report::PlacedText> pdf;
    QTemporaryDir dir;
    report::writePdf(doc, dir.filePath(QStringLiteral("layout.pdf")), 1, 0, &pdf);
    QStringList out;
    const size_t n = std::max(screen.size(), pdf.size());
    auto text = [](const std::vector<report::PlacedText>& all, size_t i) {
        if (i >= all.size())
            return QStringLiteral("<none>");
        const report::PlacedText& t = all[i];
        return QStringLiteral("page %1 %2: %3 « %4 » at %5, %6 mm")
            .arg(t.page + 1)
            .arg(t.band, t.item, t.line.text)
            .arg(t.line.left, 0, 'f', 2)
            .arg(t.line.baseline, 0, 'f', 2);
    };
    for (size_t i = 0; i < n; ++i) {
        // The two bounds checks must come first, as they guard the indexing that follows.
        const bool alike = i < screen.size() && i < pdf.size() && screen[i].page == pdf[i].page
            && screen[i].item == pdf[i].item && screen[i].line.text == pdf[i].line.text
            && std::abs(screen[i].line.left - pdf[i].line.left) < 0.05
            && std::abs(screen[i].line.baseline - pdf[i].line.baseline) < 0.05;
        if (!alike)
            out << doc.name + QStringLiteral(": the screen places ") + text(screen, i)
                    + QStringLiteral(", the PDF file ") + text(pdf, i);
    }
    return out;
}

// Keeps the entries of texts() whose item is listed, in their order. The item is the third field
// between spaces, less its colon: "1/1 Detail Name: Smith" gives "Name". This needs band names
// without spaces.
QStringList only(const QStringList& lines, const QStringList& items)
{
    QStringList out;
    for (const QString& l : lines) {
        const QString item = l.section(QLatin1Char(' '), 2, 2).chopped(1);
        if (items.contains(item))
            out << l;
    }
    return out;
}

// Returns an empty string when the rendering equals the reference, otherwise a message on the
// first line that differs.
QString compareWithReference(
    const QString& directory, const QString& fileName, const QString& actual)
{
    const QString path = QDir(testing_paths::inSource(directory)).filePath(fileName);
    // In this mode the reference is overwritten and nothing is compared, so the check passes
    // whatever the rendering holds.
    if (qEnvironmentVariableIntValue("REPORT_UPDATE_REFERENCES") == 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write the reference ") + path;
        out.write(actual.toUtf8());
        return {};
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        // A missing reference is a failure and is not created silently; the rendering goes to the
        // temporary directory, where it can be inspected.
        const QString actualPath = QDir::temp().filePath(fileName + QStringLiteral(".actual"));
        QFile out(actualPath);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual.toUtf8());
        return QStringLiteral("the reference %1 is missing (this run's rendering: %2; "
                              "REPORT_UPDATE_REFERENCES=1 writes it on purpose)")
            .arg(path, actualPath);
    }
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual)
        return {};
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(e.size(), a.size()); ++i) {
        const QString el = i < e.size() ? e[i] : QStringLiteral("<end>");
        const QString al = i < a.size() ? a[i] : QStringLiteral("<end>");
        if (el != al)
            return QStringLiteral("%1 differs at line %2:\n  expected: %3\n  actual:   %4")
                .arg(fileName)
                .arg(i + 1)
                .arg(el, al);
    }
    // Reached when the strings differ but no pair of lines does, as when one side has an extra
    // last line that itself reads "<end>".
    return fileName + QStringLiteral(" differs");
}

// Returns one string per page, the first page at index 0, with each run of white space reduced to
// one space. It needs the pdftotext program; if that cannot start, fails or takes over 60 seconds,
// the list is empty.
QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    // No-break spaces, wide and narrow, become plain ones so that tests can search with ordinary
    // spaces.
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.replace(QChar(0x202F), QLatin1Char(' '));
    QStringList pages = text.split(QChar(0x0C));
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last one.
    // Only that piece is removed, so blank pages keep their place and the indexes still match the
    // file.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

} // namespace report_testing
