/*
 * Builds and prints the list of Onilait entries of a period in one of three sort orders. The
 * constructor lays out the report, then FormCreate() opens the query that statement() writes for
 * the same order. While the report prints, the band handlers fill the computed elements from the
 * current row of ibdsArticles and keep the totals: each line adds to its group, each group footer
 * adds the group to the grand totals, and the summary prints these. The totals therefore depend on
 * the order in which the bands are printed and on rows sorted to suit the group.
 */
#include "stockcore/onilait/TrbListeEntreesOnilait.h"

#include <tuple>

#include "platform/core/Rounding.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/MovementLine.h"

namespace stock
{

namespace
{

// The select list common to the three orders. TOTALHT, which the totals read, is not named here
// and has to come from entryValueColumns(). The space at the end separates the list from the
// "from" that statement() appends.
QString columns()
{
    return QStringLiteral("select m.mvt_id, m.mvt_date, m.mvt_type, m.mvt_typecorr, "
                          "m.mvt_quantite, m.mvt_pu, m.mvt_rrr, m.mvt_escompte, m.mvt_stockini, "
                          "m.mvt_observation, m.mvt_onilait, m.mvt_sanstaxe, m.fou_id, m.mar_id, "
                          "a.art_id, a.art_code, a.art_libelle, a.lai_id, o.lai_code, "
                          "u.uni_libelle, f.fou_libelle, r.mar_code, r.mar_type, ")
        + entryValueColumns() + QStringLiteral(" ");
}

// These helpers place an element and give it the list's small type; the reference they return lets
// buildReport() keep a pointer to the elements that the handlers fill.
report::Label& label(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption = {}, report::Align align = report::Align::Left)
{
    auto& l = band.addLabel(name, rect, caption);
    l.align = align;
    l.font.size = 7;
    return l;
}

report::DBText& field(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& fieldName, const QString& format = {}, report::Align align = report::Align::Left)
{
    auto& t = band.addDBText(name, rect, fieldName);
    t.displayFormat = format;
    t.align = align;
    t.font.size = 7;
    return t;
}

// For values computed while printing: a Variable has no field name, so a handler has to set its
// value before its band is printed.
report::Variable& number(
    report::Band& band, const QString& name, const report::Rect& rect, const QString& format)
{
    auto& v = band.addVariable(name, rect, report::Variable::DataType::Double);
    v.displayFormat = format;
    v.align = report::Align::Right;
    v.font.size = 7;
    return v;
}

report::Label& heading(report::Band& band, const QString& name, const report::Rect& rect,
    const QString& caption, report::Align align = report::Align::Left)
{
    auto& l = label(band, name, rect, caption, align);
    l.font.bold = true;
    return l;
}

} // namespace

// Assembles the query from parts shared by all orders and two that depend on the sort: the joins
// on code and supplier, and the final order. Each part ends with a space so that the next one can
// follow it. The aliases are those that columns() uses.
QString TrbListeEntreesOnilait::statement(Sort sort)
{
    QString sql = columns() + QStringLiteral("from mouvement m ");
    sql += QStringLiteral("inner join article a on (a.art_id = m.art_id) ");
    // By code an article whose code row is missing is left out; by supplier a movement
    // without supplier is. An article whose code is 0 is not a milk-subsidy article.
    if (sort == Sort::Code)
        sql += QStringLiteral("inner join onilait o on (o.lai_id = a.lai_id) "
                              "left outer join fournisseur f on (f.fou_id = m.fou_id) ");
    else
        sql += QStringLiteral("left outer join onilait o on (o.lai_id = a.lai_id) "
                              "inner join fournisseur f on (f.fou_id = m.fou_id) ");
    // Outer joins, so an entry whose article has no unit or that belongs to no market is still
    // listed, with these columns empty.
    sql += QStringLiteral("left outer join unite u on (u.uni_id = a.uni_id) "
                          "left outer join marche r on (r.mar_id = m.mar_id) ");
    // Both dates are included. Entries ('E') are taken together with the corrections ('C') whose
    // corrected type is 'E' or 'P'; a correction of any other type is left out. The last condition
    // leaves only the kinds B, T and R, which the handlers of the detail band tell apart.
    sql += QStringLiteral(
        "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin and a.lai_id is not null "
        "and a.lai_id <> 0 "
        "and ((m.mvt_type = 'E') or ((m.mvt_type = 'C') and (m.mvt_typecorr = 'E')) "
        "or ((m.mvt_type = 'C') and (m.mvt_typecorr = 'P'))) "
        "and ((m.mvt_onilait = 'B') or (m.mvt_onilait = 'T') or (m.mvt_onilait = 'R')) ");
    // The column on which buildReport() groups has to keep its rows together here: the code or the
    // supplier's label comes first in its own order. By date the supplier comes second, which
    // gives runs of one supplier and not one group for each. The movement's mvt_id comes last so
    // that entries alike in the other columns keep a fixed order.
    switch (sort) {
    case Sort::Code:
        sql += QStringLiteral("order by o.lai_code, m.mvt_date, a.art_libelle, m.mvt_id");
        break;
    case Sort::Supplier:
        sql += QStringLiteral("order by f.fou_libelle, m.mvt_date, a.art_libelle, m.mvt_id");
        break;
    case Sort::Date:
        sql += QStringLiteral("order by m.mvt_date, f.fou_libelle, a.art_libelle, m.mvt_id");
        break;
    }
    return sql;
}

// The sort and the period are stored before buildReport() and FormCreate() run, as both read them:
// the layout for its group and its dates, the query for its text and its parameters.
TrbListeEntreesOnilait::TrbListeEntreesOnilait(WorkingState& state, TdmMain& dm,
    const OnilaitPeriod& period, Sort sort, const QString& reportName)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , period_(period)
    , sort_(sort)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , pipeline_(ibdsArticles, QStringLiteral("ppDBPipeline1"))
    , ppReport(reportName)
{
    setWindowTitle(QStringLiteral("Edition Liste des entrées Onilait"));
    buildReport();
    FormCreate();
}

// The parameters can be set only once the statement that names them is in place, and both must be
// there before the data is opened.
void TrbListeEntreesOnilait::FormCreate()
{
    ibdsArticles.close();
    ibdsArticles.setSelectSql(statement(sort_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), period_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), period_.end);
    openEditionData(ibdsArticles);
}

