/*
 * Prints the upward and downward stock corrections of a period as a landscape list. The
 * constructor lays out the report, gives the dataset its statement, binds the parameters and opens
 * it; the pipeline then feeds the rows to the detail band. Quantity, amount and new stock have no
 * database field behind their cells: a handler computes them from the dataset's current row just
 * before the line prints. One DatedChoice drives the statement, the bound values and the page
 * heading, so the three must keep using the same copy.
 */
#include "editions/lists/TrbListeAjustements.h"

#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

namespace
{

// Indexed by the edition number, so the entries stay in step with the lines of editions(). The
// movement number comes last to settle the order of lines that share a date and an article.
const char* const kOrders[] = {
    "order by m.mvt_date, a.art_libelle, m.mvt_id",
    "order by m.mvt_date, a.art_code, m.mvt_id",
    "order by m.mvt_id",
};

} // namespace

const QStringList& TrbListeAjustements::editions()
{
    // The position of a line is the edition number that statement() receives; a line added here
    // needs its order in kOrders and a wider range test there.
    static const QStringList lines {
        QStringLiteral("Liste des ajustements par Date et par Article (triée par Libellé article)"),
        QStringLiteral("Liste des ajustements par Date et par Article (triée sur le Code article)"),
        QStringLiteral("Liste des ajustements par Numéro de mouvement"),
    };
    return lines;
}

QString TrbListeAjustements::statement(const DatedChoice& choice)
{
    // An edition outside 0 to 2 falls back to the first order: 3 or -1 gives 0, and kOrders is not
    // read past its end.
    const int e = choice.edition >= 0 && choice.edition < 3 ? choice.edition : 0;
    // The inner join leaves out a movement without an article, while the outer join keeps an
    // article without a unit. Both dates are included in the period.
    return QStringLiteral("select ") + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, a.uni_id, a.loc_id, a.art_stockmini, "
                         "u.uni_libelle, ")
        + exitValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "left outer join unite u on (a.uni_id = u.uni_id) "
                         "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin "
                         "and ((m.mvt_type = 'C') and ((m.mvt_typecorr = 'M') or "
                         "(m.mvt_typecorr = 'P'))) and (m.act_id = :act) ")
        + locationCondition(choice) + QLatin1Char(' ') + QString::fromLatin1(kOrders[e]);
}

TrbListeAjustements::TrbListeAjustements(
    WorkingState& state, TdmMain& dm, const DatedChoice& choice)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , choice_(choice)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReportListeAjustements(QStringLiteral("ppReportListeAjustements"))
{
    // Set before buildReport, which copies the window title into the report's caption.
    setWindowTitle(QStringLiteral("Edition Liste des ajustements"));
    buildReport();
    ibdsArticles.setSelectSql(statement(choice_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), choice_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), choice_.end);
    ibdsArticles.setParam(QStringLiteral("act"), choice_.activityId);
    // Goes with locationCondition in statement(): both must receive the same choice, or the text
    // and its parameters would disagree.
    bindLocation(ibdsArticles, choice_);
    openEditionData(ibdsArticles);
}

void TrbListeAjustements::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportListeAjustements;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = state_.FFormatQuantite;

    auto& h = addDatedListHeader(r, state_, 50, QStringLiteral("LISTE DES AJUSTEMENTS DE STOCK"),
        100, choice_.start, choice_.end, choice_.locationShown, choice_.locationLabel);
    headings(h, 40,
        { { "lblDesignation", "DESIGNATION", 0, 60 },
            { "lblQuantite", "QUANTITE", 95, 20, Align::Right },
            { "lblPUHT", "PU HT", 116, 20, Align::Right },
            { "lblMontantTTC", "Montant TTC", 137, 22, Align::Right },
            { "lblJustificatif", "JUSTIFICATIF", 162, 46 }, { "lblNumMvt", "N° MVT", 210, 16 },
            { "lblAncienStock", "ANCIEN STOCK", 227, 28, Align::Right },
            { "lblNouveauStock", "NOUVEAU STOCK ", 256, 28, Align::Right } });
    headings(h, 44,
        { { "lblDate", "DATE", 0, 20 }, { "lblCodeArticle", "CODE ARTICLE", 56, 22 },
            { "lblMesure", "MESURE", 80, 14 } });
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 49, width, 0 });

    // Two rows of 4 mm, at 0.5 and 4.5, under the two rows of headings at 40 and 44.
    auto& d = r.detail(9);
    field(
        d, QStringLiteral("ppDBTxtLibelle"), Rect { 0, 0.5, 94, 4 }, QStringLiteral("ART_LIBELLE"));
    // The address is kept because the cell has no field: ppDetailBand1BeforePrint writes its value
    // for each line.
    ppquantite_ = &number(d, QStringLiteral("ppquantite"), Rect { 95, 0.5, 20, 4 }, qte);
    field(d, QStringLiteral("ppDBTxtPU"), Rect { 116, 0.5, 20, 4 }, QStringLiteral("MVT_PU"), pu,
        Align::Right);
    ppMontantTTC_ = &number(d, QStringLiteral("ppMontantTTC"), Rect { 137, 0.5, 22, 4 }, pu);
    // Wide enough for the 30 characters of a justification.
    field(d, QStringLiteral("ppDBTxtJustificatif"), Rect { 162, 0.5, 46, 4 },
        QStringLiteral("MVT_OBSERVATION"));
    field(d, QStringLiteral("ppDBTxtMvtId"), Rect { 210, 0.5, 16, 4 }, QStringLiteral("MVT_ID"));
    field(d, QStringLiteral("ppDBTxtStockIni"), Rect { 227, 0.5, 28, 4 },
        QStringLiteral("MVT_STOCKINI"), qte, Align::Right);
    ppNouvStock_ = &number(d, QStringLiteral("ppNouvStock"), Rect { 256, 0.5, 28, 4 }, qte);
    field(d, QStringLiteral("ppDBTxtDate"), Rect { 0, 4.5, 20, 4 }, QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtCode"), Rect { 56, 4.5, 22, 4 }, QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("UNICOD"), Rect { 80, 4.5, 14, 4 }, QStringLiteral("UNI_LIBELLE"));
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    d.afterPrint = [this] { ppNouvStock_->value = 0.0; };
}

void TrbListeAjustements::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsArticles;
    // Downward adjustments print their quantity and amount negative.
    const double sign
        = ds.value(QStringLiteral("MVT_TYPECORR")).toString().trimmed() == QLatin1String("M") ? -1
                                                                                              : 1;
    // A type "M" with a quantity of 5 gives -5, a type "P" gives 5; the statement lets no other
    // correction type through. The type is trimmed so that padding blanks do not defeat the
    // comparison.
    const double quantity = sign * ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    ppquantite_->value = quantity;
    ppMontantTTC_->value = sign * ds.value(QStringLiteral("TOTAL")).toDouble();
    // The signed quantity is added to the stock before the movement: from 20, an "M" of 5 gives 15
    // and a "P" of 5 gives 25.
    ppNouvStock_->value = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble() + quantity;
}

} // namespace stock
