/*
 * Prints one card per article from the movements of a period, as a landscape report fed by a
 * single select. The constructor lays out the bands first, then sets the statement and its
 * parameters, opens the data and notes the movement ids. From there the report's callbacks do the
 * work: the cells of the entry or exit side are filled before each detail line, read back into
 * running totals after it, and the group footer shows those totals and then clears them. The
 * after-print step needs the before-print step to have run on the same row, because it takes the
 * amount and the milk marker from the cells.
 */
#include "editions/sheets/TrbFicheArticle.h"

#include "platform/core/Rounding.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/MovementLine.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

namespace
{

// Brings a quantity to three decimals before it is added to a total, so 1.23456 counts as 1.235.
// The new stock is worked out from the unrounded quantity instead.
double round3(double v)
{
    return core::roundValue(v, 3);
}

} // namespace

// Builds the text alone; the constructor supplies the parameter values. The article row is
// required, while the unit, supplier, contract and onilait rows are optional: a movement without
// one of them still prints, with null in those columns. Both ends of the period are included.
QString TrbFicheArticle::statement(const ArticleCardChoice& choice)
{
    QString sql = QStringLiteral("select ")
        + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, a.uni_id, a.lai_id, a.art_pmp, a.art_dp, "
                         "a.tva_id, a.tax_id, a.txm_id, u.uni_libelle, f.fou_libelle, "
                         "r.mar_code, o.lai_code, ")
        + articleRateColumns(QStringLiteral("a")) + QStringLiteral(", ") + entryValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "left outer join unite u on (u.uni_id = a.uni_id) "
                         "left outer join fournisseur f on (f.fou_id = m.fou_id) "
                         "left outer join marche r on (r.mar_id = m.mar_id) "
                         "left outer join onilait o on (o.lai_id = a.lai_id) "
                         "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin "
                         "and m.mvt_edfart = :edf ");
    // A value other than 1 or 2 falls into the label order. Inside an article the rows run by date
    // and then by movement number, and the new stock relies on this because it is taken from the
    // last row printed.
    switch (choice.edition) {
    case 1:
        sql += QStringLiteral("order by a.art_code, m.mvt_date, m.mvt_id");
        break;
    case 2:
        sql += QStringLiteral("and a.art_code = :art order by m.mvt_date, m.mvt_id");
        break;
    default:
        sql += QStringLiteral("order by a.art_libelle, m.mvt_date, m.mvt_id");
    }
    return sql;
}

// buildReport binds field names and callbacks without reading a row, so it can run before the data
// is open. It does read choice_, which the initializer list has already filled.
TrbFicheArticle::TrbFicheArticle(WorkingState& state, TdmMain& dm, const ArticleCardChoice& choice)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , choice_(choice)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReportFicheArticle(QStringLiteral("ppReportFicheArticle"))
{
    setWindowTitle(QStringLiteral("Edition Fiche Article"));
    buildReport();
    ibdsArticles.setSelectSql(statement(choice_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), choice_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), choice_.end);
    // N keeps the movements whose MVT_EDFART is N, for a new card, and O those of a re-edition.
    // The flag is just read here; this class does not change it after printing.
    ibdsArticles.setParam(
        QStringLiteral("edf"), choice_.newCard ? QStringLiteral("N") : QStringLiteral("O"));
    // The :art parameter exists only in the text built for edition 2, so it is set under the same
    // test as in statement.
    if (choice_.edition == 2)
        ibdsArticles.setParam(QStringLiteral("art"), choice_.articleCode);
    if (!openEditionData(ibdsArticles))
        return;
    // The ids follow the order of the select, which is also the order of the detail lines. When
    // the open fails, the return above leaves this list empty.
    for (int row = 0; row < ibdsArticles.recordCount(); ++row)
        movements_.push_back(ibdsArticles.valueAt(row, QStringLiteral("MVT_ID")).toInt64());
}

