/*
 * Checks how a report definition becomes a laid-out document: page breaks, groups, totals,
 * handlers, passes, aborts and definition mistakes, then the formatting of single values. A test
 * fills an in-memory pipeline, defines bands and items on the fixture's report, calls layout() and
 * compares the positions and texts of the returned document. Nothing goes to a printer. GoogleTest
 * builds a new fixture for each test, so rows, items and handlers never pass from one test to the
 * next. Some tests lay the same report out twice, to show that a run leaves nothing behind that
 * changes the following one.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "platform/report/Report.h"
#include "platform/report/testing/ReportTesting.h"

using namespace report;
using report_testing::only;
using report_testing::texts;

namespace
{

// A small page (80 mm of room between margins) so that a few rows fill it.
class EngineTest : public ::testing::Test
{
protected:
    // The expected page breaks are worked out from these margins and this height, so changing
    // either means recomputing the rows per page below. The pipeline is attached while still
    // empty; the tests add their rows afterwards, before layout().
    EngineTest()
    {
        r.page.paperHeight = 100;
        r.page.margins = Margins { 10, 10, 10, 10 };
        r.setPipeline(&rows);
    }
    // Numbering goes on from the rows already present, so calls can be chained: addRows(2,
    // "Alpha") then addRows(1, "Beta") gives A1, A2, A3 with amounts 1, 2, 3. Expected sums rely
    // on this.
    void addRows(
        int n, const QString& fou = QStringLiteral("F"), const QString& dat = QStringLiteral("D"))
    {
        for (int i = 0; i < n; ++i)
            rows.addRow({ fou, dat, QStringLiteral("A%1").arg(rows.recordCount() + 1),
                db::Value(double(rows.recordCount() + 1)) });
    }
    // Rows per page of the detail band.
    std::vector<int> detailsPerPage(const Document& doc) const
    {
        // Counts the printed texts of the detail band, which equals its rows only while that band
        // has exactly one visible text item. A page without any detail text still gets its entry,
        // 0.
        std::vector<int> n;
        for (const Page& p : doc.pages) {
            n.push_back(0);
            for (const Element& e : p.elements)
                if (doc.bandOf(e) == QLatin1String("Detail") && e.kind == Element::Kind::Text)
                    ++n.back();
        }
        return n;
    }

    // The report keeps a pointer to the pipeline, so rows is declared before it: members are
    // destroyed in reverse order and the pipeline outlives the report.
    MemoryPipeline rows { QStringLiteral("rows"), { "FOU", "DAT", "ART", "MONTANT" } };
    Report r { QStringLiteral("ppReportTest") };
};

TEST_F(EngineTest, RowsFlowOverPagesUnderTheirHeaderWithTheTitleOnTheFirstOnly)
{
    addRows(12);
    r.title(10).addLabel("lblTitre", { 0, 0, 100, 5 }, "LISTE");
    auto& header = r.pageHeader(10);
    header.addLabel("lblPage", { 150, 0, 10, 4 }, "Page");
    header.addSystemValue("sysPage", { 160, 0, 10, 4 }, SystemValue::Kind::PageNumber);
    header.addSystemValue("sysCount", { 170, 0, 10, 4 }, SystemValue::Kind::PageCount);
    r.pageFooter(5).addLabel("lblPied", { 0, 0, 50, 4 }, "pied");
    r.detail(10).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");

    const Document doc = r.layout();

    // Page 1: title and header take 20 mm, the footer 5: five rows of 10 mm; then six; then one.
    ASSERT_EQ(doc.pageCount(), 3);
    // Page 1 has 80 - 10 - 10 - 5 = 55 mm for rows, so a sixth row of 10 mm does not fit; page 2,
    // without the title, has 65 mm and takes six.
    EXPECT_EQ(detailsPerPage(doc), (std::vector<int> { 5, 6, 1 }));
    // The page count reads 3 on page 1 already, although this test does not ask for two passes: a
    // PageCount item shows the final figure, not the pages made so far.
    EXPECT_EQ(only(texts(doc), { "lblTitre", "sysPage", "sysCount" }),
        (QStringList { "1/1 Title lblTitre: LISTE", "1/1 PageHeader sysPage: 1",
            "1/1 PageHeader sysCount: 3", "2/2 PageHeader sysPage: 2", "2/2 PageHeader sysCount: 3",
            "3/3 PageHeader sysPage: 3", "3/3 PageHeader sysCount: 3" }));
    for (const Page& p : doc.pages) {
        // The footer is expected as the last element of its page, and at the bottom margin even on
        // page 3, where a single row leaves most of the room empty.
        const Element& footer = p.elements.back();
        EXPECT_EQ(doc.itemOf(footer), "lblPied");
        EXPECT_DOUBLE_EQ(footer.rect.top, 85.0); // 100 - 10 margin - 5 footer
        EXPECT_DOUBLE_EQ(footer.rect.left, 10.0);
    }
    // The title sits above the page header on the first page; rows start below both.
    EXPECT_DOUBLE_EQ(doc.pages[0].elements[0].rect.top, 10.0);
    // Element 1 is the first item of the page header, pushed down by the 10 mm of the title.
    EXPECT_DOUBLE_EQ(doc.pages[0].elements[1].rect.top, 20.0);
    EXPECT_DOUBLE_EQ(doc.pages[1].elements[0].rect.top, 10.0);
}

TEST_F(EngineTest, GroupSumsResetPerGroupAndFeedGrandTotalsKeptByHandlers)
{
    // Two suppliers, the first over two dates: amounts 1..5.
    addRows(2, "Alpha", "01");
    addRows(1, "Alpha", "02");
    addRows(2, "Beta", "01");
    // The sixteen bands of 5 mm would take exactly the 80 mm of the small page; the taller paper
    // keeps page breaks out of a test about sums.
    r.page.paperHeight = 297;
    // The order of the addGroup calls sets the nesting: the supplier is the outer group and the
    // date the inner one. Headers therefore print supplier then date, and footers date then
    // supplier.
    auto& fou = r.addGroup("grpFou", "FOU");
    auto& dat = r.addGroup("grpDat", "DAT");
    fou.header().height = 5;
    fou.header().addDBText("txtFou", { 0, 0, 50, 4 }, "FOU");
    dat.header().height = 5;
    dat.header().addDBText("txtDat", { 5, 0, 50, 4 }, "DAT");
    r.detail(5).addDBText("txtMontant", { 60, 0, 20, 4 }, "MONTANT").displayFormat
        = "#,0.00;-#,0.00";
    dat.footer().height = 5;
    dat.footer()
        .addDBCalc("calcDat", { 60, 0, 20, 4 }, "MONTANT", DBCalc::Kind::Sum, &dat)
        .displayFormat
        = "#,0.00";
    fou.footer().height = 5;
    fou.footer().addDBText("txtFouPied", { 0, 0, 50, 4 }, "FOU");
    // The reference is kept because the footer's handler below reads the sum from the item itself.
    auto& somFou
        = fou.footer().addDBCalc("calcFou", { 60, 0, 20, 4 }, "MONTANT", DBCalc::Kind::Sum, &fou);
    somFou.displayFormat = "#,0.00";
    fou.footer().addDBCalc("countFou", { 90, 0, 20, 4 }, "MONTANT", DBCalc::Kind::Count, &fou);
    auto& total = r.summary(5).addVariable("varTotal", { 60, 0, 20, 4 });
    total.displayFormat = "#,0.00";
    // Without a group the sum runs over the whole report, and without a display format it prints
    // as 15, not 15,00.
    r.summary().addDBCalc("calcTout", { 90, 0, 20, 4 }, "MONTANT");
    // The group's sum must still be there once its footer has printed, and be reset only after
    // this handler. The total goes 0 + 6 = 6 after Alpha, then 6 + 9 = 15 after Beta.
    fou.footer().afterPrint = [&] { total.value = total.toDouble() + somFou.value(); };
    // The variable keeps its value between runs. Without this reset the second layout would start
    // at 15 and print 30,00.
    r.beforePrint = [&] { total.value = 0.0; };

    const QStringList lines = texts(r.layout());
    EXPECT_EQ(lines,
        (QStringList { "1/1 grpFouHeader txtFou: Alpha", "1/1 grpDatHeader txtDat: 01",
            "1/1 Detail txtMontant: 1,00", "1/1 Detail txtMontant: 2,00",
            "1/1 grpDatFooter calcDat: 3,00", "1/1 grpDatHeader txtDat: 02",
            "1/1 Detail txtMontant: 3,00", "1/1 grpDatFooter calcDat: 3,00",
            "1/1 grpFouFooter txtFouPied: Alpha", "1/1 grpFouFooter calcFou: 6,00",
            "1/1 grpFouFooter countFou: 3", "1/1 grpFouHeader txtFou: Beta",
            "1/1 grpDatHeader txtDat: 01", "1/1 Detail txtMontant: 4,00",
            "1/1 Detail txtMontant: 5,00", "1/1 grpDatFooter calcDat: 9,00",
            "1/1 grpFouFooter txtFouPied: Beta", "1/1 grpFouFooter calcFou: 9,00",
            "1/1 grpFouFooter countFou: 2", "1/1 Summary varTotal: 15,00",
            "1/1 Summary calcTout: 15" }));
    // Run again: the handlers start over and give the same figures.
    EXPECT_EQ(texts(r.layout()), lines);
}

TEST_F(EngineTest, AGroupOnANewPageNumbersItsPagesFromOne)
{
    addRows(8, "Alpha");
    addRows(3, "Beta");
    auto& header = r.pageHeader(10);
    header.addSystemValue("sysPage", { 160, 0, 10, 4 }, SystemValue::Kind::PageNumber);
    // A page header reads the row that opens its page, so the header of page 3 must already say
    // Beta when it is printed.
    header.addDBText("txtFouEntete", { 0, 0, 50, 4 }, "FOU");
    auto& fou = r.addGroup("grpFou", "FOU");
    fou.resetPageNumber = true;
    fou.footer().height = 10;
    fou.footer().addDBCalc("calcFou", { 60, 0, 20, 4 }, "MONTANT", DBCalc::Kind::Sum, &fou);
    r.detail(10).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");

    const Document doc = r.layout();
    // Alpha: 7 rows on its first page (70 of 80 mm), 1 row and its footer on the second;
    // Beta starts a page of its own, numbered 1 again.
    ASSERT_EQ(doc.pageCount(), 3);
    // Beta needs 30 mm of rows and 10 mm of footer, and page 2 still has 50 mm free: it is the
    // group's setting that starts page 3, not a lack of room.
    EXPECT_EQ(detailsPerPage(doc), (std::vector<int> { 7, 1, 3 }));
    // The first figure is the rank of the page and the second its printed number, hence 3/1 for
    // Beta. The sums are 1 + ... + 8 = 36 and 9 + 10 + 11 = 30.
    EXPECT_EQ(only(texts(doc), { "sysPage", "txtFouEntete", "calcFou" }),
        (QStringList { "1/1 PageHeader sysPage: 1", "1/1 PageHeader txtFouEntete: Alpha",
            "2/2 PageHeader sysPage: 2", "2/2 PageHeader txtFouEntete: Alpha",
            "2/2 grpFouFooter calcFou: 36", "3/1 PageHeader sysPage: 1",
            "3/1 PageHeader txtFouEntete: Beta", "3/1 grpFouFooter calcFou: 30" }));
}

TEST_F(EngineTest, AGroupKeptTogetherMovesWholeToTheNextPage)
{
    addRows(5, "Alpha");
    addRows(4, "Beta");
    auto& fou = r.addGroup("grpFou", "FOU");
    fou.keepTogether = true;
    fou.header().height = 10;
    fou.header().addDBText("txtFou", { 0, 0, 50, 4 }, "FOU");
    r.detail(10).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");
    r.pageHeader(10).addSystemValue("sysPage", { 160, 0, 10, 4 }, SystemValue::Kind::PageNumber);

    const Document doc = r.layout();
    // Alpha takes 60 of the 70 mm under the header; Beta (50 mm) goes whole to page 2.
    ASSERT_EQ(doc.pageCount(), 2);
    // Only 10 mm are left after Alpha. Without keepTogether Beta's header would fit there, cut off
    // from its rows.
    EXPECT_EQ(detailsPerPage(doc), (std::vector<int> { 5, 4 }));
    const auto& page2 = doc.pages[1].elements;
    EXPECT_EQ(doc.itemOf(page2[0]), "sysPage");
    EXPECT_EQ(doc.textOf(page2[1]).toString(), "Beta");
    // 10 mm of margin and 10 mm of page header put the group header at 20, and its own 10 mm put
    // the first row at 30.
    EXPECT_DOUBLE_EQ(page2[1].rect.top, 20.0);
    EXPECT_EQ(doc.textOf(page2[2]).toString(), "A6");
    EXPECT_DOUBLE_EQ(page2[2].rect.top, 30.0);
    // Moved, it keeps its place across the page: the left margin once, as on page 1.
    EXPECT_DOUBLE_EQ(page2[1].rect.left, doc.pages[0].elements[1].rect.left);
    EXPECT_DOUBLE_EQ(page2[2].rect.left, 10.0);

    // A group longer than a page moves once to a fresh page, then breaks where it must.
    rows.clear();
    addRows(2, "Alpha");
    addRows(9, "Beta");
    // Alpha takes 30 of the 70 mm. Beta needs 100 mm, more than any page offers, so it moves to
    // page 2, fits its header and six rows there, and leaves three rows for page 3.
    EXPECT_EQ(detailsPerPage(r.layout()), (std::vector<int> { 2, 6, 3 }));
}

TEST_F(EngineTest, AGroupHeaderAskedToReprintOpensEachContinuedPage)
{
    addRows(10, "Alpha");
    auto& fou = r.addGroup("grpFou", "FOU");
    fou.reprintHeader = true;
    fou.header().height = 10;
    fou.header().addLabel("lblColonnes", { 0, 0, 50, 4 }, "ARTICLE");
    r.detail(10).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");

    const Document doc = r.layout();
    // With no page header, each page has 80 mm: the group header takes 10 and leaves room for
    // seven rows. The reprinted header counts in the room of page 2 as well.
    EXPECT_EQ(detailsPerPage(doc), (std::vector<int> { 7, 3 }));
    EXPECT_EQ(only(texts(doc), { "lblColonnes" }),
        (QStringList {
            "1/1 grpFouHeader lblColonnes: ARTICLE", "2/2 grpFouHeader lblColonnes: ARTICLE" }));
}

TEST_F(EngineTest, HandlersRunInBandOrderAndItemsPrintEventFiresWhileInvisible)
{
    addRows(2, "Alpha");
    QStringList trace;
    r.beforePrint = [&] { trace << "report"; };
    r.pageHeader(5).beforePrint = [&] { trace << "header"; };
    auto& fou = r.addGroup("grpFou", "FOU");
    fou.header().beforePrint = [&] { trace << "groupHeader"; };
    fou.footer().beforePrint = [&] { trace << "groupFooter"; };
    fou.footer().afterPrint = [&] { trace << "groupFooterAfter"; };
    auto& detail = r.detail(5);
    auto& hidden = detail.addDBText("txtMontant", { 0, 0, 20, 4 }, "MONTANT");
    // An invisible item leaves no text in the document, yet its onPrint still runs for each row,
    // so a handler can use it to accumulate values: 1 + 2 = 3 here.
    hidden.visible = false;
    double running = 0;
    hidden.onPrint = [&] {
        running += hidden.value().toDouble();
        trace << "onPrint " + hidden.text();
    };
    // The pipeline already stands on the row about to print when this handler runs, so the handler
    // may read its fields.
    detail.beforePrint = [&] { trace << "detail " + rows.value("ART").toString(); };
    detail.afterPrint = [&] { trace << "detailAfter"; };
    r.summary(5).beforePrint = [&] { trace << "summary"; };

    const Document doc = r.layout();
    // The order is a contract for handlers that prepare values for one another: a band's
    // beforePrint, then the onPrint of its items, then its afterPrint.
    EXPECT_EQ(trace,
        (QStringList { "report", "header", "groupHeader", "detail A1", "onPrint 1", "detailAfter",
            "detail A2", "onPrint 2", "detailAfter", "groupFooter", "groupFooterAfter",
            "summary" }));
    EXPECT_EQ(running, 3.0);
    EXPECT_TRUE(only(texts(doc), { "txtMontant" }).isEmpty());
}

TEST_F(EngineTest, ABandHiddenByItsHandlerTakesNoRoomAndRunsNothingMore)
{
    addRows(4);
    auto& detail = r.detail(10);
    auto& art = detail.addDBText("txtArt", { 0, 0, 50, 4 }, "ART");
    int printed = 0;
    art.onPrint = [&] { ++printed; };
    bool afterHidden = false;
    // The handler sets visible both ways on each row, so A3 shows the band again after A2 has
    // hidden it.
    detail.beforePrint = [&] { detail.visible = rows.value("ART").toString() != "A2"; };
    // Accumulated with |= so that the rows after A2 cannot clear a wrong call.
    detail.afterPrint = [&] { afterHidden |= rows.value("ART").toString() == "A2"; };

    const Document doc = r.layout();
    const auto& e = doc.pages[0].elements;
    // Three texts for four rows; the check is fatal because the next lines index into them.
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(doc.textOf(e[1]).toString(), "A3");
    EXPECT_DOUBLE_EQ(e[1].rect.top, 20.0); // right under A1
    EXPECT_EQ(printed, 3);
    EXPECT_FALSE(afterHidden);
}

TEST_F(EngineTest, TwoPassesLetHandlersReadThePageCountAndGiveTheSamePages)
{
    addRows(12);
    r.twoPass = true;
    auto& header = r.pageHeader(10);
    auto& last = header.addLabel("lblDerniere", { 0, 0, 50, 4 });
    // The handler needs the final page count while page 1 is being laid out, which is what the
    // second pass provides. With 70 mm under the header, twelve rows make pages of 7 and 5, so
    // only page 2 gets the caption.
    header.beforePrint
        = [&] { last.caption = r.pageCount() == r.absolutePageNumber() ? "dernière page" : ""; };
    int runs = 0;
    r.beforePrint = [&] { ++runs; };
    r.detail(10).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");

    const Document doc = r.layout();
    // The report's beforePrint runs once per pass, so handlers that accumulate must reset their
    // totals there or they count each row twice.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(doc.pageCount(), 2);
    // The label appears once per page, so the document holds the pages of a single pass. An empty
    // caption still gives a text, an empty one.
    EXPECT_EQ(only(texts(doc), { "lblDerniere" }),
        (QStringList {
            "1/1 PageHeader lblDerniere: ", "2/2 PageHeader lblDerniere: dernière page" }));
}

TEST_F(EngineTest, AReportWithoutPipelinePrintsItsDetailOnce)
{
    Report free(QStringLiteral("ppReportLibre"));
    auto& detail = free.detail(50);
    auto& value = detail.addVariable("varJours", { 40, 20, 20, 4 }, Variable::DataType::Integer);
    value.displayFormat = "#,0;-#,0";
    int runs = 0;
    // The counter is part of the value, so a second run of the band would show as 1 235 as well as
    // in runs.
    detail.beforePrint = [&] { value.value = 1234 + runs++; };
    free.title(10).addLabel("lblTitre", { 0, 0, 50, 5 }, "RECETTE REALISEE");

    EXPECT_EQ(texts(free.layout()),
        (QStringList {
            "1/1 Title lblTitre: RECETTE REALISEE", "1/1 Detail varJours: 1\u00A0234" }));
    EXPECT_EQ(runs, 1);
}

TEST_F(EngineTest, AnEmptyPipelinePrintsTitleAndSummaryOnly)
{
    r.title(10).addLabel("lblTitre", { 0, 0, 50, 5 }, "LISTE");
    r.addGroup("grpFou", "FOU").header().addLabel("lblFou", { 0, 0, 50, 5 }, "x");
    r.detail(5).addDBText("txtArt", { 0, 0, 50, 4 }, "ART");
    r.summary(5).addDBCalc("calcTout", { 0, 0, 20, 4 }, "MONTANT");
    // Without rows neither the group header nor the detail prints, while a sum over nothing prints
    // 0 rather than an empty text.
    EXPECT_EQ(texts(r.layout()),
        (QStringList { "1/1 Title lblTitre: LISTE", "1/1 Summary calcTout: 0" }));
}

TEST_F(EngineTest, ASummaryWithoutDetailBandStillSumsEveryRow)
{
    addRows(4);
    r.summary(5).addDBCalc("calcTout", { 0, 0, 20, 4 }, "MONTANT");
    // The rows are read even though no band prints them: 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(texts(r.layout()), (QStringList { "1/1 Summary calcTout: 10" }));
}

TEST_F(EngineTest, AHandlerAbortsTheRunAndNothingIsLaidOut)
{
    addRows(3);
    auto& detail = r.detail(5);
    detail.addDBText("txtArt", { 0, 0, 50, 4 }, "ART");
    detail.beforePrint = [&] {
        if (rows.value("ART").toString() == "A2")
            r.abort();
    };
    const Document doc = r.layout();
    EXPECT_TRUE(r.aborted());
    // A1 was already placed when the handler aborted on A2; the document comes back empty all the
    // same, not cut short.
    EXPECT_EQ(doc.pageCount(), 0);
    detail.beforePrint = nullptr;
    EXPECT_EQ(r.layout().pageCount(), 1); // the next run starts afresh
}

TEST_F(EngineTest, MistakesInTheDefinitionAreReportedAtOnce)
{
    addRows(1);
    r.detail(5).addDBText("txtX", { 0, 0, 50, 4 }, "NO_SUCH_FIELD");
    // The wrong field name is accepted when the item is added and only found by layout(), whereas
    // a duplicate name fails in the add call itself.
    EXPECT_THROW(r.layout(), std::logic_error);
    EXPECT_THROW(r.detail().addLabel("txtX", { 0, 0, 1, 1 }), std::logic_error); // same name twice
    EXPECT_THROW(r.item<Label>("txtX"), std::logic_error); // a DBText, not a label
    // The refused duplicate has left the first item in place under its name.
    EXPECT_NO_THROW(r.item<DBText>("txtX"));
}

// One value, its pattern and the text expected. The pattern is plain bytes read as UTF-8 by the
// test.
struct FormatCase {
    db::Value value;
    const char* format;
    QString expected;
};

class FormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatTest, ValuesPrintWithThePatternsOfTheSuite)
{
    EXPECT_EQ(
        formatValue(GetParam().value, QString::fromUtf8(GetParam().format)), GetParam().expected);
}

// Patterns use a comma for thousands and a dot for decimals, while the output is French: no-break
// space and comma. 2.0625 is exact in binary, so 2,063 shows that a tie rounds up and not to the
// even digit. A null gives an empty text and a string passes unchanged, whatever the pattern. An
// empty pattern prints a date as day/month/year, and mm means minutes after hh but the month
// elsewhere.
INSTANTIATE_TEST_SUITE_P(Formats, FormatTest,
    ::testing::Values(FormatCase { 1234.5, "#,0.00;-#,0.00", QStringLiteral("1\u00A0234,50") },
        FormatCase { -1234.5, "#,0.00;-#,0.00", QStringLiteral("-1\u00A0234,50") },
        FormatCase { 2.0625, "#,0.000;-#,0.000", QStringLiteral("2,063") },
        FormatCase { 12.5, "########0.000", QStringLiteral("12,500") },
        FormatCase { 8000, "00000", QStringLiteral("08000") },
        FormatCase { db::Value(qint64(42)), "", QStringLiteral("42") },
        FormatCase { 0.1815, "#,0.00000;-#,0.00000", QStringLiteral("0,18150") },
        FormatCase { db::Value(), "#,0.00", QString() },
        FormatCase { QStringLiteral("Crème brûlée"), "#,0.00", QStringLiteral("Crème brûlée") },
        FormatCase { QDate(2024, 2, 5), "", QStringLiteral("05/02/2024") },
        FormatCase {
            QDate(2024, 2, 5), "dddd d mmmm yyyy", QStringLiteral("lundi 5 février 2024") },
        FormatCase { QDate(2024, 12, 25), "dd/mm/yy", QStringLiteral("25/12/24") },
        FormatCase { QDateTime(QDate(2024, 2, 5), QTime(9, 7)), "dd/mm/yyyy hh:mm",
            QStringLiteral("05/02/2024 09:07") }));

} // namespace
