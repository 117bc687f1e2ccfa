// A list over a real database of stock entries: two groups (supplier, date), sums per group feeding
// a grand total, a new page and page numbers from 1 for each supplier. Its text rendering is held
// against a reference file; its PDF, read back with pdftotext, carries the same texts.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "platform/core/Clock.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/DataSet.h"
#include "platform/db/Save.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/Report.h"
#include "platform/report/TextOutput.h"
#include "platform/report/testing/ReportTesting.h"
#include "platform/testing/TestDatabases.h"

using namespace report;

namespace
{

// The loops in fillStock run to fixed counts, 3 here and 6 for the articles, so a name added to
// either array needs its loop changed as well.
const char* const kSuppliers[]
    = { "Boulangerie Gérard", "Crèmerie de l'Écluse", "Œufs & Volailles Müller" };
const char* const kArticles[] = { "Pain de campagne", "Crème fraîche épaisse", "Bœuf haché 15 %",
    "Pâtes coquillettes", "Œufs frais calibre M", "Fromage blanc 0 %" };

// Fills the three tables in a single transaction. Suppliers and articles get the ids 1 to 3 and 1
// to 6, which the movements then refer to; the report's query uses inner joins, so a movement with
// an id outside these ranges would vanish from the list.
void fillStock(db::Database& d)
{
    db::Save save(d);
    db::Query fou(save.transaction(),
        QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (:I, :L)"));
    for (int i = 0; i < 3; ++i) {
        fou.setParam(QStringLiteral("I"), i + 1);
        fou.setParam(QStringLiteral("L"), QString::fromUtf8(kSuppliers[i]));
        fou.execute();
    }
    db::Query art(save.transaction(),
        QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                       "VALUES (:I, :C, :L, 1, 1)"));
    for (int i = 0; i < 6; ++i) {
        art.setParam(QStringLiteral("I"), i + 1);
        // Pads the number to three digits: A001 to A006.
        art.setParam(
            QStringLiteral("C"), QStringLiteral("A%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        art.setParam(QStringLiteral("L"), QString::fromUtf8(kArticles[i]));
        art.execute();
    }
    // The first supplier delivers enough to fill more than a page; the others less.
    db::Query mvt(save.transaction(),
        QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
                       "MVT_QUANTITE, "
                       "MVT_PU, MVT_TVA) VALUES (:I, :D, :A, 1, :F, 'E', :Q, :P, 5.5)"));
    // 65 movements in all. Raising or lowering these counts moves the page breaks, and with them
    // the reference file and the page numbers expected below.
    const int perSupplier[] = { 52, 9, 4 };
    // Runs on across suppliers, which keeps MVT_ID unique and varies articles, quantities and
    // prices from one supplier to the next.
    int id = 0;
    for (int f = 0; f < 3; ++f) {
        for (int n = 0; n < perSupplier[f]; ++n) {
            ++id;
            mvt.setParam(QStringLiteral("I"), id);
            // Five movements a day from 4 March. The first supplier's 52 spread over eleven dates,
            // the last holding two; the second has two dates and the third one, so there are 14
            // date groups.
            mvt.setParam(QStringLiteral("D"), QDate(2024, 3, 4 + n / 5));
            mvt.setParam(QStringLiteral("A"), 1 + (id * 7) % 6);
            mvt.setParam(QStringLiteral("F"), f + 1);
            // Quantities run from 1.5 to 19.5 and prices from 0.125 to 1170.125, enough to need a
            // thousands separator. Their cycles of 9 and 13 do not repeat together within 65 rows.
            // Movement 1 is 3.75 at 97.625, about 386.23 with the 5.5 % tax.
            mvt.setParam(QStringLiteral("Q"), 1.5 + (id % 9) * 2.25);
            mvt.setParam(QStringLiteral("P"), 0.125 + (id % 13) * 97.5);
            mvt.execute();
        }
    }
    // The data set reads through another transaction, so the rows have to be committed before it
    // is opened.
    save.commit();
}

// The entries list, as the editions define theirs.
struct EntriesList {
    // Declared before the report, which is given its address, so that it is destroyed after it.
    DataSetPipeline pipeline;
    Report r { QStringLiteral("ppReportListeEntrees") };
    double grandTotal = 0;

    // Lays out the bands from top to bottom and hooks the totals to print events. The hooks
    // capture this and references to items of the report, so an EntriesList must stay where it was
    // built: a copy would go on updating the first one's total.
    explicit EntriesList(db::DataSet& ds)
        : pipeline(ds)
    {
        r.caption = QStringLiteral("Edition Liste des entrées");
        r.setPipeline(&pipeline);
        auto& h = r.pageHeader(34);
        h.addLabel("lblAcademie", { 0, 0, 25, 4 }, "ACADEMIE");
        h.addLabel("ppLibAca", { 27, 0, 80, 4 }, "ACADÉMIE DE RENNES");
        h.addLabel("lblEtablissement", { 0, 4, 25, 4 }, "ETABLISSEMENT");
        h.addLabel("ppNumRNE", { 27, 4, 18, 4 }, "0350001A");
        h.addLabel("ppLibEtab", { 46, 4, 80, 4 }, "Lycée hôtelier Sainte-Thérèse");
        auto& cp = h.addVariable("ppCodePostal", { 27, 8, 12, 4 }, Variable::DataType::Integer);
        // A postal code held as an integer loses its leading zero; the format restores it, so 2400
        // prints as 02400.
        cp.displayFormat = "00000";
        h.addLabel("ppVille", { 40, 8, 60, 4 }, "SAINT-MALO");
        h.addLabel("lblAnnee", { 160, 0, 12, 4 }, "Année");
        h.addLabel("ppAnnee", { 175, 0, 15, 4 }, "2024");
        h.addLabel("lblPage", { 160, 4, 12, 4 }, "Page");
        h.addSystemValue("ppPage", { 175, 4, 15, 4 }, SystemValue::Kind::PageNumber);
        h.addSystemValue("ppDate", { 160, 8, 30, 4 }, SystemValue::Kind::PrintDate);
        h.addShape("shpTitre", { 50, 14, 97, 8 }).radius = 2;
        auto& title = h.addLabel("pplblTitre", { 50, 15, 97, 6 }, "LISTE DES ENTREES");
        title.align = Align::Center;
        title.font.size = 10;
        title.font.bold = true;
        h.addDBText("ppFouEntete", { 0, 24, 100, 4 }, "FOU_LIBELLE").font.bold = true;
        const char* heads[] = { "DESIGNATION", "QUANTITE", "PU HT", "Montant TTC" };
        const double x[] = { 4, 90, 120, 155 };
        for (int i = 0; i < 4; ++i)
            h.addLabel(QStringLiteral("lblCol%1").arg(i), { x[i], 29, 35, 4 }, heads[i]).font.bold
                = true;
        h.addLine("linEntete", { 0, 33.5, 197, 0 });
        h.beforePrint = [&cp] { cp.value = 2400; };

        // Groups are added from the outside in, supplier and then date. The query sorts on the
        // same two fields in the same order, which keeps the rows of each group together.
        auto& fou = r.addGroup("grpFou", "FOU_LIBELLE");
        // Restarts the printed number, not the count of sheets: the second supplier's page is the
        // third of the document and prints 1.
        fou.resetPageNumber = true;
        auto& date = r.addGroup("grpDate", "MVT_DATE");
        date.keepTogether = true; // a delivery never starts at the foot of a page
        date.header().height = 5;
        date.header().addLabel("lblLivre", { 0, 0, 25, 4 }, "Livraison du");
        date.header().addDBText("ppDate2", { 25, 0, 40, 4 }, "MVT_DATE").displayFormat
            = "dddd d mmmm yyyy";

        auto& d = r.detail(5);
        d.addDBText("ppDBTxtLib", { 4, 0, 80, 4 }, "ART_LIBELLE");
        // Makes the three figure columns alike, 30 wide and right-aligned. The totals below use
        // the same left edge and width as the amount column, 150 and 30, so their digits line up
        // under it.
        auto number = [&d](const char* name, double left, const char* field,
                          const char* format) -> DBText& {
            auto& t = d.addDBText(name, { left, 0, 30, 4 }, field);
            t.displayFormat = format;
            t.align = Align::Right;
            return t;
        };
        number("ppDBTxtQte", 80, "MVT_QUANTITE", "########0.000");
        number("ppDBTxtPU", 110, "MVT_PU", "#,0.000;-#,0.000");
        number("ppDBTxtTotal", 150, "TOTAL", "#,0.00;-#,0.00");

        date.footer().height = 5;
        // The last argument ties the sum to its group: this one covers a date, and ppsomTTC
        // further down covers a supplier.
        auto& dateSum = date.footer().addDBCalc(
            "ppsomDate", { 150, 0, 30, 4 }, "TOTAL", DBCalc::Kind::Sum, &date);
        dateSum.displayFormat = "#,0.00;-#,0.00";
        dateSum.align = Align::Right;
        fou.footer().height = 8;
        fou.footer().addLabel("lblTotFou", { 60, 2, 60, 4 }, "TOTAL FOURNISSEUR  : ");
        auto& fouSum = fou.footer().addDBCalc(
            "ppsomTTC", { 150, 2, 30, 4 }, "TOTAL", DBCalc::Kind::Sum, &fou);
        fouSum.displayFormat = "#,0.00;-#,0.00";
        fouSum.align = Align::Right;
        fou.footer().addLine("linFou", { 0, 7, 197, 0 });
        // The supplier's sum is complete by the time its footer has printed, so each supplier is
        // added once. Adding it in the date footer would count partial sums several times.
        fou.footer().afterPrint = [this, &fouSum] { grandTotal += fouSum.value(); };

        auto& s = r.summary(12);
        s.addLabel("lblTotal", { 60, 4, 60, 4 }, "TOTAL DES ENTREES  : ").font.bold = true;
        auto& total = s.addVariable("pptotale", { 150, 4, 30, 4 });
        total.displayFormat = "#,0.00;-#,0.00";
        total.align = Align::Right;
        total.font.bold = true;
        auto& count = s.addDBCalc("ppNbEntrees", { 150, 8, 30, 4 }, "MVT_ID", DBCalc::Kind::Count);
        count.align = Align::Right;
        // The same report is rendered more than once in these tests. Without this reset a second
        // run would start from the first one's total and print double.
        r.beforePrint = [this] { grandTotal = 0; };
        // Copied as late as possible, once the last supplier's footer has added its share.
        s.beforePrint = [this, &total] { total.value = grandTotal; };
    }
};

class StockReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The page header prints the date, so a running clock would make the rendering differ from
        // its reference from one day to the next.
        core::Clock::setFixed(QDateTime(QDate(2024, 3, 29), QTime(10, 30)));
        // Works on a copy of the database, so the rows added by one test do not reach the next.
        stock.attach(dbs.copy(QStringLiteral("platform")), db::Credentials::suite());
        fillStock(stock);
        // TOTAL is computed with tax, a rate of 5.5 multiplying by 1.055. MVT_ID closes the sort
        // so that rows equal on the other keys still come in a fixed order, which a comparison
        // with a reference file needs.
        entries.setSelectSql(
            QStringLiteral("SELECT M.MVT_ID, M.MVT_DATE, M.MVT_QUANTITE, M.MVT_PU, "
                           "M.MVT_QUANTITE * M.MVT_PU * (1 + M.MVT_TVA / 100) AS TOTAL, "
                           "A.ART_LIBELLE, F.FOU_LIBELLE "
                           "FROM MOUVEMENT M JOIN ARTICLE A ON A.ART_ID = M.ART_ID JOIN "
                           "FOURNISSEUR F ON F.FOU_ID = M.FOU_ID "
                           "ORDER BY F.FOU_LIBELLE, M.MVT_DATE, A.ART_LIBELLE, M.MVT_ID"));
        entries.open();
    }

