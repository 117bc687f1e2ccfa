// The hard cases of the outputs' text layout: characters the report's font lacks, wrapped
// texts with hyphens, line breaks in one-line texts, and page ranges without pages; the
// screen and the PDF file lay every text out alike.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/core/Failure.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"
#include "platform/report/PdfFonts.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/SystemPrinter.h"
#include "platform/report/TextLayout.h"
#include "platform/report/testing/ReportTesting.h"

using namespace report;

namespace
{

// The lines of a PDF file as pdftotext lays them out, without blank lines.
QStringList pdfLines(const QString& path)
{
    // A missing pdftotext, a run of more than 60 seconds and a non-zero exit code all give an
    // empty list, so a comparison with expected text then fails instead of passing unnoticed.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList lines;
    // Trimming removes the indentation that -layout adds and the form feed that pdftotext writes
    // after a page, which would otherwise count as a line of its own.
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            lines << l.trimmed();
    return lines;
}

// Kept outside the test because a Qt message handler is a plain function and can carry no state. A
// test clears the list before it installs the handler.
QStringList warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Messages of other types are dropped, and nothing is passed on to the previous handler while
    // this one is installed.
    if (type == QtWarningMsg)
        warnings << text;
}

// A one-page report holding one label.
struct OneLabel {
    Report r { QStringLiteral("ppReportTexte") };
    Label* label;
    OneLabel(const QString& text, const Rect& box, bool wrap)
    {
        label = &r.title(60).addLabel(QStringLiteral("lblTexte"), box, text);
        label->wordWrap = wrap;
    }
    QStringList pdf()
    {
        // The marker "<no file>" tells a failed export from a file in which no text was found,
        // which gives an empty list.
        const QString path = dir.filePath(QStringLiteral("texte.pdf"));
        return r.exportPdf(path) ? pdfLines(path) : QStringList { QStringLiteral("<no file>") };
    }
    // The folder is deleted with the sample, so paths made from it hold only as long as the sample
    // lives.
    QTemporaryDir dir;
};

// Every character 500 thousandths wide; the report's font lacks "✓" and "€", the fallback
// "€" alone.
class FixedMeasure : public TextMeasure
{
public:
    bool hasCharacter(int face, char32_t c) override
    {
        // Face 0 takes everything but the tick and the euro sign, and any other face takes the
        // euro sign alone. The tick is therefore in no face, which is how the test below reaches
        // the replacement character.
        return face == 0 ? c != U'\u2713' && c != U'\u20AC' : c == U'\u20AC';
    }
    // The size counts UTF-16 units, so a character outside the basic plane would measure 1000, not
    // 500.
    double widthOf(int, QStringView text) override { return 500.0 * double(text.size()); }
};

TEST(TextLayout, OneRuleBreaksTheLinesAndChoosesTheFaces)
{
    FixedMeasure m;
    struct Case {
        const char* text;
        bool wrap;
        // Multiplied by 500 for linesOf(): a limit of 7 becomes 3500, exactly the width of "ABC
        // DEF", so a line as wide as the limit still fits.
        double limit; // characters
        const char* lines;
    } cases[] = {
        { "ABC DEF GHI", true, 7, "ABC DEF|GHI" },
        { "RESTAURATION-SCOLAIRE", true, 14, "RESTAURATION-|SCOLAIRE" },
        { "PRE-2026 A", true, 6, "PRE-2026|A" }, // no break before a figure
        { "TRESLONGMOT COURT", true, 5, "TRESLONGMOT|COURT" }, // a longer word overflows
        { "UN\nDEUX TROIS", true, 6, "UN|DEUX|TROIS" },
        { "UN\r\nDEUX\nTROIS", false, 3, "UN DEUX TROIS" },
    };
    // The lines are joined with "|" to be compared at once. In the last case wrap is false, so the
    // limit of 3 plays no part and the 13 characters stay on one line.
    for (const Case& c : cases) {
        QStringList lines;
        for (const QString& l : linesOf(QString::fromUtf8(c.text), c.wrap, c.limit * 500, m))
            lines << l;
        EXPECT_EQ(lines.join('|').toStdString(), c.lines) << c.text;
    }
    // Writes each run as "face:text", so that a single string checks the faces, the texts and
    // where the runs split.
    const auto runs = [&m](const char* text) {
        QStringList out;
        for (const TextRun& r : runsOf(QString::fromUtf8(text), m))
            out << QStringLiteral("%1:%2").arg(r.face).arg(r.text);
        return out.join('|').toStdString();
    };
    EXPECT_EQ(runs("ABC é"), "0:ABC é");
    // An empty text gives no run at all, not a run with an empty text.
    EXPECT_EQ(runs(""), "");
    EXPECT_EQ(runs("A\tB"), "0:A B");
    EXPECT_EQ(runs("A\u20ACB"), "0:A|1:\u20AC|0:B");
    // Neighbouring characters of one face share a run: the two ticks become one run of two
    // replacement characters in face 1. The control character at the end is left out.
    EXPECT_EQ(runs("A\u2713\u2713B\x01"), "0:A|1:\uFFFD\uFFFD|0:B");
}

