// The report engine: a list of N stock entries in two groups (supplier, date), laid out
// and written to a PDF file, over a dataset of a real stock database.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/db/DataSet.h"
#include "platform/db/Save.h"
#include "platform/report/Report.h"
#include "platform/testing/TestDatabases.h"

namespace
{

// The CI's smoke run (smallest size only) needs no more than a few rows.
const int kLargest = qEnvironmentVariableIsSet("TORVEL_BENCH_SMOKE") ? 200 : 20000;

// One database with kLargest entries, made once per run.
struct Fixture {
    // Must stay before name, whose initialiser calls it.
    testing_db::TestDatabases dbs;
    QString name = dbs.copy(QStringLiteral("stock"));
    Fixture()
    {
        db::Database d;
        d.attach(name, db::Credentials::suite());
        db::Save save(d);
        // Each of the three inserts is prepared once and given new parameters for each row, which
        // matters with up to 20000 entries.
        db::Query fou(save.transaction(),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (:I, :L)"));
        for (int i = 1; i <= 40; ++i) {
            fou.setParam(QStringLiteral("I"), i);
            // The number is padded to two digits so that the text order of the names is their
            // numeric order: unpadded, 10 would sort before 2.
            fou.setParam(QStringLiteral("L"),
                QStringLiteral("Fournisseur n° %1 é").arg(i, 2, 10, QLatin1Char('0')));
            fou.execute();
        }
        db::Query art(save.transaction(),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_LIBELLE, ART_CODE, UNI_ID, TVA_ID) "
                           "VALUES (:I, :L, :C, 1, 1)"));
        for (int i = 1; i <= 300; ++i) {
            art.setParam(QStringLiteral("I"), i);
            art.setParam(QStringLiteral("L"), QStringLiteral("Crème fraîche n° %1").arg(i));
            art.setParam(QStringLiteral("C"), QString::number(100000 + i));
            art.execute();
        }
        db::Query mvt(save.transaction(),
            QStringLiteral(
                "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
                "MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_RRR, MVT_ESCOMPTE, MVT_STOCKINI, "
                "MVT_OBSERVATION) "
                "VALUES (:I, :D, :A, 1, :F, 'E', :Q, :P, 5.5, 0, 0, :S, :O)"));
        // The remainders fix the shape of the groups. Supplier (i % 40) and date (i % 250) come
        // back together every 1000 entries, so there are 1000 pairs, 25 dates for each supplier.
        // From 1000 entries on, a larger N adds rows to the date groups, not groups: 5 rows each
        // at 5000, 20 at 20000.
        for (int i = 1; i <= kLargest; ++i) {
            mvt.setParam(QStringLiteral("I"), i);
            mvt.setParam(QStringLiteral("D"), QDate(2024, 1, 1).addDays(i % 250));
            mvt.setParam(QStringLiteral("A"), 1 + i % 300);
            mvt.setParam(QStringLiteral("F"), 1 + i % 40);
            mvt.setParam(QStringLiteral("Q"), 1.5 + i % 17);
            mvt.setParam(QStringLiteral("P"), 0.75 + (i % 1000) * 1.25);
            // Between 0 and 49, not a running stock of the article: the list only adds the row's
            // own quantity to it.
            mvt.setParam(QStringLiteral("S"), double(i % 50));
            // One entry in seven has an observation; the others get a null string.
            mvt.setParam(
                QStringLiteral("O"), i % 7 ? QString() : QStringLiteral("Livraison partielle"));
            mvt.execute();
        }
        // The benchmarks read through attachments of their own, which see only committed rows.
        save.commit();
    }
};

Fixture& fixture()
{
    // Filled at the first call, in the untimed part of whichever benchmark runs first, then shared
    // by both.
    static Fixture f;
    return f;
}

// The sort must begin with the two group fields, supplier name then date: a group breaks when its
// field changes, so rows in another order would split a supplier into several groups. MVT_ID comes
// last to settle ties, so that each run lays out the same list. For entry 1 (quantity 2.5, price
// 2.00, tax 5.5), TOTALHT is 5 and TOTAL 5.275.
const QString Select = QStringLiteral(
    "SELECT M.MVT_ID, M.MVT_DATE, M.MVT_QUANTITE, M.MVT_PU, M.MVT_STOCKINI, M.MVT_OBSERVATION, "
    "M.MVT_QUANTITE * M.MVT_PU * (1 + M.MVT_TVA / 100) AS TOTAL, M.MVT_QUANTITE * M.MVT_PU AS "
    "TOTALHT, "
    "A.ART_CODE, A.ART_LIBELLE, F.FOU_ID, F.FOU_LIBELLE "
    "FROM MOUVEMENT M JOIN ARTICLE A ON A.ART_ID = M.ART_ID JOIN FOURNISSEUR F ON F.FOU_ID = "
    "M.FOU_ID "
    "WHERE M.MVT_ID <= :N ORDER BY F.FOU_LIBELLE, M.MVT_DATE, A.ART_LIBELLE, M.MVT_ID");