// Decides the side of the current row. Both detail callbacks ask here, so a movement is added to
// the totals of the same side as the columns it was printed in.
bool TrbFicheArticle::entrySide() const
{
    return movementline::entrySide(ibdsArticles);
}

// Cells bound to a field name read the data by themselves, while those kept in cells_ are filled,
// shown or hidden by the callbacks. The callbacks capture this, so the report must not be printed
// once the object is gone.
void TrbFicheArticle::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportFicheArticle;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = state_.FFormatQuantite;
    const bool food = globale::domaineAlimentaire();

    auto& h = r.pageHeader(36);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h,
        choice_.newCard ? QStringLiteral("FICHE ARTICLE")
                        : QStringLiteral("Réédition FICHE ARTICLE"),
        22, width, 90);
    addPeriodLine(h, width / 2 - 32, 31, choice_.start, choice_.end);

    // The group breaks when ART_CODE changes, so the select has to deliver the rows of an article
    // together; otherwise its card and its totals would be split.
    auto& group = r.addGroup(QStringLiteral("ppGroupArticle"), QStringLiteral("ART_CODE"));
    group.newPage = choice_.pageBreak;
    auto& gh = group.header();
    gh.height = 22;
    heading(gh, QStringLiteral("lblArticle"), Rect { 0, 1, 18, 4 }, QStringLiteral("Article : "));
    field(gh, QStringLiteral("ppDBTxtCode"), Rect { 18, 1, 18, 4 }, QStringLiteral("ART_CODE"))
        .font.bold
        = true;
    field(
        gh, QStringLiteral("ppDBTxtLibelle"), Rect { 37, 1, 80, 4 }, QStringLiteral("ART_LIBELLE"))
        .font.bold
        = true;
    heading(gh, QStringLiteral("lblUnite"), Rect { 120, 1, 16, 4 }, QStringLiteral("Unité :  "));
    field(
        gh, QStringLiteral("ppDBTxtUnite"), Rect { 136, 1, 30, 4 }, QStringLiteral("UNI_LIBELLE"));
    // Both the heading and the code are kept, because the group header callback hides them
    // together for an article without a reference.
    cells_.onilait[0] = &heading(gh, QStringLiteral("lblOnilait"), Rect { 170, 1, 34, 4 },
        QStringLiteral("Référence Onilait : "));
    cells_.onilait[1] = &label(gh, QStringLiteral("ppLblLaiCode"), Rect { 204, 1, 20, 4 });
    heading(gh, QStringLiteral("lblEntrees"), Rect { 150, 6, 64, 4 }, QStringLiteral("ENTREES"),
        Align::Center);
    heading(gh, QStringLiteral("lblSorties"), Rect { 218, 6, 66, 4 }, QStringLiteral("SORTIES"),
        Align::Center);
    // The positions and widths are repeated by hand in the detail and footer cells. The entry
    // quantity, for example, starts at 150 and is 20 wide in all three bands, so moving a column
    // means changing each of them.
    headings(gh, 10,
        {
            { "lblDate", "DATE", 0, 18, Align::Left },
            { "lblNumMvt", "N° MVT", 19, 14, Align::Left },
            { "lblObservations", "OBSERVATIONS", 34, 44, Align::Left },
            { "lblFournisseur", "FOURNISSEUR", 79, 50, Align::Left },
            { "lblMarche", "MARCHE CODE", 130, 18, Align::Left },
            { "lblQteE", "QUANTITE", 150, 20, Align::Right },
            { "lblPUE", "PU HT", 171, 20, Align::Right },
            { "lblTTCE", "TOTAL TTC", 192, 22, Align::Right },
            { "lblQteS", "QUANTITE", 218, 20, Align::Right },
            { "lblPUS", "PU HT", 239, 20, Align::Right },
            { "lblTTCS", "TOTAL TTC", 260, 24, Align::Right },
        });
    gh.addLine(QStringLiteral("linEntete"), Rect { 0, 14.5, width, 0 });
    heading(gh, QStringLiteral("lblAncienStock"), Rect { 0, 16, 30, 4 },
        QStringLiteral("ANCIEN STOCK "));
    // The old stock is the figure recorded on the movement itself, not one recomputed from earlier
    // movements.
    field(gh, QStringLiteral("ppDBTxtStockIni"), Rect { 30, 16, 24, 4 },
        QStringLiteral("MVT_STOCKINI"), qte, Align::Right);
    gh.beforePrint = [this] { ppGroupHeaderBeforePrint(); };

    auto& d = r.detail(5);
    field(d, QStringLiteral("ppDBTxtDate"), Rect { 0, 0.5, 18, 4 }, QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtMvtId"), Rect { 19, 0.5, 14, 4 }, QStringLiteral("MVT_ID"));
    // Wide enough for the 30 characters of an observation.
    field(d, QStringLiteral("ppDBTxtObservation"), Rect { 34, 0.5, 44, 4 },
        QStringLiteral("MVT_OBSERVATION"));
    field(d, QStringLiteral("ppDBTxtFouId"), Rect { 79, 0.5, 8, 4 }, QStringLiteral("FOU_ID"));
    field(d, QStringLiteral("ppDBTxtFouLibelle"), Rect { 88, 0.5, 41, 4 },
        QStringLiteral("FOU_LIBELLE"));
    field(
        d, QStringLiteral("ppDBTxtMarCode"), Rect { 130, 0.5, 18, 4 }, QStringLiteral("MAR_CODE"));
    cells_.marker = &label(d, QStringLiteral("ppLblOnilait"), Rect { 148, 0.5, 3, 4 });
    cells_.entryQty = &number(d, QStringLiteral("ppQteEntree"), Rect { 150, 0.5, 20, 4 }, qte);
    cells_.entryPU = &number(d, QStringLiteral("ppPUEntree"), Rect { 171, 0.5, 20, 4 }, pu);
    cells_.entryAmt = &number(d, QStringLiteral("ppTTCEntree"), Rect { 192, 0.5, 22, 4 }, pu);
    cells_.exitQty = &number(d, QStringLiteral("ppQteSortie"), Rect { 218, 0.5, 20, 4 }, qte);
    cells_.exitPU = &number(d, QStringLiteral("ppPUSortie"), Rect { 239, 0.5, 20, 4 }, pu);
    cells_.exitAmt = &number(d, QStringLiteral("ppTTCSortie"), Rect { 260, 0.5, 24, 4 }, pu);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    d.afterPrint = [this] { ppDetailBand1AfterPrint(); };

    auto& f = group.footer();
    f.height = 22;
    f.addLine(QStringLiteral("linTotaux"), Rect { 0, 0.5, width, 0 });
    const char* const lines[] = { "TOTAL ENTREES ET SORTIES", "TOTAL ENTREES 'AU MARCHE'",
        "TOTAL ENTREES OUVRANT DROIT ONILAIT" };
    // Line i sits at 1.5 + 5 * i, that is 1.5, 6.5 and 11.5, and owns slots 2 * i (quantity) and 2
    // * i + 1 (amount) of totals. The exit totals take slots 6 and 7 below. The footer callback
    // fills the slots in this same order.
    for (int i = 0; i < 3; ++i) {
        const double top = 1.5 + 5 * i;
        // The third line, the milk entries, is shown for the food activity alone. Its totals are
        // still accumulated and assigned when it is hidden.
        const bool shown = i < 2 || food;
        heading(f, QStringLiteral("lblTotal%1").arg(i + 1), Rect { 60, top, 80, 4 },
            QString::fromLatin1(lines[i]))
            .visible
            = shown;
        cells_.totals[2 * i]
            = &number(f, QStringLiteral("ppTotalQte%1").arg(i + 1), Rect { 150, top, 20, 4 }, qte);
        cells_.totals[2 * i + 1]
            = &number(f, QStringLiteral("ppTotalTTC%1").arg(i + 1), Rect { 192, top, 22, 4 }, pu);
        cells_.totals[2 * i]->visible = cells_.totals[2 * i + 1]->visible = shown;
    }
    cells_.totals[6]
        = &number(f, QStringLiteral("ppTotalQteSortie"), Rect { 218, 1.5, 20, 4 }, qte);
    cells_.totals[7] = &number(f, QStringLiteral("ppTotalTTCSortie"), Rect { 260, 1.5, 24, 4 }, pu);
    heading(f, QStringLiteral("lblNouveauStock"), Rect { 60, 16.5, 40, 4 },
        QStringLiteral("NOUVEAU STOCK"));
    cells_.newStock = &number(f, QStringLiteral("ppNouveauStock"), Rect { 150, 16.5, 20, 4 }, qte);
    cells_.price = &number(f, QStringLiteral("ppPrix"), Rect { 171, 16.5, 20, 4 }, pu);
    cells_.value = &number(f, QStringLiteral("ppValeurStock"), Rect { 192, 16.5, 22, 4 }, pu);
    // A re-edition does not value the stock.
    cells_.price->visible = cells_.value->visible = choice_.newCard;
    f.beforePrint = [this] { ppGroupFooterBeforePrint(); };
    f.afterPrint = [this] { ppGroupFooterAfterPrint(); };
    // Clears the totals at the start of a run too, since a run that stopped in the middle of an
    // article would leave its partial sums behind for the next one.
    r.beforePrint = [this] { ppGroupFooterAfterPrint(); };
}