TEST(TextLayout, ThePdfFacesTellALineDrawnAsItStandsAsTheRuleDoes)
{
    PdfFile file;
    PdfFonts fonts(file);
    const int face = fonts.faceOf(Font {});
    // The rule, character by character.
    const auto asTheRule = [&](QStringView line) {
        // Control characters, below U+0020 and from U+007F to U+009F, make the answer false
        // whatever the face holds. toUcs4() joins surrogate pairs, so U+1D11E is looked up as one
        // character.
        for (const char32_t c : line.toUcs4())
            if (c < 0x20 || (c >= 0x7F && c < 0xA0) || !fonts.hasCharacter(face, c))
                return false;
        return true;
    };
    QStringList lines;
    for (const char* text : { "", "Crème brûlée 12,50 €", "A\tB", "A\u0085B", "Coche \u2713",
             "Privé \uE000", "Note \U0001D11E", "Fin\r" })
        lines << QString::fromUtf8(text);
    lines << QStringLiteral("Seul ") + QChar(0xD800); // a surrogate without its pair
    for (const QString& line : lines)
        EXPECT_EQ(fonts.drawsAsIs(face, line), asTheRule(line)) << line.toStdString();
    // The loop would also pass if both sides answered false for each line. This line has to be
    // drawn as it stands, so true is checked at least once.
    EXPECT_TRUE(fonts.drawsAsIs(face, QStringLiteral("Crème brûlée 12,50 €")));
}

TEST(TextLayout, ACharacterTheFontLacksPrintsInTheFallbackFaceOrAsAVisibleReplacement)
{
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    OneLabel sample(QStringLiteral("Contrôle \u2713 code \uE000 fin"), { 0, 0, 150, 5 }, false);
    const QStringList lines = sample.pdf();
    // Put back before the first ASSERT, which leaves the test at once when it fails and would keep
    // this handler installed for the tests that follow.
    qInstallMessageHandler(previous);
    // The tick comes from the fallback face; the private character that no face has prints
    // as the replacement character, and the log says which it was.
    ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0].simplified().toStdString(), "Contrôle \u2713 code \uFFFD fin");
    // Only warnings that name U+E000 are counted, so an unrelated one does not fail the test, but
    // a repeated one does.
    EXPECT_EQ(warnings.filter(QStringLiteral("U+E000")).size(), 1)
        << warnings.join('\n').toStdString();

    const Document doc = sample.r.layout();
    RawFaces faces(doc, 10);
    const std::vector<TextRun> runs = faces.runsOf(
        doc.pages[0].elements[0].font, QStringLiteral("Contrôle \u2713 code \uE000 fin"));
    // The five runs are "Contrôle ", the tick, " code ", the replacement character and " fin", so
    // indexes 1 and 3 are the two that leave the report's font.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, QStringLiteral("\u2713"));
    EXPECT_EQ(runs[1].face, 1);
    EXPECT_EQ(runs[3].text, QStringLiteral("\uFFFD"));
    EXPECT_EQ(runs[3].face, 1);
    // An empty result means that the helper found no difference. Joining its lines makes a failure
    // show them all.
    EXPECT_EQ(report_testing::outputsPlaceAlike(doc).join('\n').toStdString(), "");
}

TEST(TextLayout, WrappedTextsBreakAfterAHyphenAsWellAsAtSpaces)
{
    OneLabel sample(QStringLiteral("RESTAURATION-SCOLAIRE-INTERCOMMUNALE DES COLLEGES"),
        { 0, 0, 30, 30 }, true);
    // The hyphen stays at the end of the line it closes, while the space at a break is not
    // printed.
    EXPECT_EQ(sample.pdf().join('|').toStdString(),
        "RESTAURATION-|SCOLAIRE-|INTERCOMMUNALE|DES COLLEGES");
    EXPECT_EQ(report_testing::outputsPlaceAlike(sample.r.layout()).join('\n').toStdString(), "");
}

