#pragma once
#include <QString>
#include <QStringList>

namespace report
{
struct Document;
}

// Helpers for the tests of reports.
//
//   report::RecordingPrinter printer;          // platform/report/RecordingPrinter.h
//   report::UsePrinter use(printer);
//   ... holder.report().print() ...
//   const QString text = holder.report().renderText();
//   EXPECT_EQ(report_testing::compareWithReference(TORVEL_TEST_REFERENCE_DIR, "liste.txt", text),
//   "");
namespace report_testing
{

// The texts of a document, one "page/number band item: text" line each (page is the rank in
// the document, number the one printed), for compact assertions.
QStringList texts(const report::Document& doc);
// The lines of `lines` (from texts()) whose item is one of `items`.
QStringList only(const QStringList& lines, const QStringList& items);

// The texts of the band `band` that are wider, as the report's font draws them, than the box
// they are printed in (where they would run into their neighbours): "item « text » : width
// mm for box mm" each.
QStringList textsWiderThanTheirBox(const report::Document& doc, const QString& band);

// What overprints or passes the page in a document: each text as it prints (the lines it
// takes, from its first to its last inked character, over its face's height) against every
// other text of its page, and against the printable area (the paper within its margins).
// One line a fault: "edition, page n, band B: item « text » overlaps band C: item « text »"
// or "... passes the printable area".
QStringList layoutFaults(const report::Document& doc);

// Where the PDF writer and the screen place the texts of a document, line by line, where
// they differ by more than 0.05 mm (a dot at 600 dpi), or hold other lines: one line a
// difference, naming the edition, the page, the band and the item.
QStringList outputsPlaceAlike(const report::Document& doc);

// Compares a rendering with the reference file `fileName` of `directory` (kept beside the
// tests; a relative directory is taken inside the source tree): an empty string when they are
// equal, else what differs. A missing reference is a failure; its rendering is then written to the
// temporary folder for inspection. With the environment variable REPORT_UPDATE_REFERENCES=1 the
// reference is written instead: references are regenerated only on purpose.
QString compareWithReference(
    const QString& directory, const QString& fileName, const QString& actual);

// The text of each page of a PDF file as poppler's pdftotext reads it, blanks (no-break
// spaces included) folded to single spaces; empty when the file cannot be read.
QStringList pdfPages(const QString& path);

} // namespace report_testing