// Shows the onilait reference when the article has one, and sets the visibility for each group so
// that nothing carries over from the previous article.
void TrbFicheArticle::ppGroupHeaderBeforePrint()
{
    const QString code = ibdsArticles.value(QStringLiteral("LAI_CODE")).toString();
    // A missing onilait row gives a null code, read as an empty string, and an id of 0 also counts
    // as no reference.
    const bool shown = !code.isEmpty() && ibdsArticles.value(QStringLiteral("LAI_ID")).toInt() != 0;
    cells_.onilait[0]->visible = cells_.onilait[1]->visible = shown;
    cells_.onilait[1]->caption = code;
}

// Fills the cells of the current row. The values set here are also the input of
// ppDetailBand1AfterPrint, so a change to the entry amount or to the marker changes the totals as
// well.
void TrbFicheArticle::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsArticles;
    const bool entry = entrySide();
    const double qty = ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    // The test follows the stored value, not the column's name: O makes the entry amount come from
    // TTC, and anything else, null included, from TOTAL. Trimming lets a value padded with blanks
    // match.
    const bool withTaxes
        = ds.value(QStringLiteral("MVT_SANSTAXE")).toString().trimmed() == QLatin1String("O");
    const QString milk = ds.value(QStringLiteral("MVT_ONILAIT")).toString().trimmed();
    // The marker needs both an entry and the code T or B; an exit carrying one of these codes gets
    // an empty caption.
    const bool marker = entry && (milk == QLatin1String("T") || milk == QLatin1String("B"));
    cells_.marker->caption = marker ? QStringLiteral("O") : QString();
    // Each row fills the columns of its side only.
    for (report::Variable* v : { cells_.entryQty, cells_.entryPU, cells_.entryAmt })
        v->visible = entry;
    for (report::Variable* v : { cells_.exitQty, cells_.exitPU, cells_.exitAmt })
        v->visible = !entry;
    // Both quantity cells receive the figure, and the visibility set above decides which one
    // prints.
    cells_.entryQty->value = cells_.exitQty->value = qty;
    // The unit price before taxes derived from the price with taxes, or the price recorded
    // when the movement has no price with taxes.
    cells_.entryPU->value = ds.value(QStringLiteral("MVT_PUTTC")).isNull()
        ? ds.value(QStringLiteral("MVT_PU"))
        : ds.value(QStringLiteral("PUHT"));
    cells_.entryAmt->value = ds.value(withTaxes ? QStringLiteral("TTC") : QStringLiteral("TOTAL"));
    cells_.exitPU->value = ds.value(QStringLiteral("MVT_PU"));
    cells_.exitAmt->value = ds.value(QStringLiteral("TOTAL"));
}

