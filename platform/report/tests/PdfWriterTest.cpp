/*
 * Exports small reports to PDF and reads the files back to check them, through poppler's
 * command-line tools for what a reader would see (texts, fonts, images) and by inflating the
 * streams for the drawing operators themselves. Most tests fill a Sample with texts, export it to
 * a temporary directory of their own and compare what comes back with what went in. The others
 * build a report by hand, to test page ranges and wrapping. Exports and page or stream counts are
 * checked with ASSERT before a result is indexed, so a failed export ends the test instead of
 * reading past an empty list.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

#include "platform/report/Document.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/testing/ReportTesting.h"
#include "platform/testing/DesktopNumbers.h"

using namespace report;

namespace
{

// The output of a poppler tool run on a file; empty when it fails.
QString toolOutput(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    // A tool that is not installed lands here too: waitForFinished returns false when the process
    // never started. Callers therefore see a missing tool, a timeout after 60 seconds and a
    // non-zero exit code as the same empty string.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The decompressed streams of a PDF file that draw texts, in the order of the file.
QList<QByteArray> textStreams(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QList<QByteArray> out;
    qsizetype at = 0;
    while ((at = bytes.indexOf("stream\n", at)) >= 0) {
        // Skips the 7 characters of "stream\n", so that at points to the first compressed byte.
        at += 7;
        const qsizetype end = bytes.indexOf("\nendstream", at);
        if (end < 0)
            break;
        // Room for 16 MiB of plain data. A stream that inflates to more makes uncompress return an
        // error, and is left out of the result like one that is not zlib data.
        QByteArray plain(16 << 20, '\0');
        // Holds the capacity going in and the number of bytes written coming out, which is why the
        // buffer is cut to it afterwards.
        uLongf size = uLongf(plain.size());
        if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                reinterpret_cast<const Bytef*>(bytes.constData() + at), uLong(end - at))
            == Z_OK) {
            plain.resize(qsizetype(size));
            // Inflating is not enough to be kept, since other streams can be compressed as well: a
            // text stream must open with "2 J" and hold a text object, which PDF begins with BT.
            if (plain.startsWith("2 J") && plain.contains("BT\n"))
                out << plain;
        }
        at = end;
    }
    return out;
}

// A report of one page holding texts in several faces, sizes and colours.
struct Sample {
    Report r { QStringLiteral("ppReportPdf") };
    explicit Sample(const QStringList& texts)
    {
        r.page.paperHeight = 150;
        // Each text has a row of 6, filled by a label 5 high, with 10 to spare: seven texts give a
        // title of 52, well within the paper height of 150.
        auto& title = r.title(10 + 6 * texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            auto& label = title.addLabel(
                QStringLiteral("lbl%1").arg(i), { 0, 6.0 * double(i), 190, 5 }, texts[i]);
            // Faces: regular, bold, italic, in two sizes and two colours.
            label.font.bold = i % 3 == 1;
            // Face, size and colour cycle with different periods, so a text's position decides its
            // look. Index 3 is regular, size 10 and dark blue; index 4 is bold, size 8 and black
            // again. Tests that count fonts or look for a colour depend on this, so changing a
            // period changes their expected numbers.
            label.font.italic = i % 3 == 2;
            label.font.size = i % 2 ? 10 : 8;
            label.font.color = i % 4 == 3 ? QColor(Qt::darkBlue) : QColor(Qt::black);
            label.align = Align(i % 3);
        }
    }
};

TEST(PdfWriter, TextsComeBackAsTheyWereWrittenWhateverTheirCharacters)
{
    // Characters that a PDF string escapes, that need two bytes, that WIN1252 adds, or that
    // stand beyond the first plane.
    const QStringList texts = {
        QStringLiteral("Crème brûlée (6 parts) \\ 12,50 €"),
        QStringLiteral("« Œufs frais » – 1 000,00"),
        QStringLiteral("Fournisseur n° 12 é"),
        QStringLiteral("Pâte d’amande ‰ † ™"),
        QStringLiteral("ÀÉÈÊËÎÏÔÙÛÜŸÇ àéèêëîïôùûüÿç"),
        QStringLiteral("Tab\tulé"),
    };
    Sample sample(texts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("textes.pdf"));
    ASSERT_TRUE(sample.r.exportPdf(path));
    const QStringList pages = report_testing::pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (QString text : texts) {
        // Tabs are expected back as spaces, and simplified() then folds runs of white space, so
        // the comparison is about characters and not about exact spacing.
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        EXPECT_TRUE(pages[0].contains(text.simplified())) << text.toStdString() << "\n"
                                                          << pages[0].toStdString();
    }
}

TEST(PdfWriter, EachFaceIsEmbeddedOnceAsASubsetThatMapsItsGlyphsToCharacters)
{
    // Seven texts go through all six pairs of face and size, and index 3 adds a colour. A writer
    // that embedded a font per size or colour would list more than three.
    Sample sample({ "Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept" });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faces.pdf"));
    ASSERT_TRUE(sample.r.exportPdf(path));
    const QStringList lines
        = toolOutput(QStringLiteral("pdffonts"), { path }).split('\n', Qt::SkipEmptyParts);
    // The listing opens with a line of column titles and a line of dashes, dropped below by
    // mid(2). A failed tool gives no lines at all and stops here.
    ASSERT_GE(lines.size(), 2) << "pdffonts could not read the file";
    // Three faces (regular, bold, italic), whatever the sizes and colours.
    const QStringList fonts = lines.mid(2);
    ASSERT_EQ(fonts.size(), 3) << lines.join('\n').toStdString();
    // A subset font carries a tag of six capitals and a plus sign before its name.
    static const QRegularExpression subset(QStringLiteral("^[A-Z]{6}\\+Liberation"));
    for (const QString& font : fonts) {
        EXPECT_TRUE(subset.match(font).hasMatch()) << font.toStdString();
        EXPECT_TRUE(font.contains(QStringLiteral("CID TrueType"))) << font.toStdString();
        // The three "yes" are pdffonts' columns for embedded, subset and having a Unicode map;
        // without the last, text could not be reliably copied or searched.
        static const QRegularExpression flags(QStringLiteral("Identity-H\\s+yes\\s+yes\\s+yes"));
        EXPECT_TRUE(flags.match(font).hasMatch()) << font.toStdString();
    }
}

TEST(PdfWriter, EachTextIsOneRunOfGlyphs)
{
    const QStringList texts = { "Crème fraîche", "1 250,00", "LISTE DES ENTREES", "Page 1" };
    Sample sample(texts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("runs.pdf"));
    ASSERT_TRUE(sample.r.exportPdf(path));
    const QList<QByteArray> streams = textStreams(path);
    ASSERT_EQ(streams.size(), 1);
    // Tj shows one string, while TJ shows an array of pieces with adjustments between them. One Tj
    // per text and no TJ means that no text was split.
    EXPECT_EQ(streams[0].count("Tj"), texts.size()) << streams[0].toStdString();
    EXPECT_EQ(streams[0].count("TJ"), 0);
    // Four texts in two sizes of three faces: one font setting at each change, no more.
    EXPECT_EQ(streams[0].count("Tf"), 4);
}

TEST(PdfWriter, APageRangeWritesThosePagesOnly)
{
    Report r { QStringLiteral("ppReportPages") };
    MemoryPipeline rows { QStringLiteral("rows"), { "ART" } };
    for (int i = 1; i <= 30; ++i)
        rows.addRow({ QStringLiteral("Article %1").arg(i) });
    r.page.paperHeight = 60;
    r.page.margins = Margins { 10, 10, 10, 10 };
    r.setPipeline(&rows);
    r.detail(8).addDBText("txtArt", { 0, 0, 60, 4 }, "ART");
    const Document doc = r.layout();
    // Margins of 10 leave 40 of the 60 in height, which is five rows of 8; 30 rows make six pages,
    // and page p starts with article 5(p - 1) + 1.
    ASSERT_EQ(doc.pageCount(), 6);
    QTemporaryDir dir;
    struct Case {
        int first;
        int last;
        QStringList firstTexts; // the first text of each page written
    };
    // A last page of 0 means up to the end, and one beyond the end, such as 99, stops at page 6.
    // All the ranges are cut from the same layout.
    const Case cases[] = {
        { 1, 0,
            { "Article 1", "Article 6", "Article 11", "Article 16", "Article 21", "Article 26" } },
        { 2, 3, { "Article 6", "Article 11" } },
        { 6, 6, { "Article 26" } },
        { 5, 99, { "Article 21", "Article 26" } },
    };
    for (const Case& c : cases) {
        const QString path
            = dir.filePath(QStringLiteral("pages-%1-%2.pdf").arg(c.first).arg(c.last));
        ASSERT_TRUE(writePdf(doc, path, c.first, c.last));
        const QStringList pages = report_testing::pdfPages(path);
        ASSERT_EQ(pages.size(), c.firstTexts.size()) << c.first << "-" << c.last;
        // The added space keeps "Article 1" from matching a page that starts with "Article 11" or
        // "Article 16".
        for (qsizetype i = 0; i < pages.size(); ++i)
            EXPECT_TRUE(pages[i].startsWith(c.firstTexts[i] + QLatin1Char(' ')))
                << pages[i].toStdString();
    }
}

TEST(PdfWriter, WrappedTextsBreakBetweenWordsWithinTheirBox)
{
    Report r { QStringLiteral("ppReportWrap") };
    auto& title = r.title(60);
    auto& wrapped = title.addLabel("lblObs", { 0, 0, 40, 40 },
        "Livraison partielle : le reste des crèmes fraîches suivra la semaine prochaine");
    wrapped.wordWrap = true;
    title.addLabel("lblLignes", { 100, 0, 60, 20 }, "Première ligne\nSeconde ligne");
    auto& framed = title.addLabel("lblSouligne", { 100, 30, 60, 5 }, "Souligné");
    framed.font.underline = true;
    title.addShape("shpCadre", { 98, 28, 64, 9 }).radius = 2;
    // The half-transparent fill makes the writer store two images, the colours and a soft mask for
    // the alpha, both looked for below at 8 by 4.
    QImage logo(8, 4, QImage::Format_ARGB32);
    logo.fill(QColor(200, 0, 0, 128));
    title.addImage("imgLogo", { 0, 45, 20, 10 }, logo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lignes.pdf"));
    ASSERT_TRUE(r.exportPdf(path));
    const QStringList lines = toolOutput(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") })
                                  .split('\n', Qt::SkipEmptyParts);
    // 40 mm hold a few words a line at 8 points: the text runs over several lines, none of
    // them cut inside a word (its column is the first of each line).
    QStringList left;
    // With -layout the right-hand labels share lines with the wrapped text. A line starting with a
    // space has nothing in the left column; on the others, the part before the first gap of three
    // or more spaces is the left column.
    for (const QString& l : lines)
        if (!l.startsWith(QLatin1Char(' ')))
            left << l.split(QRegularExpression(QStringLiteral("\\s{3,}")))[0];
    left.removeAll(QString());
    ASSERT_GE(left.size(), 3) << lines.join('\n').toStdString();
    // The lines are joined with a space, so a word cut in two would come back with a space inside
    // it and fail the comparison.
    EXPECT_EQ(left.join(' ').simplified().toStdString(),
        "Livraison partielle : le reste des crèmes fraîches suivra la semaine prochaine")
        << lines.join('\n').toStdString();
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("Première ligne"));
    EXPECT_TRUE(all.contains("Seconde ligne"));
    EXPECT_TRUE(all.contains("Souligné"));
    const QString images
        = toolOutput(QStringLiteral("pdfimages"), { QStringLiteral("-list"), path });
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("image\\s+8\\s+4\\s+rgb"))))
        << images.toStdString();
    EXPECT_TRUE(images.contains(QRegularExpression(QStringLiteral("smask\\s+8\\s+4\\s+gray"))))
        << images.toStdString();
}

// A French desktop's C library writes "0,502": the colours keep a point, and the texts after the
// first coloured one still show.
TEST(PdfWriter, ColoursAreWrittenWithAPointWhateverTheLocale)
{
    const testing_locale::FrenchCNumbers french;
    // Without the locale the test would pass while proving nothing, so its absence is a failure.
    ASSERT_TRUE(french.set()) << "no fr_FR.UTF-8 locale: tools/setup installs locales-all";
    // The fourth text is the one Sample colours dark blue, and the fifth returns to black after
    // it.
    const QStringList texts = { "Un", "Deux", "Trois", "Quatre bleu", "Cinq après" };
    Sample sample(texts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("couleurs.pdf"));
    ASSERT_TRUE(sample.r.exportPdf(path));
    const QList<QByteArray> streams = textStreams(path);
    ASSERT_EQ(streams.size(), 1);
    // Qt's dark blue is 0, 0, 128, and 128 / 255 rounds to 0.502.
    EXPECT_TRUE(streams[0].contains("0.000 0.000 0.502 rg\n")) << streams[0].toStdString();
    const QStringList pages = report_testing::pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (const QString& text : texts)
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString();
}

} // namespace
