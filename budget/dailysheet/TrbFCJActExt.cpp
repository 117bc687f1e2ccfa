/*
 * Lists the exits of one activity in a single landscape report, either those not yet marked as
 * edited or, for a reprint, the marked ones of a date range. The optional range decides the query,
 * the title and the period labels. The layout is built first, then the data is opened and the
 * header and summary values are filled in. New stock and display formats are set only while
 * printing. The caller checks the modal result, prints, and can then fetch the ids of the listed
 * movements to mark them.
 */
#include "budget/dailysheet/TrbFCJActExt.h"

#include "platform/core/DateFormat.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

using report::Align;
using report::Rect;

} // namespace

// An absent range means a new sheet. The account must be stored before buildReport(), which copies
// it into the summary, and the layout must exist before FormCreate() looks up its items by name.
TrbFCJActExt::TrbFCJActExt(stock::WorkingState& state, stock::TdmMain& dm,
    std::optional<std::pair<QDate, QDate>> reprintRange, const QString& account)
    : ReportHolder(state, dm, { &dm.ibtMouvement, &dm.ibtActivite })
    , ppReportFCJActExt(QStringLiteral("ppReportFCJActExt"))
    , range_(std::move(reprintRange))
    , account_(account)
    , ibdsMvtActExt(dm.ibtMouvement, QStringLiteral("ibdsMvtActExt"))
    , ibdsActivite(dm.ibtActivite, QStringLiteral("ibdsActivite"))
    , ppDBPipelineMvtActExt(ibdsMvtActExt, QStringLiteral("ppDBPipelineMvtActExt"))
{
    setObjectName(QStringLiteral("rbFCJActExt"));
    buildReport();
    FormCreate();
}

// Keeps exits 'S' and the corrections of type 'S' or 'M'; entries are left out, so the stock
// calculation in the detail band can always subtract. The outer join on unite keeps an article
// that has no unit.
void TrbFCJActExt::FormCreate()
{
    QString sql = QStringLiteral("select ") + stock::entryValueColumns(QStringLiteral("m"))
        + QStringLiteral(
            ", m.mvt_taxep, m.mvt_taxem, m.mar_id, m.mvt_type, a.art_id, m.art_id, m.mvt_date, "
            "m.mvt_id, a.art_libelle, a.uni_id, a.lai_id, m.mvt_onilait, a.art_pmp, a.art_dp, "
            "a.art_code, m.mvt_edfart, m.mvt_quantite, m.mvt_pu, m.mvt_rrr, m.mvt_escompte, "
            "m.mvt_observation, m.mvt_typecorr, m.mvt_stockini, u.uni_libelle as unilib "
            "from article a join mouvement m on m.art_id = a.art_id "
            "left outer join unite u on u.uni_id = a.uni_id "
            "where m.act_id = :act and (m.mvt_typesortie = '1' or m.mvt_typesortie is null) "
            "and ((m.mvt_type = 'S') or ((m.mvt_type = 'C') and (m.mvt_typecorr = 'S')) or "
            "((m.mvt_type = 'C') and (m.mvt_typecorr = 'M'))) ");
    // A reprint selects by movement date, both ends included. A new sheet has no date limit: each
    // exit of the activity still flagged 'N' is taken, however old.
    sql += range_ ? QStringLiteral("and m.mvt_edfcj = 'O' and m.mvt_date >= :datedebut and "
                                   "m.mvt_date <= :datefin ")
                  : QStringLiteral("and m.mvt_edfcj = 'N' ");
    ibdsMvtActExt.setSelectSql(sql + QStringLiteral("order by m.mvt_date, m.mvt_id"));
    ibdsMvtActExt.setParam(QStringLiteral("act"), state_.FActivite);
    // These two parameters occur only in the reprint's query text.
    if (range_) {
        ibdsMvtActExt.setParam(QStringLiteral("datedebut"), range_->first);
        ibdsMvtActExt.setParam(QStringLiteral("datefin"), range_->second);
    }
    // If the movements cannot be opened, the activity is not read and the captions stay unfilled.
    if (!openEditionData(ibdsMvtActExt))
        return;
    ibdsActivite.setSelectSql(QStringLiteral(
        "select act_libelle, act_sortiealim, act_sortieautre from activite where act_id = :act"));
    ibdsActivite.setParam(QStringLiteral("act"), state_.FActivite);
    if (!openEditionData(ibdsActivite, false))
        return;
    auto& r = ppReportFCJActExt;
    r.item<report::Label>(QStringLiteral("pplblActivite")).caption
        = ibdsActivite.value(QStringLiteral("ACT_LIBELLE")).toString();
    // Both totals are stored on the activity row; they are not summed from the exits listed, so
    // they can differ from the general total.
    r.item<report::Variable>(QStringLiteral("ppSortiesAlim")).value
        = ibdsActivite.value(QStringLiteral("ACT_SORTIEALIM")).toDouble();
    r.item<report::Variable>(QStringLiteral("ppSortiesAutre")).value
        = ibdsActivite.value(QStringLiteral("ACT_SORTIEAUTRE")).toDouble();
    r.item<report::Label>(QStringLiteral("pplblT")).caption = range_
        ? QStringLiteral("Réédition DE LA FEUILLE DE CONSOMMATION JOURNALIERE")
        : QStringLiteral("FEUILLE DE CONSOMMATION JOURNALIERE");
    // The four period labels are hidden on a new sheet, which has no period to show.
    for (const char* name : { "pplblDu", "pplbldu2", "pplblAu", "pplblau2" })
        r.item<report::Label>(QString::fromLatin1(name)).visible = range_.has_value();
    if (range_) {
        r.item<report::Label>(QStringLiteral("pplbldu2")).caption = core::formatDate(range_->first);
        r.item<report::Label>(QStringLiteral("pplblau2")).caption
            = core::formatDate(range_->second);
    }
}

