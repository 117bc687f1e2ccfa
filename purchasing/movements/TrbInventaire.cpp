/*
 * Reads the articles of an inventory choice into a memory pipeline, sums their stored values and
 * lays out the report that prints them. All of it happens in the constructor: the query fills
 * pipeline_ and total_, and build() then creates the bands if there is something to print. One
 * layout serves the three editions, with the columns placed from a running offset and the location
 * parts added for the kinds other than A. The report works on a pointer to pipeline_, so the
 * holder must stay alive while the report, or the pipeline taken from it, is in use.
 */
#include "purchasing/movements/TrbInventaire.h"

#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/StockValue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The columns of the pipeline, in order. The constructor fetches each one from the query by name,
// so a field added here must also be in its select. TVA, TAXE and TXM come from
// articleRateColumns(), UNI_LIBELLE and LOC_LIBELLE from the u and l tables that
// inventorySelection() has to join.
const QStringList kFields { QStringLiteral("ART_CODE"), QStringLiteral("ART_LIBELLE"),
    QStringLiteral("UNI_LIBELLE"), QStringLiteral("LOC_LIBELLE"), QStringLiteral("ART_QTEENTREE"),
    QStringLiteral("ART_QTESORTIE"), QStringLiteral("ART_STOCKQTE"), QStringLiteral("PRIX"),
    QStringLiteral("TVA"), QStringLiteral("TAXE"), QStringLiteral("TXM"),
    QStringLiteral("ART_TOTAL"), QStringLiteral("ART_DP"), QStringLiteral("ART_STOCKMINI") };

// The part after the semicolon formats negative numbers. Both formats are fixed and do not follow
// the decimals set in the state; this one also serves the minimum stock.
const QString kTaux = QStringLiteral("#,0.00;-#,0.00");
const QString kTaxeM = QStringLiteral("#,0.0000;-#,0.0000");

} // namespace

TrbInventaire::TrbInventaire(WorkingState& state, TdmMain& dm, const InventoryChoice& choice)
    : ReportHolder(state, dm, {})
    , ppReportInventaire(QStringLiteral("ppReportInventaire"))
    , choice_(choice)
    , pipeline_(QStringLiteral("ppDBPipelineArticles"), kFields)
{
    setObjectName(choice.kind == u'A' ? QStringLiteral("rbinventaireart")
            : choice.kind == u'L'     ? QStringLiteral("rbInventaireloc")
                                      : QStringLiteral("rbControleStock"));
    ppReportInventaire.caption
        = choice.kind == u'C' ? QStringLiteral("Contrôle stock") : QStringLiteral("Inventaire");
    ppReportInventaire.page.orientation = report::Orientation::Landscape;
    ppReportInventaire.setPipeline(&pipeline_);
    // Decides which column is selected as PRIX: the last price or the weighted average price.
    // ART_DP is selected in its own right as well, because the edition has a column for it under
    // either valuation.
    const bool lastPrice = valuedAtLastPrice(state.FCodeValorisation);
    db::Query::Params params;
    // The parameter is bound only when one location restricts the choice; 0 means all.
    // inventorySelection() must name :loc under exactly the same condition.
    if (choice.kind != u'A' && choice.locId != 0)
        params.emplace_back(QStringLiteral("loc"), db::Value(choice.locId));
    // The price shown is the valuation price, under the name PRIX.
    db::readEachRow(dm.STOCKDatabase,
        QStringLiteral("select a.art_code, a.art_libelle, u.uni_libelle, l.loc_libelle, "
                       "a.art_qteentree, a.art_qtesortie, a.art_stockqte, ")
            + (lastPrice ? QStringLiteral("a.art_dp") : QStringLiteral("a.art_pmp"))
            + QStringLiteral(" as prix, ") + articleRateColumns(QStringLiteral("a"))
            + QStringLiteral(", a.art_total, a.art_dp, a.art_stockmini ")
            + inventorySelection(choice),
        params, [&](const db::Query& q) {
            // Values are pushed in kFields order, the order the pipeline was declared with.
            std::vector<db::Value> row;
            for (const QString& field : kFields)
                row.push_back(q.field(field));
            // Summed while reading, so total() is available to the viewer's grid as well as to the
            // printed summary.
            total_ += q.field(QStringLiteral("ART_TOTAL")).toDouble();
            pipeline_.addRow(std::move(row));
        });
    if (somethingToPrint(pipeline_.recordCount()))
        build();
}

TrbInventaire::~TrbInventaire() = default;