// An entries list as the editions define theirs: establishment header, two lines per entry,
// totals per date and per supplier, grand totals kept by handlers.
struct EntriesList {
    // Declared before the report, which keeps its address: it is built first and destroyed last.
    report::DataSetPipeline pipeline;
    report::Report r { QStringLiteral("ppReportListeEntrees") };
    // Shared by three handlers: set to 0 when the report starts, raised after each supplier's
    // footer, read just before the summary is printed.
    double grandTotal = 0;

    // The handlers keep this object's address and a reference to the dataset, so the list must not
    // be copied or moved once built, and the dataset must outlive it.
    explicit EntriesList(db::DataSet& ds)
        : pipeline(ds)
    {
        using report::Rect;
        r.page.orientation = report::Orientation::Landscape;
        r.setPipeline(&pipeline);
        auto& h = r.pageHeader(38);
        const char* labels[] = { "ACADEMIE", "ETABLISSEMENT", "Année", "Page" };
        // Two columns of two rows: i < 2 picks the left column, i % 2 the row. Label 2 stands at
        // (231, 4) and label 3 at (231, 8), beside the year and the page number added below.
        for (int i = 0; i < 4; ++i)
            h.addLabel(QStringLiteral("lblH%1").arg(i),
                { i < 2 ? 4.0 : 231.0, 4.0 + 4 * (i % 2), 28, 4 }, labels[i]);
        h.addLabel("ppLibAca", { 31.5, 4, 80, 4 }, "ACADEMIE DE RENNES");
        h.addLabel("ppNumRNE", { 31.5, 8, 14, 4 }, "0350001A");
        h.addLabel("ppLibEtab", { 46, 8, 90, 4 }, "LYCEE DES MÉTIERS");
        h.addLabel("ppAdresse", { 31.5, 12, 90, 4 }, "1 rue de l'École");
        h.addLabel("ppCodePostal", { 31.5, 16, 12, 4 }, "35000");
        h.addLabel("ppVille", { 46, 16, 60, 4 }, "RENNES");
        h.addLabel("ppAnnee", { 245, 4, 15, 4 }, "2024");
        h.addSystemValue("ppPage", { 245, 8, 15, 4 }, report::SystemValue::Kind::PageNumber);
        h.addShape("shpTitre", { 90, 20, 100, 8 }).radius = 2;
        auto& title = h.addLabel("pplblTitre", { 90, 21, 100, 6 }, "LISTE DES ENTREES");
        title.align = report::Align::Center;
        title.font.size = 10;
        title.font.bold = true;
        const char* heads[] = { "DESIGNATION", "QUANTITE", "PU HT", "Montant TTC", "FOURNISSEUR",
            "N° MVT", "NOUVEAU STOCK" };
        // The left edges of the headings; the fields of the detail band repeat these figures, so a
        // column is moved in both places.
        const double x[] = { 0, 80, 105, 130, 160, 215, 245 };
        for (int i = 0; i < 7; ++i)
            h.addLabel(QStringLiteral("lblCol%1").arg(i), { x[i], 32, 30, 4 }, heads[i]).font.bold
                = true;

        // The supplier group is added before the date group, in the order of the query's sort.
        auto& fou = r.addGroup("grpFou", "FOU_LIBELLE");
        fou.header().height = 6;
        fou.header().addDBText("txtFou", { 0, 1, 100, 4 }, "FOU_LIBELLE").font.bold = true;
        auto& date = r.addGroup("grpDate", "MVT_DATE");
        date.header().height = 5;
        date.header().addDBText("txtDate", { 4, 0, 30, 4 }, "MVT_DATE");

        // Height for two rows of 4: the code, the supplier's name and the observation go on the
        // second.
        auto& d = r.detail(8);
        d.addDBText("ppDBTxtLib", { 0, 0, 75, 4 }, "ART_LIBELLE");
        d.addDBText("ppDBTxtCode", { 20, 4, 20, 4 }, "ART_CODE");
        // The numeric columns share the first row, the width and the right alignment; only
        // position, field and format differ.
        auto number = [&d](const char* name, double left, const char* field, const char* format) {
            auto& t = d.addDBText(name, { left, 0, 24, 4 }, field);
            t.displayFormat = format;
            t.align = report::Align::Right;
        };
        number("ppDBTxtQte", 80, "MVT_QUANTITE", "########0.000");
        number("ppDBTxtPU", 105, "MVT_PU", "#,0.000;-#,0.000");
        number("ppDBTxtTotal", 130, "TOTAL", "#,0.000;-#,0.000");
        d.addDBText("ppDBTxtFou", { 160, 0, 12, 4 }, "FOU_ID");
        d.addDBText("ppDBTxtFouLib", { 160, 4, 50, 4 }, "FOU_LIBELLE");
        d.addDBText("ppDBTxtMvt", { 215, 0, 20, 4 }, "MVT_ID");
        d.addDBText("ppDBTxtObs", { 215, 4, 50, 4 }, "MVT_OBSERVATION");
        auto& stock = d.addVariable("ppNouvStock", { 245, 0, 24, 4 });
        stock.displayFormat = "########0.000";
        stock.align = report::Align::Right;
        // The new stock is no field of the query, so it is worked out for each row before the band
        // prints, from the record the dataset stands on. Entry 1 has 1 in stock and a quantity of
        // 2.5, which gives 3.5.
        d.beforePrint = [&stock, &ds] {
            stock.value = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble()
                + ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
        };

        date.footer().height = 5;
        // Sums the same TOTAL field as the supplier's footer below; the group passed last sets the
        // level of the sum.
        auto& dateSum = date.footer().addDBCalc(
            "calcDate", { 130, 0, 24, 4 }, "TOTAL", report::DBCalc::Kind::Sum, &date);
        dateSum.displayFormat = "#,0.000;-#,0.000";
        dateSum.align = report::Align::Right;
        fou.footer().height = 7;
        fou.footer().addLabel("lblTotFou", { 60, 1, 40, 4 }, "TOTAL FOURNISSEUR  : ");
        auto& fouSum = fou.footer().addDBCalc(
            "ppsomTTC", { 130, 1, 24, 4 }, "TOTAL", report::DBCalc::Kind::Sum, &fou);
        fouSum.displayFormat = "#,0.000;-#,0.000";
        fouSum.align = report::Align::Right;
        fou.footer().addLine("linFou", { 0, 6, 270, 0 });
        // Adds the supplier's sum once its footer is printed, when all of its rows are in it.
        fou.footer().afterPrint = [this, &fouSum] { grandTotal += fouSum.value(); };

        auto& s = r.summary(12);
        s.addLabel("lblTotal", { 60, 2, 40, 4 }, "TOTAL DES ENTREES  : ");
        auto& total = s.addVariable("pptotale", { 130, 2, 24, 4 });
        total.displayFormat = "#,0.000;-#,0.000";
        total.align = report::Align::Right;
        // The benchmarks run one report many times: without this reset, the second run would start
        // from the first one's total and print twice the amount.
        r.beforePrint = [this] { grandTotal = 0; };
        // The summary follows the last supplier's footer, so the total is complete here; it has to
        // be set before the band prints.
        s.beforePrint = [this, &total] { total.value = grandTotal; };
    }
};

