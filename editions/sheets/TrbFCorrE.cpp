/*
 * Builds two landscape reports: a recapitulation of movements split into entry and exit columns,
 * and a one-line table of the year's stock variation. The first lays out its bands before opening
 * its rows, since ppDetailBand1BeforePrint fills the cells line by line at print time and adds to
 * the two running totals shown in the summary. The second works the other way round: its row must
 * be open before buildReport, which copies the values straight into the layout.
 */
#include "editions/sheets/TrbFCorrE.h"

#include "platform/core/DateFormat.h"
#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/MovementLine.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

TrbFCorrE::TrbFCorrE(WorkingState& state, TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibtMouvement })
    , ibdsMvt(dm.ibtMouvement, QStringLiteral("ibdsMvt"))
    , ppDBPipelineMvt(ibdsMvt, QStringLiteral("ppDBPipelineMvt"))
    , ppReportFCorrE(QStringLiteral("ppReportFCorrE"))
{
    setWindowTitle(QStringLiteral(
        "Edition de la feuille de correction des entrrées ou corrections d'entrées"));
    // value(0) leaves the label empty when no row matches the activity.
    activityLabel_ = readTexts(dm.STOCKDatabase,
        QStringLiteral("select act_libelle from activite where act_id = :act"),
        QStringLiteral("act"), state.FActivite)
                         .value(0);
    // Built before the activity test, so another activity still gets a report, with its headings
    // and zero totals but no lines.
    buildReport();
    if (state.FActivite != 1)
        return;
    // A null mvt_typesortie has to be accepted explicitly, as no comparison with null is true. For
    // the same reason a movement whose mvt_edfcj is null is left out.
    ibdsMvt.setSelectSql(QStringLiteral("select ")
        + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, a.uni_id, a.lai_id, a.art_dp, a.art_pmp, ")
        + entryValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "where m.act_id = :act and (m.mvt_typesortie = '1' or m.mvt_typesortie "
                         "is null) and m.mvt_edfcj = 'N' order by a.art_libelle, m.mvt_id"));
    ibdsMvt.setParam(QStringLiteral("act"), 1);
    // An empty recapitulation prints as an empty sheet.
    openEditionData(ibdsMvt, false);
}

// Applies the shared movementline rule to the current row of ibdsMvt, so the dataset must stand on
// the line being printed. The result decides which columns show, which way the stock moves and
// which total grows.
bool TrbFCorrE::entrySide() const
{
    return movementline::entrySide(ibdsMvt);
}