void TrbListeEntreesOnilait::buildReport()
{
    using report::Align;
    using report::Rect;
    ppReport.caption = QStringLiteral("Edition Liste des entrées Onilait");
    ppReport.setPipeline(&pipeline_);
    const double width = printableWidth(ppReport);
    // Amounts and unit prices share the first format, quantities and stock the second; both come
    // from the working state, so the list follows its settings.
    const QString puFormat = state_.FFormatPUMilliers;
    const QString qteFormat = state_.FFormatQuantite;

    // Page header: the establishment, the title, the period, the group and the headings.
    auto& h = ppReport.pageHeader(52);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h, QStringLiteral("LISTE DES ENTREES ONILAIT"), 22, width, 90);
    h.addLabel(
        QStringLiteral("lblPeriodeDu"), Rect { 55, 31, 18, 4 }, QStringLiteral("Période du "));
    // The header prints firstDay and lastDay, while the query is bound to start and end; the two
    // pairs have to describe the same period.
    h.addLabel(QStringLiteral("pplbldebutperiode"), Rect { 73, 31, 32, 4 }, period_.firstDay);
    h.addLabel(QStringLiteral("lblPeriodeAu"), Rect { 106, 31, 6, 4 }, QStringLiteral("au "));
    h.addLabel(QStringLiteral("pplblfinperiode"), Rect { 112, 31, 35, 4 }, period_.lastDay);
    // By code or by supplier the page header names the group. By date nothing is printed here,
    // because the supplier can change from one line to the next; each line carries its supplier
    // anyway.
    if (sort_ == Sort::Code) {
        h.addLabel(
             QStringLiteral("lblGroupe"), Rect { 0, 37, 22, 4 }, QStringLiteral("Code Onilait : "))
            .font.bold
            = true;
        h.addDBText(
             QStringLiteral("ppDBTxtGroupe"), Rect { 22, 37, 40, 4 }, QStringLiteral("LAI_CODE"))
            .font.bold
            = true;
    } else if (sort_ == Sort::Supplier) {
        h.addLabel(
             QStringLiteral("lblGroupe"), Rect { 0, 37, 22, 4 }, QStringLiteral("Fournisseur : "))
            .font.bold
            = true;
        h.addDBText(
             QStringLiteral("ppDBTxtGroupe"), Rect { 22, 37, 80, 4 }, QStringLiteral("FOU_LIBELLE"))
            .font.bold
            = true;
    }
    // The headings stand on two rows, at 42 and 46, like the two rows of each entry. A column
    // moved here has to be moved in the detail band as well: QUANTITE, for example, is at 51 with
    // a width of 18 in both.
    heading(
        h, QStringLiteral("lblDesignation"), Rect { 0, 42, 45, 4 }, QStringLiteral("DESIGNATION"));
    heading(h, QStringLiteral("lblQuantite"), Rect { 51, 42, 18, 4 }, QStringLiteral("QUANTITE"),
        Align::Right);
    heading(h, QStringLiteral("lblPUHT"), Rect { 70, 42, 16, 4 }, QStringLiteral("PU HT"),
        Align::Right);
    heading(h, QStringLiteral("lblMontantTTC"), Rect { 87, 42, 19, 4 },
        QStringLiteral("Montant TTC"), Align::Right);
    heading(h, QStringLiteral("lblFournisseur"), Rect { 108, 42, 18, 4 },
        QStringLiteral("FOURNISSEUR"));
    heading(h, QStringLiteral("lblFouCode"), Rect { 127, 42, 12, 4 }, QStringLiteral("CODE"));
    heading(h, QStringLiteral("lblNumMvt"), Rect { 150, 42, 16, 4 }, QStringLiteral("N° MVT"));
    heading(h, QStringLiteral("lblNouveauStock"), Rect { 168, 42, 28, 4 },
        QStringLiteral("NOUVEAU STOCK "), Align::Right);
    heading(h, QStringLiteral("lblDate"), Rect { 2, 46, 15, 4 }, QStringLiteral("DATE"));
    heading(h, QStringLiteral("lblCode"), Rect { 18, 46, 8, 4 }, QStringLiteral("CODE "));
    heading(h, QStringLiteral("lblArticle"), Rect { 26, 46, 12, 4 }, QStringLiteral("ARTICLE"));
    heading(h, QStringLiteral("lblMesure"), Rect { 38, 46, 12, 4 }, QStringLiteral("MESURE"));
    heading(h, QStringLiteral("lblRRRESC"), Rect { 68, 46, 19, 4 }, QStringLiteral("RRR% & ESC%"),
        Align::Right);
    heading(h, QStringLiteral("lblFouLibelle"), Rect { 108, 46, 20, 4 }, QStringLiteral("LIBELLE"));
    heading(h, QStringLiteral("lblObservations"), Rect { 150, 46, 18, 4 },
        QStringLiteral("OBSERVATIONS"));
    // One heading for three places in the detail: 168 to 176, the code from 176 to 188, and 188 to
    // 196.
    heading(h, QStringLiteral("lblGCOAM"), Rect { 168, 46, 28, 4 }, QStringLiteral("(GC) (O) (AM)"),
        Align::Right);
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 51, width, 0 });

    // The group of the sort order: the code, the supplier, or each run of one supplier.
    const QString key = sort_ == Sort::Code ? QStringLiteral("LAI_CODE")
        : sort_ == Sort::Supplier           ? QStringLiteral("FOU_LIBELLE")
                                            : QStringLiteral("FOU_ID");
    // By date a new group starts whenever FOU_ID changes. Suppliers 3, 3, 5 on one day and 5, 3 on
    // the next give three groups: 3, then 5 across both days, then 3 again, so a supplier can have
    // several footers.
    auto& group = ppReport.addGroup(QStringLiteral("ppGroup1"), key);

    // Each entry on two rows.
    auto& d = ppReport.detail(9.5);
    field(
        d, QStringLiteral("ppDBTxtLibelle"), Rect { 0, 0.5, 49, 4 }, QStringLiteral("ART_LIBELLE"));
    // The mark fills the gap of 2 between the label, which ends at 49, and the quantity, which
    // starts at 51. The pointer is kept because the caption changes with each entry.
    ppLblNonAide_ = &label(d, QStringLiteral("ppLblNonAide"), Rect { 49, 0.5, 2, 4 });
    field(d, QStringLiteral("ppDBTxtQuantite"), Rect { 51, 0.5, 18, 4 },
        QStringLiteral("MVT_QUANTITE"), qteFormat, Align::Right);
    field(d, QStringLiteral("ppDBTxtPU"), Rect { 70, 0.5, 16, 4 }, QStringLiteral("MVT_PU"),
        puFormat, Align::Right);
    ppLigneMontant_ = &number(d, QStringLiteral("TTC"), Rect { 87, 0.5, 19, 4 }, puFormat);
    field(d, QStringLiteral("ppDBTxtFouId"), Rect { 127, 0.5, 20, 4 }, QStringLiteral("FOU_ID"));
    field(d, QStringLiteral("ppDBTxtMvtId"), Rect { 150, 0.5, 16, 4 }, QStringLiteral("MVT_ID"));
    ppNouveauStock_
        = &number(d, QStringLiteral("ppNouveauStock"), Rect { 168, 0.5, 28, 4 }, qteFormat);
    // The second row starts at 5 and ends at 9, within the band's 9.5. Its first 2 units are kept
    // for the correction mark, which is why the date starts at 2.
    ppLblCorrection_ = &label(d, QStringLiteral("ppLblCorrection"), Rect { 0, 5, 2, 4 });
    field(d, QStringLiteral("ppDBTxtDate"), Rect { 2, 5, 15, 4 }, QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtCode"), Rect { 18, 5, 19, 4 }, QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("ppDBTxtUnite"), Rect { 38, 5, 12, 4 }, QStringLiteral("UNI_LIBELLE"));
    // The two rates sit side by side, 68 to 77 and 78 to 87, under their common heading of 68 to
    // 87.
    ppLblRRR_ = &label(d, QStringLiteral("ppLblRRR"), Rect { 68, 5, 9, 4 }, {}, Align::Right);
    ppLblEscompte_
        = &label(d, QStringLiteral("ppLblEscompte"), Rect { 78, 5, 9, 4 }, {}, Align::Right);
    field(d, QStringLiteral("ppDBTxtFouLibelle"), Rect { 108, 5, 41, 4 },
        QStringLiteral("FOU_LIBELLE"));
    ppLblObservation_ = &label(d, QStringLiteral("ppLblObservation"), Rect { 150, 5, 18, 4 });
    ppLblGC_ = &label(d, QStringLiteral("ppLblGC"), Rect { 168, 5, 8, 4 });
    field(d, QStringLiteral("ppDBTxtLaiCode"), Rect { 176, 5, 12, 4 }, QStringLiteral("LAI_CODE"));
    ppLblAM_ = &label(d, QStringLiteral("ppLblAM"), Rect { 188, 5, 8, 4 });
    // The values are set before the band is printed and the totals taken after it, while the
    // dataset is still on the same row.
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    d.afterPrint = [this] { ppDetailBand1AfterPrint(); };

    // Group footer: the group's two totals.
    const bool byCode = sort_ == Sort::Code;
    auto& f = group.footer();
    f.height = 11;
    f.addLine(QStringLiteral("linGroupe"), Rect { 0, 0.5, width, 0 });
    // By date the group is a supplier as well, so everything but the code order uses the supplier
    // wording.
    label(f, QStringLiteral("lblTotalGroupe"), Rect { 0, 1.5, 66, 4 },
        byCode ? QStringLiteral("TOTAL DES ENTREES POUR CATEGORIE")
               : QStringLiteral("TOTAL DES ENTREES POUR FOURNISSEUR"),
        Align::Right);
    label(f, QStringLiteral("lblTotalAideGroupe"), Rect { 0, 6, 66, 4 },
        byCode ? QStringLiteral("TOTAL DES ENTREES BENEFICIANT DE L'AIDE POUR CATEGORIE")
               : QStringLiteral("TOTAL DES ENTREES BENEFICIANT DE L'AIDE POUR FOURNISSEUR"),
        Align::Right);
    // Only the code order repeats the key beside its totals, in the space from 67 to 79 before the
    // colon at 80.
    if (byCode) {
        field(f, QStringLiteral("ppDBTxtCodeTotal"), Rect { 67, 1.5, 12, 4 },
            QStringLiteral("LAI_CODE"));
        field(f, QStringLiteral("ppDBTxtCodeTotalAide"), Rect { 67, 6, 12, 4 },
            QStringLiteral("LAI_CODE"));
    }
    label(f, QStringLiteral("lblDeuxPoints1"), Rect { 80, 1.5, 3, 4 }, QStringLiteral(":"));
    label(f, QStringLiteral("lblDeuxPoints2"), Rect { 80, 6, 3, 4 }, QStringLiteral(":"));
    // Both totals end at 106 (84 + 22), the right edge of the amounts above them (87 + 19).
    ppsomTTC_ = &number(f, QStringLiteral("ppsomTTC"), Rect { 84, 1.5, 22, 4 }, puFormat);
    pptotalAIDE_ = &number(f, QStringLiteral("pptotalAIDE"), Rect { 84, 6, 22, 4 }, puFormat);
    f.beforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    f.afterPrint = [this] { ppGroupFooterBand1AfterPrint(); };

    // Summary: the totals of the period.
    auto& s = ppReport.summary(16);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    heading(s, QStringLiteral("lblTotalEntrees"), Rect { 0, 3, 48, 4 },
        QStringLiteral("TOTAL DES ENTREES ONILAIT : "));
    heading(s, QStringLiteral("lblHT"), Rect { 49, 3, 6, 4 }, QStringLiteral("HT"));
    // The first row of the summary reads as a sum, HT + Taxes = TTC, and the aided total below
    // uses the same place as the TTC, 137 to 165, so the two can be compared.
    ppTotalHT_ = &number(s, QStringLiteral("ppDBCalcTotalHT"), Rect { 55, 3, 26, 4 }, puFormat);
    heading(s, QStringLiteral("lblPlus"), Rect { 83, 3, 3, 4 }, QStringLiteral("+"));
    heading(s, QStringLiteral("lblTaxes"), Rect { 87, 3, 10, 4 }, QStringLiteral("Taxes"));
    ppTaxes_ = &number(s, QStringLiteral("ppTaxes"), Rect { 97, 3, 26, 4 }, puFormat);
    heading(s, QStringLiteral("lblEgal"), Rect { 125, 3, 3, 4 }, QStringLiteral("="));
    heading(s, QStringLiteral("lblTTC"), Rect { 129, 3, 8, 4 }, QStringLiteral("TTC"));
    pptotale_ = &number(s, QStringLiteral("pptotale"), Rect { 137, 3, 28, 4 }, puFormat);
    heading(s, QStringLiteral("lblTotalAide"), Rect { 0, 9, 70, 4 },
        QStringLiteral("TOTAL DES ENTREES BENEFICIANT DE L'AIDE : "));
    heading(s, QStringLiteral("lblTTCAide"), Rect { 129, 9, 8, 4 }, QStringLiteral("TTC"));
    pptotaleAide_ = &number(s, QStringLiteral("pptotaleAide"), Rect { 137, 9, 28, 4 }, puFormat);
    // number() sets the size but not the weight, so the grand totals are made bold here.
    for (auto* v : { ppTotalHT_, ppTaxes_, pptotale_, pptotaleAide_ })
        v->font.bold = true;
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    ppReport.beforePrint = [this] { ppReportBeforePrint(); };
}

