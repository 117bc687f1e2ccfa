/*
 * Fills three report pages from four datasets, each on its own transaction. The constructor lays
 * out the pages before FormCreate() opens the data, and the caller must look at the modal result
 * before printing. Page 1 is then reopened with another query for the corrections or the sheet.
 * The dishes and the page numbers have to be set before pages 2 and 3 are printed, the numbers
 * after page 1, whose page count they need. During printing, the before-print methods combine the
 * rows into figures and write them into report items found by name.
 */
#include "budget/dailysheet/TrbFCJ.h"

#include <cmath>

#include "platform/core/DateFormat.h"
#include "platform/core/Rounding.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace budget
{

namespace
{

const QString kFcj = QStringLiteral("select * from FCJ where fcj_date = :datetravail");
// Joins effectif twice: e brings the 'T' headcounts, which carry no date condition, and f the 'J'
// headcounts of the day. The conditions on both sit in the outer joins, so a category without
// headcounts keeps its line with nulls; moved to the where clause they would drop it.
const QString kCategories = QStringLiteral(
    "select c.cat_regime, c.cat_libelle, e.eff_nbtmidi, e.eff_nbtsoir, f.eff_nbrmidi, "
    "f.eff_nbrsoir, c.cat_code from categorie c "
    "left outer join effectif e on c.cat_code = e.cat_code and e.eff_type = 'T' "
    "and e.act_id = :act "
    "left outer join effectif f on c.cat_code = f.cat_code and f.eff_type = 'J' "
    "and f.act_id = :act and f.eff_date = :dt "
    "where (c.cat_regime = 'F' and c.cat_type = '1') or (c.cat_regime = 'F' and "
    "c.cat_type = '4') or (c.cat_regime = 'T' and c.cat_type = '2') "
    "or (c.cat_regime = 'T' and c.cat_type = '4') order by c.cat_code");
// The join on a constant puts the label of activity 1 on the establishment row. Without such an
// activity the row still comes back, with a null label.
const QString kEtablissement
    = QStringLiteral("select e.eta_stockttcini, a.act_libelle from etablissement e "
                     "left outer join activite a on a.act_id = 1");

// Decides the side of page 1 on which a movement falls. A correction 'C' follows its correction
// type: 'E' and 'P' are entries. Whatever is not recognised here, such as 'S' or a 'C' with 'M',
// is treated as an exit.
bool isEntry(const QString& type, const QString& correction)
{
    return type == QLatin1String("E")
        || (type == QLatin1String("C")
            && (correction == QLatin1String("E") || correction == QLatin1String("P")));
}

} // namespace

// The pages are built before FormCreate(), which writes the activity label into items of all
// three.
TrbFCJ::TrbFCJ(stock::WorkingState& state, stock::TdmMain& dm, const QDate& day, bool reprint)
    : ReportHolder(
        state, dm, { &dm.ibtMouvement, &dm.ibtFCJ, &dm.ibTransaction1, &dm.ibtEtablissement })
    , ppReportFCJ(QStringLiteral("ppReportFCJ"))
    , ppReportFCJ2(QStringLiteral("ppReportFCJ2"))
    , ppReportFCJ3(QStringLiteral("ppReportFCJ3"))
    , day_(day)
    , reprint_(reprint)
    , year_(state.FAnneeExercice.toInt())
    , ibdsMvt(dm.ibtMouvement, QStringLiteral("ibdsMvt"))
    , ibdsFCJ(dm.ibtFCJ, QStringLiteral("ibdsFCJ"))
    , ibqryCat(dm.ibTransaction1, QStringLiteral("ibqryCat"))
    , ibdseta(dm.ibtEtablissement, QStringLiteral("ibdseta"))
    , ppDBPipelineMvt(ibdsMvt, QStringLiteral("ppDBPipelineMvt"))
    , ppDBPipelineFCJ(ibdsFCJ, QStringLiteral("ppDBPipelineFCJ"))
    , ppDBPipelinecat(ibqryCat, QStringLiteral("ppDBPipelinecat"))
{
    setObjectName(QStringLiteral("rbFCJ"));
    buildPage1();
    buildPage2();
    buildPage3();
    FormCreate();
}

// From 2007 a movement belongs to the sheet whose date is in mvt_datefcj; for earlier years the
// mvt_edfcj flag and the movement date decide. A new sheet takes the movements of the day plus
// older ones not yet counted. For the sheet of the 12th in 2008, an exit of the 10th is listed if
// mvt_datefcj is null or the 12th, but not if it is the 11th.
QString TrbFCJ::movementsSql(bool corrections) const
{
    QString sql = QStringLiteral("select ") + stock::entryValueColumns(QStringLiteral("m"))
        + QStringLiteral(
            ", m.mvt_sanstaxe, m.mvt_taxep, m.mvt_taxem, m.mar_id, m.mvt_type, m.art_id, "
            "m.mvt_date, m.mvt_id, a.art_libelle, a.uni_id, a.art_code, m.mvt_quantite, m.mvt_pu, "
            "m.mvt_rrr, m.mvt_escompte, m.mvt_onilait, m.mvt_observation, m.mvt_edfart, "
            "m.mvt_typecorr, m.mvt_stockini, a.lai_id, a.art_dp, a.art_pmp "
            "from article a, mouvement m where m.art_id = a.art_id "
            "and (m.mvt_typesortie = '1' or m.mvt_typesortie is null) and m.act_id = 1 ");
    // A movement of another type with a negative quantity counts as a correction too.
    if (corrections)
        sql += QStringLiteral(
            "and ((m.mvt_type = 'C') or ((m.mvt_type <> 'C') and (m.mvt_quantite < 0))) ");
    // The correction list uses the new-sheet condition even when the holder was created for a
    // reprint.
    if (reprint_ && !corrections)
        sql += year_ >= 2007 ? QStringLiteral("and m.mvt_edfcj = 'O' and m.mvt_datefcj = :jour ")
                             : QStringLiteral("and m.mvt_edfcj = 'O' and m.mvt_date = :jour ");
    else
        sql += year_ >= 2007 ? QStringLiteral("and ((m.mvt_date = :jour) or ((m.mvt_date < :jour) "
                                              "and ((m.mvt_datefcj is null) or (m.mvt_datefcj "
                                              "= :jour)))) ")
                             : QStringLiteral("and ((m.mvt_date = :jour) or ((m.mvt_date < :jour) "
                                              "and m.mvt_edfcj = 'N')) ");
    return sql + QStringLiteral("order by a.art_libelle, m.mvt_id");
}

bool TrbFCJ::openMovements(bool corrections)
{
    // The query text changes between the corrections and the sheet, so the running transaction is
    // ended and the dataset closed before the new text is set.
    if (dm_.ibtMouvement.active())
        dm_.ibtMouvement.rollback();
    ibdsMvt.close();
    ibdsMvt.setSelectSql(movementsSql(corrections));
    ibdsMvt.setParam(QStringLiteral("jour"), day_);
    return openEditionData(ibdsMvt, false);
}

// Each step needs the one before to have opened; at the first failure the remaining datasets stay
// closed and the labels unfilled.
void TrbFCJ::FormCreate()
{
    if (!openMovements(false))
        return;
    ibdsFCJ.setSelectSql(kFcj);
    ibdsFCJ.setParam(QStringLiteral("datetravail"), day_);
    if (!openEditionData(ibdsFCJ))
        return;
    // A null FCJ_CREDNOU reads as 0 through fcjValue(), so it also selects the detailed credit.
    creditDetaille_ = fcjValue("FCJ_CREDNOU") == 0;
    ibqryCat.setSelectSql(kCategories);
    ibqryCat.setParam(QStringLiteral("act"), state_.FActivite);
    ibqryCat.setParam(QStringLiteral("dt"), day_);
    if (!openEditionData(ibqryCat, false))
        return;
    ibdseta.setSelectSql(kEtablissement);
    if (!openEditionData(ibdseta, false))
        return;
    // Without an establishment row the initial stock stays 0 and the activity label empty.
    if (!ibdseta.isEmpty()) {
        stockInitial_ = ibdseta.value(QStringLiteral("ETA_STOCKTTCINI")).toDouble();
        activityLabel_ = ibdseta.value(QStringLiteral("ACT_LIBELLE")).toString();
    }
    for (report::Report* r : { &ppReportFCJ, &ppReportFCJ2, &ppReportFCJ3 })
        r->item<report::Label>(QStringLiteral("pplblActivite")).caption = activityLabel_;
}

// Both titles sit on the same report, so this method and showSheet() each set the visibility of
// the two; otherwise the title of the previous edition would remain.
bool TrbFCJ::showCorrections(const QString& dateText)
{
    ppReportFCJ.item<report::Label>(QStringLiteral("pplblTitre")).visible = false;
    ppReportFCJ.item<report::Label>(QStringLiteral("pplblTitre2")).visible = true;
    ppReportFCJ.item<report::Label>(QStringLiteral("pplbldate2")).caption = dateText;
    return openMovements(true);
}

bool TrbFCJ::showSheet(const QString& dateText)
{
    ppReportFCJ.item<report::Label>(QStringLiteral("pplblTitre")).visible = true;
    ppReportFCJ.item<report::Label>(QStringLiteral("pplblTitre2")).visible = false;
    ppReportFCJ.item<report::Label>(QStringLiteral("pplbldate2")).caption = dateText;
    return openMovements(false);
}

void TrbFCJ::setDishes(const Dishes& dishes)
{
    static const char* const kPrefixes[kMealTypes]
        = { "pplblpd", "pplblDej", "pplblgou", "pplblDin", "pplblaut" };
    // Label names are prefix plus line number: t = 1, n = 3 gives "pplblDej3". The loop runs over
    // the lines of the page and not over the dishes, so unused lines are emptied; dishes beyond
    // kDishLines are not shown.
    for (int t = 0; t < kMealTypes; ++t)
        for (int n = 1; n <= kDishLines[size_t(t)]; ++n)
            ppReportFCJ2.item<report::Label>(QString::fromLatin1(kPrefixes[t]) + QString::number(n))
                .caption
                = n <= dishes[size_t(t)].size() ? dishes[size_t(t)][n - 1] : QString();
}

// Page 2 is counted as a single page: if page 1 took 3 pages, the labels read 4 and 5.
void TrbFCJ::numberAfter(int pagesOfPage1)
{
    ppReportFCJ2.item<report::Label>(QStringLiteral("pplblp2")).caption
        = QString::number(pagesOfPage1 + 1);
    ppReportFCJ3.item<report::Label>(QStringLiteral("pplblp3")).caption
        = QString::number(pagesOfPage1 + 2);
}

double TrbFCJ::rounded(const db::Value& v) const
{
    return v.isNull() ? 0.0 : core::roundToValuePrecision(v.toDouble(), state_.FNbDecimales);
}

// Shows each movement in either the entry or the exit columns, and adds it to the total of that
// side.
void TrbFCJ::ppDetailBand1BeforePrint()
{
    auto& r = ppReportFCJ;
    const QString type = ibdsMvt.value(QStringLiteral("MVT_TYPE")).toString().trimmed();
    const QString correction = ibdsMvt.value(QStringLiteral("MVT_TYPECORR")).toString().trimmed();
    const bool entry = isEntry(type, correction);
    const bool sansTaxe
        = ibdsMvt.value(QStringLiteral("MVT_SANSTAXE")).toString().trimmed() == QLatin1String("O");
    const double stockIni = ibdsMvt.value(QStringLiteral("MVT_STOCKINI")).toDouble();
    const double quantity = ibdsMvt.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    for (const char* name : { "ppDBTxtQTEE", "ppDBTxtpuhte" })
        r.item<report::DBText>(QString::fromLatin1(name)).visible = entry;
    // An entry marked 'O' in MVT_SANSTAXE shows the TTC item instead of the usual total. The sum
    // below picks its column by the same test, so it agrees with what is shown.
    r.item<report::DBText>(QStringLiteral("ppDBTxtTotalE")).visible = entry && !sansTaxe;
    r.item<report::DBText>(QStringLiteral("TTC")).visible = entry && sansTaxe;
    for (const char* name : { "ppDBTxtQteS", "ppDBTxtPUS", "ppDBTxtTotalS" })
        r.item<report::DBText>(QString::fromLatin1(name)).visible = !entry;
    // With an initial stock of 40 and a quantity of 12.5, an entry gives 52.5 and an exit 27.5. A
    // negative exit of -5 gives 45, as it returns stock.
    r.item<report::Variable>(QStringLiteral("ppnouvStock")).value
        = entry ? stockIni + quantity : stockIni - quantity;
    // The running totals add each value rounded to one more decimal than the amounts.
    if (entry)
        somTTC_
            += rounded(ibdsMvt.value(sansTaxe ? QStringLiteral("TTC") : QStringLiteral("TOTAL")));
    else
        totS_ += rounded(ibdsMvt.value(QStringLiteral("TOTAL")));
}

double TrbFCJ::fcjValue(const char* field) const
{
    const db::Value v = ibdsFCJ.value(QString::fromLatin1(field));
    return v.isNull() ? 0.0 : v.toDouble();
}

void TrbFCJ::ppDetailBand3BeforePrint()
{
    auto& r = ppReportFCJ2;
    SheetCredits c;
    c.detailed = creditDetaille_;
    c.f = fcjValue("FCJ_CREDNOUF");
    c.pe = fcjValue("FCJ_CREDNOUPE");
    c.co = fcjValue("FCJ_CREDNOUCO");
    c.rf = fcjValue("FCJ_CREDNOURF");
    c.vf = fcjValue("FCJ_CREDNOUVF");
    c.on = fcjValue("FCJ_CREDNOUON");
    c.ar = fcjValue("FCJ_CREDNOUAR");
    c.total = fcjValue("FCJ_CREDNOU");
    // The same opened credit is compared twice, with the consumption and with the entries.
    const double opened = creditOpened(c);
    r.item<report::Variable>(QStringLiteral("ppcreditnour1")).value = opened;
    r.item<report::Variable>(QStringLiteral("ppcreditnour2")).value = opened;
    // The sign goes into the word and the colour, and the amount is printed without it: 1000
    // opened and 1200 consumed give "RETARD" in red with 200. An exact balance reads "AVANCE" with
    // 0.
    const auto gap = [&r](const char* label, const char* value, double amount) {
        auto& l = r.item<report::Label>(QString::fromLatin1(label));
        l.caption = amount < 0 ? QStringLiteral("RETARD") : QStringLiteral("AVANCE");
        l.font.color = amount < 0 ? QColor(Qt::red) : QColor(Qt::darkGreen);
        r.item<report::Variable>(QString::fromLatin1(value)).value = std::fabs(amount);
    };
    gap("pplblAvance1", "ppvarcumulconso", opened - fcjValue("FCJ_CONSO"));
    const double entries = fcjValue("FCJ_ENTREE_ED") + fcjValue("FCJ_ENTREE_NED");
    r.item<report::Variable>(QStringLiteral("ppdbtxtCumulentrees")).value = entries;
    gap("pplblAvance2", "ppvarCumulentrees", opened - entries);
    r.item<report::Variable>(QStringLiteral("ppStockInitial")).value = stockInitial_;
    // Shows the change since the initial stock, which is negative when the stock has gone down.
    r.item<report::Variable>(QStringLiteral("ppvarStock")).value
        = fcjValue("FCJ_STOCK") - stockInitial_;
}

void TrbFCJ::ppSummaryBand3BeforePrint()
{
    auto& r = ppReportFCJ3;
    qint64 meals = 0;
    // Adds midday and evening over all category rows, with null as no meal. Rows are read by
    // index, independent of the row being printed.
    for (int i = 0; i < ibqryCat.recordCount(); ++i)
        for (const char* field : { "EFF_NBRMIDI", "EFF_NBRSOIR" }) {
            const db::Value v = ibqryCat.valueAt(i, QString::fromLatin1(field));
            meals += v.isNull() ? 0 : v.toInt64();
        }
    const double cumul = fcjValue("FCJ_NBREPMIDI") + fcjValue("FCJ_NBREPSOIR");
    r.item<report::Variable>(QStringLiteral("ppnbrepas")).value = meals;
    r.item<report::Variable>(QStringLiteral("ppTotalCumulRepas")).value = qint64(cumul);
    // 120 midday and 80 evening meals with a day's consumption of 500 give 2.5 per meal. Without
    // meals the price is 0 instead of a division by zero; the cumulative price below follows the
    // same rule.
    r.item<report::Variable>(QStringLiteral("ppprixrepas")).value
        = meals == 0 ? 0.0 : fcjValue("FCJ_CONSOJOUR") / double(meals);
    r.item<report::Variable>(QStringLiteral("ppprixan")).value
        = cumul == 0 ? 0.0 : fcjValue("FCJ_CONSO") / cumul;
}

} // namespace budget