// Runs once, after the rows are read: the summary prints total_ as fixed text and depends on the
// number of records. Column positions are shared by the headings, the detail fields and the
// totals, so moving a column means following x through the whole method.
void TrbInventaire::build()
{
    report::Report& r = ppReportInventaire;
    const double width = printableWidth(r);
    const bool byLocation = choice_.kind != u'A';
    report::Band& head = r.pageHeader(0);
    // Everything below the establishment header is placed from the height returned here.
    const double top = addEstablishmentHeader(head, state_, width);
    const QString title = choice_.kind == u'C'
        ? QStringLiteral("CONTROLE STOCK AU ")
        : QStringLiteral("INVENTAIRE DES APPROVISIONNEMENTS EN MAGASIN AU ");
    addEditionTitle(head, title + state_.FDateTravail, top + 1, width, 160);
    head.addLabel(QStringLiteral("pplblValorisation"), { 0, top + 10, 160, 4 },
        QStringLiteral("Valeur totale calculée au : ")
            + (valuedAtLastPrice(state_.FCodeValorisation) ? QStringLiteral("DERNIER PRIX")
                                                           : QStringLiteral("PRIX MOYEN PONDERE")));
    if (byLocation) {
        head.addLabel(QStringLiteral("pplblLocalisation"), { 170, top + 10, 110, 4 });
        // The location is read when the page header prints, not now, because each page may belong
        // to another one. The handler captures this, so it is valid only as long as the holder.
        head.beforePrint = [this, &r] {
            r.item<report::Label>(QStringLiteral("pplblLocalisation")).caption
                = QStringLiteral("Localisation : ")
                + pipeline_.value(QStringLiteral("LOC_LIBELLE")).toString();
        };
    }
    // Headings too wide for their column take two lines, the second under the first.
    struct Column {
        const char* name;
        const char* title;
        // Empty when the heading fits on one line.
        const char* under;
        const char* field;
        double left, width;
        // Empty for text columns, which also makes them left-aligned; a column with a format is
        // right-aligned.
        QString format;
    };
    std::vector<Column> columns {
        { "Code", "ARTICLE", "", "ART_CODE", 0, 18, {} },
        { "Libelle", "", "", "ART_LIBELLE", 19, 60, {} },
        { "Unite", "UNITE", "MESURE", "UNI_LIBELLE", 80, 17, {} },
    };
    // One unit after the unit column, which ends at 80 + 17 = 97.
    double x = 98;
    if (choice_.kind != u'C') {
        columns.push_back(
            { "Entrees", "Cumul", "Entrées", "ART_QTEENTREE", x, 18, state_.FFormatQuantite });
        columns.push_back(
            { "Sorties", "Cumul", "Sorties", "ART_QTESORTIE", x + 19, 18, state_.FFormatQuantite });
        // Two columns of 18, each with a gap of 1: the stock column starts at 136, or at 98 on the
        // control sheet.
        x += 38;
    }
    // The remaining columns hang on x and end at x + 147, which is 283 with entries and exits and
    // 245 without. The width saved on the control sheet holds the counted stock, at x + 148.
    columns.push_back({ "Stock", "STOCK REEL", "", "ART_STOCKQTE", x, 20, state_.FFormatQuantite });
    columns.push_back({ "PU", "PU HT", "", "PRIX", x + 21, 20, state_.FFormatPUMilliers });
    columns.push_back({ "TVA", "TVA", "(%)", "TVA", x + 42, 12, kTaux });
    columns.push_back({ "Taxe", "TAXE", "(%)", "TAXE", x + 55, 12, kTaux });
    columns.push_back({ "TaxeM", "TAXE", "(montant)", "TXM", x + 68, 16, kTaxeM });
    columns.push_back(
        { "Total", "Montant TTC", "", "ART_TOTAL", x + 85, 24, state_.FFormatPUMilliers });
    columns.push_back(
        { "DP", "Dernier PUHT", "", "ART_DP", x + 110, 20, state_.FFormatPUMilliers });
    columns.push_back({ "Mini", "Stock MINI", "", "ART_STOCKMINI", x + 131, 16, kTaux });
    const double columnsTop = top + 16;
    // A second heading line ends at 3.5 + 4 = 7.5 under columnsTop, leaving 1 before the rows.
    head.height = columnsTop + 8.5;
    report::Band& detail = r.detail(5);
    const report::Align left = report::Align::Left;
    for (const Column& c : columns) {
        const report::Align align = c.format.isEmpty() ? left : report::Align::Right;
        report::Label& t = head.addLabel(QStringLiteral("pplbl") + QLatin1String(c.name),
            { c.left, columnsTop, c.width, 4 }, QString::fromUtf8(c.title));
        t.font.bold = true;
        t.align = align;
        // The second line takes the name of the first with a 2 added, so item names stay distinct.
        if (*c.under) {
            report::Label& u = head.addLabel(
                QStringLiteral("pplbl") + QLatin1String(c.name) + QStringLiteral("2"),
                { c.left, columnsTop + 3.5, c.width, 4 }, QString::fromUtf8(c.under));
            u.font.bold = true;
            u.align = align;
        }
        report::DBText& d = detail.addDBText(QStringLiteral("ppDBTxt") + QLatin1String(c.name),
            { c.left, 0.5, c.width, 4 }, QLatin1String(c.field));
        d.displayFormat = c.format;
        d.align = align;
    }
    // Only headings are added, with no field in the detail band, so the space under them prints
    // blank.
    if (choice_.kind == u'C') {
        head.addLabel(QStringLiteral("pplblConstate"), { x + 148, columnsTop, 22, 4 },
                QStringLiteral("STOCK"))
            .font.bold
            = true;
        head.addLabel(QStringLiteral("pplblConstate2"), { x + 148, columnsTop + 3.5, 22, 4 },
                QStringLiteral("CONSTATE"))
            .font.bold
            = true;
    }
    // The left edge of the Montant TTC column, so that the totals fall under the amounts they add
    // up.
    const double totalLeft = x + 85;
    if (byLocation) {
        // The group breaks when LOC_LIBELLE changes, so the rows must arrive ordered by location;
        // otherwise a location would be split over several pages and subtotals.
        report::Group& g
            = r.addGroup(QStringLiteral("grpLocalisation"), QStringLiteral("LOC_LIBELLE"));
        g.newPage = true;
        // No group header is needed, as the page header already names the location.
        g.header().height = 0;
        g.footer().height = 7;
        g.footer()
            .addLabel(QStringLiteral("pplblTotalLoc"), { totalLeft - 50, 1.5, 48, 4 },
                QStringLiteral("TOTAL LOCALISATION : "))
            .font.bold
            = true;
        // Tied to g, so the sum covers one location and not the whole report.
        report::DBCalc& sum = g.footer().addDBCalc(QStringLiteral("ppTotalLoc"),
            { totalLeft, 1.5, 24, 4 }, QStringLiteral("ART_TOTAL"), report::DBCalc::Kind::Sum, &g);
        sum.displayFormat = state_.FFormatPUMilliers;
        sum.align = report::Align::Right;
    }
    report::Band& summary = r.summary(32);
    report::Label& general = summary.addLabel(QStringLiteral("pplblTotalGeneral"),
        { totalLeft - 50, 2, 48, 4 }, QStringLiteral("TOTAL GENERAL : "));
    general.font.bold = true;
    report::Label& totalValue = summary.addLabel(QStringLiteral("ppTotalGeneral"),
        { totalLeft, 2, 24, 4 }, core::formatFloat(state_.FFormatPUMilliers, total_));
    totalValue.align = report::Align::Right;
    report::Label& arrondi = summary.addLabel(QStringLiteral("pplblArrondi"),
        { totalLeft - 50, 7, 48, 4 }, QStringLiteral("ARRONDI A : "));
    // The same total_ as above, rounded only by the amount format.
    report::Label& arrondiValue = summary.addLabel(QStringLiteral("ppArrondi"),
        { totalLeft, 7, 24, 4 }, core::formatFloat(state_.FFormatMontant, total_));
    arrondiValue.align = report::Align::Right;
    // By location, the general total only when the edition lists more than one article.
    const bool showTotals = !byLocation || pipeline_.recordCount() > 1;
    // These references were taken before later addLabel() calls, so the band must not move its
    // labels when it grows.
    for (report::Label* l : { &general, &totalValue, &arrondi, &arrondiValue })
        l->visible = showTotals;
    const std::pair<QString, QString> signatories[] = {
        { globale::gTitreOrdonnateur, globale::gOrdonnateur },
        { globale::gTitreComptable, globale::gComptable },
        { globale::gTitreGestionnaire, globale::gGestionnaire },
    };
    // Three blocks of 80 at 10, 100 and 190. The bound must follow the size of signatories.
    for (int i = 0; i < 3; ++i) {
        summary.addLabel(QStringLiteral("pplblTitreSignataire%1").arg(i + 1),
            { 10.0 + 90 * i, 16, 80, 4 }, signatories[i].first);
        summary.addLabel(QStringLiteral("pplblSignataire%1").arg(i + 1),
            { 10.0 + 90 * i, 21, 80, 4 }, signatories[i].second);
    }
}

} // namespace stock