// Without this, a second run of the same report would add to the totals of the first.
void TrbListeEntreesOnilait::ppReportBeforePrint()
{
    groupTotal_ = groupAid_ = grandTotal_ = grandAid_ = grandHT_ = 0;
}

// The printed amount and the totals both go through here, so what is added up is what the line
// shows before formatting.
double TrbListeEntreesOnilait::lineAmount() const
{
    return movementline::printedAmount(ibdsArticles);
}

// Fills the elements that no single field provides. It only reads the current row and adds nothing
// to the totals, which is left to the handler that runs after the line.
void TrbListeEntreesOnilait::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsArticles;
    const QString kind = ds.value(QStringLiteral("MVT_ONILAIT")).toString().trimmed();
    ppLigneMontant_->value = lineAmount();
    // The star marks the entries of kind R, the ones that ppDetailBand1AfterPrint() leaves out of
    // the aided total; the query lets only B, T and R through.
    ppLblNonAide_->caption = kind == QLatin1String("R") ? QStringLiteral("*") : QString();
    ppLblCorrection_->caption = movementline::correctionMark(ds);
    // The stock after the movement: 40 in stock and a quantity of 12 give 52, and a quantity of -5
    // gives 35.
    ppNouveauStock_->value = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble()
        + ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    ppLblRRR_->caption = movementline::rate(ds, QStringLiteral("MVT_RRR"));
    ppLblEscompte_->caption = movementline::rate(ds, QStringLiteral("MVT_ESCOMPTE"));
    ppLblObservation_->caption = movementline::observation(ds);
    // contractPlaces() returns both captions together, the first for the place left of the code
    // and the second for the place right of it.
    std::tie(ppLblGC_->caption, ppLblAM_->caption) = movementline::contractPlaces(ds);
}