// Adds the printed row to the article's totals. An entry can count in up to three pairs: all
// entries, entries under a contract and milk entries. An exit counts in one.
void TrbFicheArticle::ppDetailBand1AfterPrint()
{
    const db::DataSet& ds = ibdsArticles;
    const int nb = state_.FNbDecimales;
    const double qty = ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    const double stockIni = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble();
    if (entrySide()) {
        // Rounding comes before the addition, so the total is the sum of rounded quantities: two
        // entries of 1.0006 add up to 2.002, where rounding their sum would give 2.001.
        const double q = round3(qty);
        const double amount = core::roundToValuePrecision(cells_.entryAmt->value.toDouble(), nb);
        // A movement without a contract has a null MAR_CODE from the outer join, which reads as an
        // empty string.
        const bool contract = !ds.value(QStringLiteral("MAR_CODE")).toString().isEmpty();
        // Relies on the caption set before printing, which is non-empty just for entries coded T
        // or B.
        const bool milk = !cells_.marker->caption.isEmpty();
        entryQty_ += q;
        entryAmt_ += amount;
        if (contract) {
            contractQty_ += q;
            contractAmt_ += amount;
        }
        if (milk) {
            milkQty_ += q;
            milkAmt_ += amount;
        }
        // Overwritten on each row rather than summed, so the last movement gives the new stock.
        // With an entry of 4 on a stock of 10 it becomes 14, then an exit of 3 recorded on 14
        // leaves 11.
        newStock_ = stockIni + qty;
    } else {
        exitQty_ += round3(qty);
        exitAmt_ += core::roundToValuePrecision(ds.value(QStringLiteral("TOTAL")).toDouble(), nb);
        newStock_ = stockIni - qty;
    }
}