    // Each member relies on the one before it, and C++ destroys them in reverse: the data set goes
    // first, then its transaction, the connection and last the database copies.
    testing_db::TestDatabases dbs;
    db::Database stock;
    db::Transaction reading { stock };
    db::DataSet entries { reading, QStringLiteral("ibdsArticles") };
};

TEST_F(StockReportTest, TheTextRenderingMatchesItsReference)
{
    EntriesList list(entries);
    const QString text = list.r.renderText();
    const QString problem = report_testing::compareWithReference(
        QStringLiteral(TORVEL_TEST_REFERENCE_DIR), QStringLiteral("stock_entries.txt"), text);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    // What the reference shows: the first supplier over two pages numbered 1 and 2, the
    // others on pages of their own numbered from 1, French figures throughout.
    const QStringList lines = report_testing::texts(list.r.layout());
    // The pair before each name is the page's place in the document, then the number printed on
    // it: "3/1" is the third page, numbered 1.
    EXPECT_EQ(report_testing::only(lines, { "ppPage" }),
        (QStringList { "1/1 PageHeader ppPage: 1", "2/2 PageHeader ppPage: 2",
            "3/1 PageHeader ppPage: 1", "4/1 PageHeader ppPage: 1" }));
    EXPECT_TRUE(lines.contains("1/1 PageHeader ppCodePostal: 02400"));
    EXPECT_TRUE(lines.contains("1/1 grpDateHeader ppDate2: lundi 4 mars 2024"));
}