TEST(TextLayout, ALineBreakInAOneLineTextPrintsAsASpace)
{
    // Both "\n" and "\r\n" have to come out as one single space.
    OneLabel sample(QStringLiteral("Première ligne\nseconde\r\nfin"), { 0, 0, 150, 5 }, false);
    EXPECT_EQ(sample.pdf().join('|').toStdString(), "Première ligne seconde fin");
    EXPECT_EQ(report_testing::outputsPlaceAlike(sample.r.layout()).join('\n').toStdString(), "");
}

TEST(TextLayout, APageRangeWithoutPagesIsRefusedWithItsTextAndWritesNothing)
{
    OneLabel sample(QStringLiteral("Une page"), { 0, 0, 50, 5 }, false);
    const Document doc = sample.r.layout();
    // The ranges below lie outside the document only because it has exactly one page.
    ASSERT_EQ(doc.pageCount(), 1);
    const QString path = sample.dir.filePath(QStringLiteral("vide.pdf"));
    try {
        writePdf(doc, path, 3, 4);
        // Reached only when writePdf() returns without throwing, which has to fail the test.
        ADD_FAILURE() << "a range without pages was written";
    } catch (const core::Failure& refused) {
        EXPECT_EQ(refused.text().toStdString(),
            "Les pages 3 à 4 ne sont pas dans l'édition, qui en a 1 : rien n'a été imprimé.");
    }
    EXPECT_FALSE(QFile::exists(path));

    // The print says it.
    forms::ModalScript script;
    // The answer is scripted before print() is called, because the message appears during that
    // call.
    script.answer(QMessageBox::Ok);
    SystemPrinter printer;
    PrintJob job;
    job.setup.outputFile = path;
    // Only the start of the range is set, and the message gives its end as 1. Here the refusal is
    // a message and a false result, not an exception.
    job.fromPage = 2;
    EXPECT_FALSE(printer.print(doc, job));
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral(
            "Les pages 2 à 1 ne sont pas dans l'édition, qui en a 1 : rien n'a été imprimé.") });
    EXPECT_FALSE(QFile::exists(path));
}

TEST(TextLayout, TextsThatOverprintOrPassThePageAreNamed)
{
    Report r { QStringLiteral("ppReportChevauche") };
    r.page.orientation = Orientation::Landscape;
    auto& head = r.pageHeader(10);
    head.addLabel(QStringLiteral("lblTaxe"), { 200, 0, 12, 4 }, QStringLiteral("TAXE (%)")).align
        = Align::Right;
    // The boxes lie 1 mm apart, 200 to 212 and 213 to 229, so the overlap can come only from a
    // text wider than its box.
    head.addLabel(QStringLiteral("lblTaxeM"), { 213, 0, 16, 4 }, QStringLiteral("TAXE (montant)"))
        .align
        = Align::Right;
    // This text is narrower than its box (13.8 of 16 mm), but the box itself lies too far right.
    // The reported right edge, 298.4, is the box's 292 plus about 6.4 mm of margin, so the
    // positions count from the edge of the page.
    head.addLabel(QStringLiteral("lblMini"), { 276, 0, 16, 4 }, QStringLiteral("Stock MINI")).align
        = Align::Right;
    // Spaces ink nothing: a caption's leading spaces keep it clear of its neighbour.
    head.addLabel(QStringLiteral("lblAvance"), { 0, 5, 20, 4 }, QStringLiteral("AVANCE"));
    head.addLabel(QStringLiteral("lblCumul"), { 0, 5, 80, 4 },
        QStringLiteral("                   / CUMUL DES ENTREES   "));
    // The two texts at height 5 must not appear in this list, although their boxes share the
    // stretch from 0 to 20.
    EXPECT_EQ(report_testing::layoutFaults(r.layout()).join('\n').toStdString(),
        "ppReportChevauche, page 1, PageHeader: lblTaxe « TAXE (%) » overlaps PageHeader: "
        "lblTaxeM « TAXE (montant) »\n"
        "ppReportChevauche, page 1, PageHeader: lblMini « Stock MINI » passes the printable "
        "area (284.6 to 298.4 mm across, 6.3 to 9.5 mm down)");
}

} // namespace