// Copies the totals in the slot order laid down by buildReport, then values the new stock. The
// value is computed for a re-edition too, though its cells are hidden there.
void TrbFicheArticle::ppGroupFooterBeforePrint()
{
    const double totals[] = { entryQty_, entryAmt_, contractQty_, contractAmt_, milkQty_, milkAmt_,
        exitQty_, exitAmt_ };
    for (int i = 0; i < 8; ++i)
        cells_.totals[i]->value = totals[i];
    cells_.newStock->value = newStock_;
    // The new stock valued at the article's current price, with its taxes.
    const db::DataSet& ds = ibdsArticles;
    // Valuation code 2 takes ART_PMP and any other code takes ART_DP. Both belong to the article,
    // so they are the same on each row of the group.
    const double price = state_.FCodeValorisation == QLatin1String("2")
        ? ds.value(QStringLiteral("ART_PMP")).toDouble()
        : ds.value(QStringLiteral("ART_DP")).toDouble();
    const double tax = ds.value(QStringLiteral("TAXE")).toDouble();
    const double txm = ds.value(QStringLiteral("TXM")).toDouble();
    const double tva = ds.value(QStringLiteral("TVA")).toDouble();
    const double s = newStock_;
    cells_.price->value = price;
    // TAXE is a percentage of the price, TXM an amount per unit, and TVA applies to the sum of all
    // three parts. For a stock of 10 at 2.00 with TAXE 5, TXM 0.10 and TVA 20: (20 + 1 + 1) * 1.2
    // = 26.40.
    cells_.value->value = (s * price + s * price * tax / 100 + s * txm) * (1 + tva / 100);
}

// Must run after the footer has printed and before the next article's first line, or one article's
// sums would flow into the next.
void TrbFicheArticle::ppGroupFooterAfterPrint()
{
    entryQty_ = entryAmt_ = contractQty_ = contractAmt_ = milkQty_ = milkAmt_ = exitQty_ = exitAmt_
        = newStock_ = 0;
}

} // namespace stock