TEST_F(StockReportTest, ThePdfCarriesEveryTextOfTheRenderingOnTheSamePage)
{
    EntriesList list(entries);
    // The PDF is written from this very document, which then serves as the list of what must be
    // found in it, page by page.
    const Document doc = list.r.layout();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    ASSERT_TRUE(writePdf(doc, path));
    const QStringList pages = report_testing::pdfPages(path);
    ASSERT_EQ(pages.size(), doc.pageCount());
    int checked = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const Element& e : doc.pages[size_t(p)].elements) {
            // Lines and shapes have no text to look for, and an empty text would be found in any
            // page.
            if (e.kind != Element::Kind::Text || doc.textOf(e).isEmpty())
                continue;
            QString expected = doc.textOf(e).toString();
            // Formatted amounts can hold non-breaking spaces, while the text read back is compared
            // with plain ones.
            expected.replace(QChar(0x00A0), QLatin1Char(' '));
            EXPECT_TRUE(pages[p].contains(expected.simplified()))
                << "page " << p + 1 << ": " << doc.itemOf(e).toStdString() << " \""
                << doc.textOf(e).toString().toStdString() << "\"";
            ++checked;
        }
    }
    // Guards against a loop that checked next to nothing. The 65 rows of four texts make 260, and
    // the 14 date groups add three each, 302 before counting page headers and totals.
    EXPECT_GT(checked, 300);
    // The grand total: every supplier's sum, in French format.
    double sum = 0;
    // Adds up the rows directly, without going through the report's groups, so a supplier left out
    // or counted twice would show.
    for (int row = 0; row < entries.recordCount(); ++row)
        sum += entries.valueAt(row, QStringLiteral("TOTAL")).toDouble();
    QString total = core::formatFloat(QStringLiteral("#,0.00;-#,0.00"), sum);
    total.replace(QChar(0x00A0), QLatin1Char(' '));
    // The label has two spaces before its colon, which come back as one. Searching for label and
    // amount together also proves that they sit side by side on the last page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("TOTAL DES ENTREES : ") + total))
        << pages.last().toStdString();
}

} // namespace