void ListToPdf(benchmark::State& state)
{
    // Attaching, opening the query and building the list stay outside the loop; every iteration
    // goes over the same open dataset again.
    db::Database d;
    d.attach(fixture().name, db::Credentials::suite());
    db::Transaction t(d);
    db::DataSet ds(t, QStringLiteral("ibdsArticles"));
    ds.setSelectSql(Select);
    ds.setParam(QStringLiteral("N"), qint64(state.range(0)));
    ds.open();
    EntriesList list(ds);
    QTemporaryDir dir;
    // One path for all iterations, so the size read after the loop is that of a single list.
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    int pages = 0;
    for (auto _ : state) {
        if (!list.r.exportPdf(path))
            state.SkipWithError("the PDF could not be written");
        pages = list.r.pageCount();
    }
    state.counters["pages"] = pages;
    // In millions of bytes, not in units of 1024 * 1024.
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The layout alone (handlers, pagination), without writing the pages.
void ListLayout(benchmark::State& state)
{
    // The same preparation as ListToPdf, so that at equal N the difference between the two is the
    // cost of writing the pages.
    db::Database d;
    d.attach(fixture().name, db::Credentials::suite());
    db::Transaction t(d);
    db::DataSet ds(t, QStringLiteral("ibdsArticles"));
    ds.setSelectSql(Select);
    ds.setParam(QStringLiteral("N"), qint64(state.range(0)));
    ds.open();
    EntriesList list(ds);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.r.layout().pageCount());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// CPU time is counted for the whole process, so work done on other threads is included. Size 0
// selects no entry and shows the fixed cost.
BENCHMARK(ListToPdf)->Arg(0)->Arg(5000)->Arg(10000)->Arg(20000)->MeasureProcessCPUTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(ListLayout)
    ->Arg(0)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