void TrbFCorrE::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportFCorrE;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    // The same test guards the detail band below. The two must agree, since the band's callback
    // reads the dataset and the cells that exist under this condition.
    if (state_.FActivite == 1)
        r.setPipeline(&ppDBPipelineMvt);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = state_.FFormatQuantite;

    auto& h = r.pageHeader(50);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h,
        QStringLiteral("ETAT RECAPITULATIF DES MOUVEMENTS SAISIS APRES LA DERNIERE FCJ"), 22, width,
        150);
    heading(h, QStringLiteral("lblDu"), Rect { 0, 32, 10, 4 }, QStringLiteral("DU : "));
    label(h, QStringLiteral("ppDateTravail"), Rect { 10, 32, 25, 4 },
        core::formatDate(state_.dateTravail()));
    heading(
        h, QStringLiteral("lblActivite"), Rect { 40, 32, 20, 4 }, QStringLiteral("ACTIVITE : "));
    label(h, QStringLiteral("ppActLibelle"), Rect { 60, 32, 80, 4 }, activityLabel_);
    heading(h, QStringLiteral("lblEntrees"), Rect { 120, 38, 66, 4 }, QStringLiteral("ENTREES"),
        Align::Center);
    heading(h, QStringLiteral("lblSorties"), Rect { 190, 38, 66, 4 }, QStringLiteral("SORTIES"),
        Align::Center);
    const char* const heads[]
        = { "QUANTITE", "PU HT", "TOTAL TTC", "QUANTITE", "PU HT", "TOTAL TTC", "STOCK " };
    // Headings and cells share these positions by index: 0 to 2 are the entry columns, 3 to 5 the
    // exit columns and 6 the stock. ppDetailBand1BeforePrint relies on the same order.
    const double lefts[] = { 120, 142, 164, 190, 212, 234, 258 };
    heading(h, QStringLiteral("lblArticle"), Rect { 0, 43, 80, 4 }, QStringLiteral("ARTICLE  "));
    heading(h, QStringLiteral("lblNumMvt"), Rect { 100, 43, 18, 4 }, QStringLiteral("N° MVT"));
    for (int i = 0; i < 7; ++i)
        heading(h, QStringLiteral("lblCol%1").arg(i + 1), Rect { lefts[i], 43, 22, 4 },
            QLatin1String(heads[i]), Align::Right);
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 48, width, 0 });

    if (state_.FActivite == 1) {
        auto& d = r.detail(5);
        field(d, QStringLiteral("ppDBTxtCode"), Rect { 0, 0.5, 18, 4 }, QStringLiteral("ART_CODE"));
        field(d, QStringLiteral("ppDBTxtLibelle"), Rect { 19, 0.5, 80, 4 },
            QStringLiteral("ART_LIBELLE"));
        field(
            d, QStringLiteral("ppDBTxtMvtId"), Rect { 100, 0.5, 18, 4 }, QStringLiteral("MVT_ID"));
        const char* const names[] = { "ppQteEntree", "ppPUEntree", "ppTTCEntree", "ppQteSortie",
            "ppPUSortie", "ppTTCSortie", "ppStock" };
        // Indexes 0, 3 and 6 hold quantities and take the quantity format; the others are prices
        // or amounts.
        for (int i = 0; i < 7; ++i)
            cells_[i] = &number(d, QLatin1String(names[i]), Rect { lefts[i], 0.5, 22, 4 },
                i == 0 || i == 3 || i == 6 ? qte : pu);
        d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    }

    auto& s = r.summary(8);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    heading(s, QStringLiteral("lblTotalGeneral"), Rect { 60, 2.5, 40, 4 },
        QStringLiteral("TOTAL GENERAL "));
    // The totals reuse the left edges 164 and 234, so they stand under the two TOTAL TTC columns.
    auto* entries = &number(s, QStringLiteral("ppTotalEntrees"), Rect { 164, 2.5, 22, 4 }, pu);
    auto* exits = &number(s, QStringLiteral("ppTotalSorties"), Rect { 234, 2.5, 22, 4 }, pu);
    s.beforePrint = [this, entries, exits] {
        entries->value = entries_;
        exits->value = exits_;
    };
    // Both sums restart with each run of the report, or a second run would double them.
    r.beforePrint = [this] { entries_ = exits_ = 0; };
}

// Gives both sides their values on each line and lets visibility choose the side that shows. The
// cells are reused from line to line, so visibility is set again each time, for both sides.
void TrbFCorrE::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsMvt;
    const bool entry = entrySide();
    const double qty = ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    const bool withTaxes
        = ds.value(QStringLiteral("MVT_SANSTAXE")).toString().trimmed() == QLatin1String("O");
    // For an entry the comparison is true for cells 0 to 2; for an exit it is true for 3 to 5,
    // where both sides are false. Cell 6, the stock, is outside the loop and stays visible.
    for (int i = 0; i < 6; ++i)
        cells_[i]->visible = (i < 3) == entry;
    cells_[0]->value = cells_[3]->value = qty;
    // A line with no MVT_PUTTC shows the stored MVT_PU; otherwise the computed PUHT column is
    // used.
    cells_[1]->value = ds.value(QStringLiteral("MVT_PUTTC")).isNull()
        ? ds.value(QStringLiteral("MVT_PU"))
        : ds.value(QStringLiteral("PUHT"));
    cells_[2]->value = ds.value(withTaxes ? QStringLiteral("TTC") : QStringLiteral("TOTAL"));
    cells_[4]->value = ds.value(QStringLiteral("MVT_PU"));
    cells_[5]->value = ds.value(QStringLiteral("TOTAL"));
    const double stockIni = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble();
    // The stock after the movement: from an initial 20, a quantity of 5 gives 25 for an entry and
    // 15 for an exit.
    cells_[6]->value = entry ? stockIni + qty : stockIni - qty;
    // Each amount is rounded before it is added, so the total is a sum of rounded lines: with two
    // decimals kept, two lines of 1.004 add up to 2.00, not 2.008. The amount comes from the cell
    // on the visible side.
    const double amount = core::roundToValuePrecision(
        (entry ? cells_[2] : cells_[5])->value.toDouble(), state_.FNbDecimales);
    (entry ? entries_ : exits_) += amount;
}