void TrbListeEntreesOnilait::ppDetailBand1AfterPrint()
{
    const double amount = lineAmount();
    // The total of amounts adds each amount at the unit-price precision; the total of the
    // entries that benefit from the aid adds it as it is.
    groupTotal_ += core::roundToValuePrecision(amount, state_.FNbDecimales);
    const QString kind = ibdsArticles.value(QStringLiteral("MVT_ONILAIT")).toString().trimmed();
    // Kinds B and T count towards the aid; R counts only in the group total.
    if (kind == QLatin1String("B") || kind == QLatin1String("T"))
        groupAid_ += amount;
    // The amount before tax goes straight to the grand total, as no group footer prints it.
    grandHT_ += ibdsArticles.value(QStringLiteral("TOTALHT")).toDouble();
}

// Runs after the last line of the group, when both sums are complete and not yet reset.
void TrbListeEntreesOnilait::ppGroupFooterBand1BeforePrint()
{
    ppsomTTC_->value = groupTotal_;
    pptotalAIDE_->value = groupAid_;
}

// Passes the group's sums on to the grand totals, then clears them for the next group. It has to
// run after the footer is printed, since clearing them earlier would print zeros.
void TrbListeEntreesOnilait::ppGroupFooterBand1AfterPrint()
{
    grandTotal_ += groupTotal_;
    grandAid_ += groupAid_;
    groupTotal_ = groupAid_ = 0;
}

// Relies on the last group footer having been printed, as that is when the last group enters
// grandTotal_ and grandAid_.
void TrbListeEntreesOnilait::ppSummaryBand1BeforePrint()
{
    ppTotalHT_->value = grandHT_;
    // The taxes are a difference and not a sum of their own: 1055 with tax and 1000 before tax
    // give 55. The three figures therefore agree, and any rounding of the line amounts ends up in
    // the taxes.
    ppTaxes_->value = grandTotal_ - grandHT_;
    pptotale_->value = grandTotal_;
    pptotaleAide_->value = grandAid_;
}

} // namespace stock