// Returns the ids of the rows already loaded instead of querying again, so an exit entered after
// the report was opened is not among them. An empty list of rows gives an empty vector.
std::vector<qint64> TrbFCJActExt::printedMovements() const
{
    std::vector<qint64> ids;
    for (int i = 0; i < ibdsMvtActExt.recordCount(); ++i)
        ids.push_back(ibdsMvtActExt.valueAt(i, QStringLiteral("MVT_ID")).toInt64());
    return ids;
}

void TrbFCJActExt::buildReport()
{
    auto& r = ppReportFCJActExt;
    r.caption = QStringLiteral("Feuille de consommation journalière");
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineMvtActExt);
    const double width = printableWidth(r);
    auto& h = r.pageHeader(52);
    stock::addEstablishmentHeader(h, state_, width);
    h.addLabel(QStringLiteral("pplbldatet"), Rect { width - 45, 16, 45, 4 }, state_.FDateTravail);
    // The standard title only supplies its position here: it is hidden, and pplblT takes over its
    // rectangle so that FormCreate() can give it the wording of a new sheet or a reprint.
    auto& title = stock::addEditionTitle(h, QString(), 23, width, 130);
    title.visible = false;
    auto& t = h.addLabel(QStringLiteral("pplblT"), title.rect);
    t.align = Align::Center;
    t.font.bold = true;
    t.font.size = 10;
    h.addLabel(QStringLiteral("lblActivite"), Rect { 0, 33, 20, 4 }, QStringLiteral("ACTIVITE : "));
    h.addLabel(QStringLiteral("pplblActivite"), Rect { 20, 33, 80, 4 });
    h.addLabel(QStringLiteral("pplblDu"), Rect { 110, 33, 18, 4 }, QStringLiteral("Période du "));
    h.addLabel(QStringLiteral("pplbldu2"), Rect { 128, 33, 20, 4 });
    h.addLabel(QStringLiteral("pplblAu"), Rect { 149, 33, 6, 4 }, QStringLiteral("au "));
    h.addLabel(QStringLiteral("pplblau2"), Rect { 155, 33, 20, 4 });
    struct Column {
        const char* head;
        const char* field;
        double left;
        double width;
        bool right;
    };
    // One table drives both the headings and the detail texts, which keeps them aligned. The last
    // column ends at 187 + 60 = 247 and the stock column starts at width - 25, so the two stay
    // apart only if the printable width is at least 272.
    const Column columns[] = {
        { "DATE", "MVT_DATE", 0, 18, false },
        { "CODE ", "ART_CODE", 19, 14, false },
        { "DESIGNATION", "ART_LIBELLE", 34, 55, false },
        { "MESURE", "UNILIB", 90, 16, false },
        { "N° MVT", "MVT_ID", 107, 13, true },
        { "QUANTITE", "MVT_QUANTITE", 121, 20, true },
        { "PU HT", "MVT_PU", 142, 20, true },
        { "Montant TTC", "TOTAL", 163, 22, true },
        { "OBSERVATIONS", "MVT_OBSERVATION", 187, 60, false },
    };
    h.addLabel(QStringLiteral("lblArticle"), Rect { 34, 40, 55, 4 }, QStringLiteral("ARTICLE"));
    h.addLabel(QStringLiteral("lblSorties"), Rect { 121, 40, 64, 4 }, QStringLiteral("SORTIES  "))
        .align
        = Align::Center;
    h.addLabel(
         QStringLiteral("lblNouveau"), Rect { width - 25, 40, 25, 4 }, QStringLiteral("NOUVEAU"))
        .align
        = Align::Right;
    auto& d = r.detail(4.5);
    for (const Column& c : columns) {
        h.addLabel(QStringLiteral("lbl") + QString::fromLatin1(c.field),
             Rect { c.left, 45, c.width, 4 }, QString::fromUtf8(c.head))
            .align
            = c.right ? Align::Right : Align::Left;
        // The item name comes from the field, for example "ppDBTxtMVT_PU". The formats set before
        // printing look items up by these names, so a field renamed in the table must be renamed
        // there too.
        auto& text = d.addDBText(QStringLiteral("ppDBTxt") + QString::fromLatin1(c.field),
            Rect { c.left, 0, c.width, 4 }, QString::fromLatin1(c.field));
        text.align = c.right ? Align::Right : Align::Left;
    }
    h.addLabel(QStringLiteral("lblStock"), Rect { width - 25, 45, 25, 4 }, QStringLiteral("STOCK"))
        .align
        = Align::Right;
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 50, width, 0 });
    auto& stock = d.addVariable(QStringLiteral("ppnouveaustock"), Rect { width - 25, 0, 25, 4 });
    stock.align = Align::Right;
    // An initial stock of 30 and an exit of 4 give 26; a correction of -4 gives 34. The value is
    // computed per row because the query returns only the stock before the movement.
    d.beforePrint = [this] {
        ppReportFCJActExt.item<report::Variable>(QStringLiteral("ppnouveaustock")).value
            = ibdsMvtActExt.value(QStringLiteral("MVT_STOCKINI")).toDouble()
            - ibdsMvtActExt.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    };
    // Back to zero after each row, so the value of one movement is not carried beyond its line.
    d.afterPrint = [this] {
        ppReportFCJActExt.item<report::Variable>(QStringLiteral("ppnouveaustock")).value = 0.0;
    };

    auto& s = r.summary(22);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 0.5, width, 0 });
    s.addLabel(
         QStringLiteral("lblTotalGeneral"), Rect { 34, 2, 55, 4 }, QStringLiteral("TOTAL GENERAL "))
        .font.bold
        = true;
    // Shares left edge 163 and width 22 with the "Montant TTC" column, so the total stands under
    // its amounts. If that column moves, this rectangle must move with it.
    auto& total = s.addDBCalc(
        QStringLiteral("ppDBCalcTotal"), Rect { 163, 2, 22, 4 }, QStringLiteral("TOTAL"));
    total.align = Align::Right;
    s.addLabel(QStringLiteral("lblCompte"), Rect { 0, 8, 60, 4 },
        QStringLiteral("Compte d'imputation de la recette :"));
    // Takes the account as it was when the holder was created; a later change in the dialog does
    // not reach the report.
    s.addLabel(QStringLiteral("pplblCompte"), Rect { 61, 8, 40, 4 }, account_);
    s.addLabel(QStringLiteral("lblSortiesAlim"), Rect { 0, 13, 110, 4 },
        QStringLiteral("TOTAL DES SORTIES ALIMENTAIRES DEPUIS DEBUT ANNEE :    "));
    s.addVariable(QStringLiteral("ppSortiesAlim"), Rect { 110, 13, 30, 4 }).align = Align::Right;
    s.addLabel(QStringLiteral("lblSortiesAutre"), Rect { 0, 17, 110, 4 },
        QStringLiteral("TOTAL DES SORTIESAUTRES DEPUIS DEBUT ANNEE :    "));
    s.addVariable(QStringLiteral("ppSortiesAutre"), Rect { 110, 17, 30, 4 }).align = Align::Right;

    // Formats are read from the working state when printing starts and not when the layout is
    // built. Amounts and unit prices share one format, while the quantity and the new stock share
    // the other. The loops are separate because each lookup names the item's type: DBText, DBCalc
    // or Variable.
    r.beforePrint = [this] {
        auto& rep = ppReportFCJActExt;
        for (const char* name : { "ppDBTxtMVT_PU", "ppDBTxtTOTAL" })
            rep.item<report::DBText>(QString::fromLatin1(name)).displayFormat
                = state_.FFormatPUMilliers;
        for (const char* name : { "ppDBCalcTotal" })
            rep.item<report::DBCalc>(QString::fromLatin1(name)).displayFormat
                = state_.FFormatPUMilliers;
        for (const char* name : { "ppSortiesAlim", "ppSortiesAutre" })
            rep.item<report::Variable>(QString::fromLatin1(name)).displayFormat
                = state_.FFormatPUMilliers;
        rep.item<report::DBText>(QStringLiteral("ppDBTxtMVT_QUANTITE")).displayFormat
            = state_.FFormatQuantite;
        rep.item<report::Variable>(QStringLiteral("ppnouveaustock")).displayFormat
            = state_.FFormatQuantite;
    };
}

} // namespace budget