TrbVariationStocks::TrbVariationStocks(WorkingState& state, TdmMain& dm, const QStringList& lines)
    : ReportHolder(state, dm, { &dm.ibtEtablissement })
    , ibdseta(dm.ibtEtablissement, QStringLiteral("ibdseta"))
    , ppDBPipelineEta(ibdseta, QStringLiteral("ppDBPipelineEta"))
    , ppReportVariationStocks(QStringLiteral("ppReportVariationStocks"))
{
    setWindowTitle(QStringLiteral("Tableau de variation des stocks"));
    ibdseta.setSelectSql(QStringLiteral("select * from etablissement "));
    // If the row can't be read the report is left without a layout, because buildReport takes its
    // figures from the open dataset.
    if (!openEditionData(ibdseta, false))
        return;
    buildReport(lines);
}

// Sets no pipeline and no detail band: the single line of figures is drawn in the page header, and
// the summary carries the two signatories.
void TrbVariationStocks::buildReport(const QStringList& lines)
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportVariationStocks;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    const QString amount = state_.FFormatMontant;
    const QString year = state_.FAnneeExercice;

    auto& h = r.pageHeader(80);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h, QStringLiteral("VARIATION DU STOCK AU 31 Décembre ") + year, 22, width, 120);
    heading(h, QStringLiteral("lblCompte"), Rect { 0, 36, 70, 4 },
        QStringLiteral("COMPTE CLASSE 3   "));
    heading(h, QStringLiteral("lblNumero"), Rect { 0, 40, 20, 4 }, QStringLiteral("NUMERO"));
    heading(h, QStringLiteral("lblLibelle"), Rect { 22, 40, 48, 4 }, QStringLiteral("LIBELLE   "));
    heading(h, QStringLiteral("lblStockIni"), Rect { 72, 36, 40, 4 },
        QStringLiteral("STOCK  au 1er janvier  ") + year, Align::Right);
    heading(h, QStringLiteral("lblStockFin"), Rect { 114, 36, 40, 4 },
        QStringLiteral("STOCK  au 31 décembre  ") + year, Align::Right);
    heading(h, QStringLiteral("lblVariation"), Rect { 156, 36, 30, 4 }, QStringLiteral("VARIATION"),
        Align::Right);
    heading(h, QStringLiteral("lblEcritures"), Rect { 190, 36, 90, 4 },
        QStringLiteral("Ecritures de FIN D'ANNEE    "));
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 45, width, 0 });
    // One line: the account, the two values and their difference, and the four lines.
    const bool lastPrice = state_.FCodeValorisation == QLatin1String("1");
    const double initial = ibdseta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble();
    // The closing value follows the valuation code: "1" takes ETA_STOCKDP and any other code takes
    // ETA_STOCKPMP. A null column reads as 0.
    const double final
        = ibdseta.value(lastPrice ? QStringLiteral("ETA_STOCKDP") : QStringLiteral("ETA_STOCKPMP"))
              .toDouble();
    label(h, QStringLiteral("ppNumCpt3"), Rect { 0, 47, 20, 4 },
        ibdseta.value(QStringLiteral("ETA_NUMCPT3")).toString());
    label(h, QStringLiteral("ppLibelleCpt3"), Rect { 22, 47, 48, 4 },
        ibdseta.value(QStringLiteral("ETA_LIBELLECPT3")).toString());
    number(h, QStringLiteral("ppStockIni"), Rect { 72, 47, 40, 4 }, amount).value = initial;
    number(h, QStringLiteral("ppStockFin"), Rect { 114, 47, 40, 4 }, amount).value = final;
    // Positive when the stock has grown: from 10000 to 12000 gives 2000, and from 10000 to 9000
    // gives -1000.
    number(h, QStringLiteral("ppVariation"), Rect { 156, 47, 30, 4 }, amount).value
        = final - initial;
    // The lines are 5 apart, at 47, 52, 57 and 62, which stays within the header's height of 80. A
    // list with fewer than four entries leaves the remaining labels blank.
    for (int i = 0; i < 4; ++i)
        label(h, QStringLiteral("ppLigne%1").arg(i + 1), Rect { 190, 47.0 + 5 * i, 94, 4 },
            lines.value(i));

    auto& s = r.summary(14);
    heading(
        s, QStringLiteral("lblTitreComptable"), Rect { 20, 2, 100, 4 }, globale::gTitreComptable);
    label(s, QStringLiteral("lblComptable"), Rect { 20, 7, 100, 4 }, globale::gComptable);
    heading(s, QStringLiteral("lblTitreGestionnaire"), Rect { 160, 2, 100, 4 },
        globale::gTitreGestionnaire);
    label(s, QStringLiteral("lblGestionnaire"), Rect { 160, 7, 100, 4 }, globale::gGestionnaire);
}

} // namespace stock