TEST_F(StockReportTest, ADataSetReopenedWithItsColumnsInAnotherOrderPrintsTheSame)
{
    // The same list is used before and after the change. A pipeline that kept column positions
    // from the first opening, instead of finding them again by name, would now read the wrong
    // fields.
    EntriesList list(entries);
    const QString before = list.r.renderText();
    entries.close();
    // Same columns, rows and sort as in SetUp, with the columns in reverse: MVT_ID goes from first
    // to last, and MVT_PU in the middle alone keeps its place.
    entries.setSelectSql(
        QStringLiteral("SELECT F.FOU_LIBELLE, A.ART_LIBELLE, "
                       "M.MVT_QUANTITE * M.MVT_PU * (1 + M.MVT_TVA / 100) AS TOTAL, M.MVT_PU, "
                       "M.MVT_QUANTITE, M.MVT_DATE, M.MVT_ID "
                       "FROM MOUVEMENT M JOIN ARTICLE A ON A.ART_ID = M.ART_ID JOIN "
                       "FOURNISSEUR F ON F.FOU_ID = M.FOU_ID "
                       "ORDER BY F.FOU_LIBELLE, M.MVT_DATE, A.ART_LIBELLE, M.MVT_ID"));
    entries.open();
    EXPECT_EQ(list.r.renderText(), before);
}
