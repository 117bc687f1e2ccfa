/*
 * Prints the stock exits of a period, either as one running list or as one page per exit nature.
 * The edition number and the domain together decide the filter, the sort order, the layout and the
 * totals, and both pass through clamp() so that these choices agree. The constructor first reads
 * the activity's label and yearly totals, then builds the layout, then sets the statement with its
 * parameters and opens the data. During printing, the band handlers fill the variable labels of
 * each line and add up the amounts, which the summary shows at the end; the report's own handler
 * clears them before a run.
 */
#include "editions/lists/TrbListeSorties.h"

#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/DatasetRoutines.h"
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
using Domain = TrbListeSorties::Domain;

namespace
{

// Adjustments (C with M) are taken whatever their mvt_typesortie, while exits and their
// corrections must be of kind 1. The outer parentheses keep the "or" branches together: without
// them a branch would escape the date conditions this text is appended to.
const char* const kFoodOnly = "and (((m.mvt_type = 'S') and (m.mvt_typesortie = '1')) or "
                              "((m.mvt_type = 'C') and (m.mvt_typecorr = 'S') and "
                              "(m.mvt_typesortie = '1')) or ((m.mvt_type = 'C') and "
                              "(m.mvt_typecorr = 'M')))";
// The same three branches as kFoodOnly without the test on the kind, so both food and other exits
// pass.
const char* const kAllExits = "and ((m.mvt_type = 'S') or ((m.mvt_type = 'C') and "
                              "(m.mvt_typecorr = 'S')) or ((m.mvt_type = 'C') and "
                              "(m.mvt_typecorr = 'M')))";
// Here mvt_typecorr is not tested: the kind alone decides, so a correction passes only when it
// carries kind 2, and an adjustment without a kind is left out.
const char* const kOtherExits
    = "and ((m.mvt_type = 'S') or (m.mvt_type = 'C')) and (m.mvt_typesortie = '2')";
// Outside the food domain: the exits and the downward adjustments, of every activity.
const char* const kExitsAndDownward
    = "and ((m.mvt_type = 'S') or ((m.mvt_type = 'C') and (m.mvt_typecorr = 'M')))";

// An edition out of range falls back to the first line, not to the nearest one: 4 is valid for the
// food domain but gives 0 for the other, which stops at 3.
int clamp(int edition, Domain domain)
{
    const int count = domain == Domain::Food ? 6 : 4;
    return edition >= 0 && edition < count ? edition : 0;
}

} // namespace

// The position in these lists is the edition number that perNature(), oneNature(), byNumber(),
// statement() and title() test, and the sizes are the counts in clamp(). Inserting or moving a
// line means changing all of them.
const QStringList& TrbListeSorties::editions(Domain domain)
{
    static const QStringList food {
        QStringLiteral("Liste des sorties alimentaires uniquement"),
        QStringLiteral("Liste de toutes les sorties"),
        QStringLiteral("Liste de toutes les sorties par numéro de mouvement"),
        QStringLiteral("Liste des sorties autres cumulées"),
        QStringLiteral("Liste des sorties autres avec rupture par nature de sortie"),
        QStringLiteral("Liste des sorties autres pour une nature de sortie"),
    };
    static const QStringList other {
        QStringLiteral("Liste de toutes les sorties"),
        QStringLiteral("Liste de toutes les sorties par numéro de mouvement"),
        QStringLiteral("Liste des sorties avec rupture par nature de sortie"),
        QStringLiteral("Liste des sorties pour une nature de sortie"),
    };
    return domain == Domain::Food ? food : other;
}

// True for the last two lines of either domain, so the list for a single nature also uses the
// layout with a page per nature; it then has just that one group.
bool TrbListeSorties::perNature(int edition, Domain domain)
{
    const int e = clamp(edition, domain);
    return domain == Domain::Food ? e >= 4 : e >= 2;
}

// The last line of each domain, the only one whose statement has the parameter :sor.
bool TrbListeSorties::oneNature(int edition, Domain domain)
{
    return clamp(edition, domain) == (domain == Domain::Food ? 5 : 3);
}

bool TrbListeSorties::byNumber(int edition, Domain domain)
{
    return clamp(edition, domain) == (domain == Domain::Food ? 2 : 1);
}

// Food edition 5, for instance, takes kOtherExits, then the conditions on :act and :sor, and sorts
// by date, article and number. Both dates are included in the period. The inner join drops a
// movement whose article is missing, while the outer join keeps an article without a unit and
// leaves its label null.
QString TrbListeSorties::statement(const DatedChoice& choice, Domain domain)
{
    const int e = clamp(choice.edition, domain);
    const bool food = domain == Domain::Food;
    QString sql = QStringLiteral("select ")
        + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, a.uni_id, a.loc_id, a.art_stockmini, "
                         "u.uni_libelle, ")
        + exitValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "left outer join unite u on (a.uni_id = u.uni_id) "
                         "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin ");
    // Outside the food domain there is no condition on the activity, hence no :act parameter; the
    // constructor binds :act under the same test.
    if (!food)
        sql += QString::fromLatin1(kExitsAndDownward);
    else
        sql += QString::fromLatin1(e == 0 ? kFoodOnly
                       : e <= 2           ? kAllExits
                                          : kOtherExits)
            + QStringLiteral(" and (m.act_id = :act)");
    if (oneNature(e, domain))
        sql += QStringLiteral(" and (m.mvt_naturesortie = :sor)");
    sql += QLatin1Char(' ') + locationCondition(choice) + QLatin1Char(' ');
    const QString article
        = choice.sortByCode ? QStringLiteral("a.art_code") : QStringLiteral("a.art_libelle");
    // With several natures, the nature must come first in the order: the report starts a new group
    // each time MVT_NATURESORTIE changes, so a nature scattered over the rows would get several
    // pages and partial totals. The movement number at the end settles the order of equal dates
    // and articles.
    if (byNumber(e, domain))
        sql += QStringLiteral("order by m.mvt_id");
    else if (perNature(e, domain) && !oneNature(e, domain))
        sql += QStringLiteral("order by m.mvt_naturesortie, m.mvt_date, %1, m.mvt_id").arg(article);
    else
        sql += QStringLiteral("order by m.mvt_date, %1, m.mvt_id").arg(article);
    return sql;
}

// The report's name is chosen from the edition before any data is read: the running list has one
// name for both domains, the list per nature has one for each.
TrbListeSorties::TrbListeSorties(
    WorkingState& state, TdmMain& dm, const DatedChoice& choice, Domain domain)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , choice_(choice)
    , domain_(domain)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReport(!perNature(choice.edition, domain) ? QStringLiteral("ppReportListeSorties")
              : domain == Domain::Food            ? QStringLiteral("ppReportListeSortiesAutres")
                                                  : QStringLiteral("ppReportListeNaturesSorties"))
{
    setWindowTitle(QStringLiteral("Edition liste des sorties"));
    // The activity's label and its exits since 1 January (activity 1 outside the food domain).
    db::Query act(dm.ibtArticles,
        QStringLiteral("select act_libelle, act_sortiealim, act_sortieautre from activite "
                       "where act_id = :act"),
        QStringLiteral("ibdsActivite"));
    act.setParam(QStringLiteral("act"), domain == Domain::Food ? choice.activityId : 1);
    // When the activity cannot be read, the constructor leaves here, before any band is built or
    // the movements are opened.
    if (!OuvreQuery(act)) {
        abandonReading();
        return;
    }
    // An unknown activity is not an error: the list is still built, and the label and yearly
    // totals just keep the values they already had.
    if (!act.eof()) {
        activityLabel_ = act.field(0).toString();
        sortieAlim_ = act.field(1).toDouble();
        sortieAutre_ = act.field(2).toDouble();
    }
    act.close();
    // The layouts copy the activity's label and yearly totals into their items as they are built,
    // so the reading above has to come first.
    if (perNature(choice_.edition, domain_))
        buildNatureReport();
    else
        buildReport();
    ibdsArticles.setSelectSql(statement(choice_, domain_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), choice_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), choice_.end);
    // This test and the next one repeat those of statement(), so that a parameter is bound exactly
    // when the select contains it.
    if (domain_ == Domain::Food)
        ibdsArticles.setParam(QStringLiteral("act"), choice_.activityId);
    if (oneNature(choice_.edition, domain_))
        ibdsArticles.setParam(QStringLiteral("sor"), choice_.nature);
    bindLocation(ibdsArticles, choice_);
    openEditionData(ibdsArticles);
}

// The title is coarser than the edition: in the food domain, 1 and 2 differ only by their order
// and share a title, and 3, 4 and 5 all fall to the default.
QString TrbListeSorties::title() const
{
    if (domain_ == Domain::Other)
        return QStringLiteral("LISTE DES SORTIES");
    switch (clamp(choice_.edition, domain_)) {
    case 0:
        return QStringLiteral("LISTE DES SORTIES ALIMENTAIRES");
    case 1:
    case 2:
        return QStringLiteral("LISTE DES SORTIES");
    default:
        return QStringLiteral("LISTE DES SORTIES AUTRES");
    }
}

// The left edges match those of the fields in detail(), so a column is moved in both methods. The
// caller gives the height because the headings stand in the page header of the running list but in
// the group header of the list per nature.
void TrbListeSorties::headings(report::Band& h, double top, bool stockColumns)
{
    using report::Align;
    using report::Rect;
    heading(h, QStringLiteral("lblDate"), Rect { 3, top, 18, 4 }, QStringLiteral("DATE"));
    heading(h, QStringLiteral("lblCode"), Rect { 22, top, 16, 4 }, QStringLiteral("CODE "));
    heading(h, QStringLiteral("lblDesignation"), Rect { 39, top, 50, 4 },
        QStringLiteral("DESIGNATION ARTICLE"));
    heading(h, QStringLiteral("lblMesure"), Rect { 90, top, 14, 4 }, QStringLiteral("MESURE"));
    heading(h, QStringLiteral("lblQuantite"), Rect { 105, top, 20, 4 }, QStringLiteral("QUANTITE"),
        Align::Right);
    heading(h, QStringLiteral("lblPUHT"), Rect { 126, top, 20, 4 }, QStringLiteral("PU HT"),
        Align::Right);
    heading(h, QStringLiteral("lblMontantTTC"), Rect { 147, top, 22, 4 },
        QStringLiteral("Montant TTC"), Align::Right);
    heading(h, QStringLiteral("lblObservations"), Rect { 171, top, 49, 4 },
        QStringLiteral("OBSERVATIONS"));
    heading(h, QStringLiteral("lblNumMvt"), Rect { 221, top, 13, 4 }, QStringLiteral("N° MVT"));
    if (stockColumns) {
        heading(h, QStringLiteral("lblNouveauStock"), Rect { 235, top, 20, 4 },
            QStringLiteral("NOUVEAU STOCK"), Align::Right);
        heading(h, QStringLiteral("lblRemarques"), Rect { 256, top, 22, 4 },
            QStringLiteral("REMARQUES"));
    }
}

// Returns pointers to the items that have no column of their own, for fill() to set on each row.
// Without stock columns, the last three are not assigned, and the item names take the suffix 2.
TrbListeSorties::Line TrbListeSorties::detail(report::Band& d, bool stockColumns)
{
    using report::Align;
    using report::Rect;
    const QString pu = state_.FFormatPUMilliers;
    Line line;
    const QString suffix = stockColumns ? QString() : QStringLiteral("2");
    line.correction = &label(d, QStringLiteral("ppLblCorrection") + suffix, Rect { 0, 0.5, 2, 4 });
    field(d, QStringLiteral("ppDBTxtDate") + suffix, Rect { 3, 0.5, 18, 4 },
        QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtCode") + suffix, Rect { 22, 0.5, 16, 4 },
        QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("ppDBTxtLibelle") + suffix, Rect { 39, 0.5, 50, 4 },
        QStringLiteral("ART_LIBELLE"));
    field(d, QStringLiteral("UNICOD") + suffix, Rect { 90, 0.5, 14, 4 },
        QStringLiteral("UNI_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtQuantite") + suffix, Rect { 105, 0.5, 20, 4 },
        QStringLiteral("MVT_QUANTITE"), state_.FFormatQuantite, Align::Right);
    field(d, QStringLiteral("ppDBTxtPU") + suffix, Rect { 126, 0.5, 20, 4 },
        QStringLiteral("MVT_PU"), pu, Align::Right);
    field(d, QStringLiteral("ppDBTxtTotal") + suffix, Rect { 147, 0.5, 22, 4 },
        QStringLiteral("TOTAL"), pu, Align::Right);
    // Wide enough for the 30 characters of an observation, as for the article's label.
    line.observation
        = &label(d, QStringLiteral("ppLblObservation") + suffix, Rect { 171, 0.5, 49, 4 });
    field(d, QStringLiteral("ppDBTxtMvtId") + suffix, Rect { 221, 0.5, 13, 4 },
        QStringLiteral("MVT_ID"));
    if (stockColumns) {
        line.nouvStock = &number(
            d, QStringLiteral("ppNouvStock"), Rect { 235, 0.5, 20, 4 }, state_.FFormatQuantite);
        line.remarque = &label(d, QStringLiteral("ppLblRemarque"), Rect { 256, 0.5, 20, 4 });
        line.autre = &label(d, QStringLiteral("ppLblAutre"), Rect { 278, 0.5, 6, 4 });
    }
    return line;
}

// Runs before each detail line prints, on the data set's current row. The pointer to the new stock
// tells whether the line has stock columns; without them, only the correction mark and the
// observation are set.
void TrbListeSorties::fill(const Line& line)
{
    const db::DataSet& ds = ibdsArticles;
    line.correction->caption = movementline::correctionMark(ds);
    line.observation->caption = movementline::observation(ds);
    if (!line.nouvStock)
        return;
    // The new stock is worked out from the movement itself, not read from the article. With 10 in
    // stock before and 4 taken out it is 6, which is flagged against a minimum of 8; a stock equal
    // to the minimum is not flagged.
    const double stock = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble()
        - ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    line.nouvStock->value = stock;
    line.remarque->caption = stock < ds.value(QStringLiteral("ART_STOCKMINI")).toDouble()
        ? QStringLiteral("Stk réel < mini")
        : QString();
    // "(1)" marks an other exit where the edition mixes both kinds; an adjustment, which has
    // no exit kind, is no other exit.
    const bool mixed = domain_ == Domain::Food && clamp(choice_.edition, domain_) >= 1
        && clamp(choice_.edition, domain_) <= 2;
    const bool other = mixed
        && ds.value(QStringLiteral("MVT_TYPESORTIE")).toString().trimmed() == QLatin1String("2");
    line.autre->caption = other ? QStringLiteral("(1)") : QString();
    // Stays true once one line is marked, so the summary knows whether the legend of "(1)" is
    // needed.
    otherMarked_ = otherMarked_ || other;
}

// Each amount is rounded before it is added, so the total equals the sum of the rounded lines.
// With two decimals, two lines of 1.004 give 2.00, where rounding their sum of 2.008 would give
// 2.01.
void TrbListeSorties::addUp()
{
    const int nb = state_.FNbDecimales;
    totalHT_ += core::roundToValuePrecision(
        ibdsArticles.value(QStringLiteral("TOTALHT")).toDouble(), nb);
    totale_
        += core::roundToValuePrecision(ibdsArticles.value(QStringLiteral("TOTAL")).toDouble(), nb);
}

// Lays out the three amounts one under the other and keeps pointers to them, as their values are
// known only when the summary is about to print.
void TrbListeSorties::totals(report::Band& s, double top)
{
    using report::Rect;
    const QString pu = state_.FFormatPUMilliers;
    heading(s, QStringLiteral("lblTotalSorties"), Rect { 0, top, 40, 4 },
        QStringLiteral("TOTAL DES SORTIES  : "));
    heading(s, QStringLiteral("lblHT"), Rect { 40, top, 10, 4 }, QStringLiteral("HT"));
    ppTotalht_ = &number(s, QStringLiteral("ppTotalht"), Rect { 50, top, 30, 4 }, pu);
    heading(s, QStringLiteral("lblPlus"), Rect { 36, top + 4, 4, 4 }, QStringLiteral("+"));
    heading(s, QStringLiteral("lblTaxes"), Rect { 40, top + 4, 10, 4 }, QStringLiteral("Taxes"));
    ppTotaltaxe_ = &number(s, QStringLiteral("ppTotaltaxe"), Rect { 50, top + 4, 30, 4 }, pu);
    heading(s, QStringLiteral("lblEgal"), Rect { 36, top + 8, 4, 4 }, QStringLiteral("="));
    heading(s, QStringLiteral("lblTTC"), Rect { 40, top + 8, 10, 4 }, QStringLiteral("TTC"));
    pptotale_ = &number(s, QStringLiteral("pptotale"), Rect { 50, top + 8, 30, 4 }, pu);
}

void TrbListeSorties::signatories(report::Band& s, double top)
{
    using report::Rect;
    label(s, QStringLiteral("lblArrete"), Rect { 0, top, 120, 4 },
        QStringLiteral("Arrêté le présent état à la somme figurant au total des sorties."));
    const QString titles[]
        = { globale::gTitreOrdonnateur, globale::gTitreComptable, globale::gTitreGestionnaire };
    const QString names[] = { globale::gOrdonnateur, globale::gComptable, globale::gGestionnaire };
    // Titles and names are paired by index, in three columns starting at 10, 105 and 200.
    for (int i = 0; i < 3; ++i) {
        heading(s, QStringLiteral("lblTitreSignataire%1").arg(i + 1),
            Rect { 10.0 + 95 * i, top + 6, 80, 4 }, titles[i]);
        label(s, QStringLiteral("lblSignataire%1").arg(i + 1),
            Rect { 10.0 + 95 * i, top + 10, 80, 4 }, names[i]);
    }
}

// Both layouts call this first: it attaches the pipeline, turns the page and creates the page
// header band, which buildReport() then fetches back to add its headings.
void TrbListeSorties::pageHeader(double height)
{
    using report::Rect;
    report::Report& r = ppReport;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    auto& h = addDatedListHeader(r, state_, height, title(), 100, choice_.start, choice_.end,
        choice_.locationShown, choice_.locationLabel);
    // The food domain's lists name the activity instead of the domain.
    if (domain_ == Domain::Food) {
        // The label is looked up by name among the items of the header just added, so this has to
        // follow addDatedListHeader().
        r.item<report::Label>(QStringLiteral("ppLblLibelleDomaine")).visible = false;
        heading(h, QStringLiteral("lblActivite"), Rect { width - 80, 16, 20, 4 },
            QStringLiteral("ACTIVITE : "));
        label(h, QStringLiteral("ppActLibelle"), Rect { width - 60, 16, 60, 4 }, activityLabel_);
    }
}

void TrbListeSorties::buildReport()
{
    using report::Rect;
    const bool food = domain_ == Domain::Food;
    const int e = clamp(choice_.edition, domain_);
    // Only the food edition 3 goes without the stock columns; editions 4 and 5 never reach this
    // method, as the constructor sends them to buildNatureReport().
    const bool stockColumns = !(food && e == 3);
    pageHeader(46);
    report::Report& r = ppReport;
    const double width = printableWidth(r);
    headings(*r.band(report::BandType::PageHeader), 40, stockColumns);
    r.band(report::BandType::PageHeader)
        ->addLine(QStringLiteral("linEntete"), Rect { 0, 45, width, 0 });

    auto& d = r.detail(5);
    const Line line = detail(d, stockColumns);
    // The handler keeps its own copy of the pointers, since the local variable is gone by the time
    // the report prints.
    d.beforePrint = [this, line] { fill(line); };
    d.afterPrint = [this, line] {
        addUp();
        if (line.nouvStock)
            line.nouvStock->value = 0.0;
    };

    auto& s = r.summary(44);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    totals(s, 3);
    ppLblLegende_ = &label(s, QStringLiteral("lblLegende"), Rect { 150, 3, 80, 4 },
        QStringLiteral("(1) : indicateur pour une sortie autre."));
    const QString pu = state_.FFormatPUMilliers;
    double top = 17;
    // Each call prints one yearly total and moves top down by 5, so the rows close up when one is
    // left out. Food editions 1 and 2 print both totals, at 17 and 22; food edition 3 prints one,
    // and its signatories start at 24.
    auto since = [&](const char* name, const QString& caption, double value) {
        label(s, QStringLiteral("lbl") + QLatin1String(name), Rect { 0, top, 80, 4 }, caption);
        number(s, QLatin1String(name), Rect { 80, top, 30, 4 }, pu).value = value;
        top += 5;
    };
    // Outside the food domain, the yearly total is the one read from act_sortiealim of activity 1.
    if (!food)
        since("ppSortiesAnnee", QStringLiteral("Total des sorties depuis le 1er janvier : "),
            sortieAlim_);
    if (food && e <= 2)
        since("ppSortieAlim",
            QStringLiteral("Total des sorties alimentaires depuis le 1er janvier : "), sortieAlim_);
    if (food && e >= 1)
        since("ppSortieAutre", QStringLiteral("Total des sorties autres depuis le 1er janvier : "),
            sortieAutre_);
    if (food && e == 3)
        signatories(s, top + 2);
    // Taxes are the difference of the two totals rather than a sum of their own, so the three
    // printed amounts agree: 100.00 HT and 105.50 TTC give 5.50.
    s.beforePrint = [this] {
        ppTotalht_->value = totalHT_;
        ppTotaltaxe_->value = totale_ - totalHT_;
        pptotale_->value = totale_;
        ppLblLegende_->visible = otherMarked_;
    };
    // The sums live in the object, not in the report, so without this reset a second run would add
    // to the first and could show a legend left over from it.
    r.beforePrint = [this] {
        totalHT_ = totale_ = 0;
        otherMarked_ = false;
    };
}

void TrbListeSorties::buildNatureReport()
{
    using report::Rect;
    const bool food = domain_ == Domain::Food;
    pageHeader(40);
    report::Report& r = ppReport;
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;

    // A page per nature, with its heading and its total.
    auto& group = r.addGroup(QStringLiteral("ppGroupNature"), QStringLiteral("MVT_NATURESORTIE"));
    // Each nature starts on its own page, and its column headings stand in the group header, under
    // the name of the nature.
    group.newPage = true;
    auto& gh = group.header();
    gh.height = 12;
    heading(gh, QStringLiteral("lblNature"), Rect { 0, 0, 20, 4 }, QStringLiteral("NATURE :"));
    field(gh, QStringLiteral("ppDBTxtNature"), Rect { 20, 0, 80, 4 },
        QStringLiteral("MVT_NATURESORTIE"))
        .font.bold
        = true;
    headings(gh, 6, false);
    gh.addLine(QStringLiteral("linEntete"), Rect { 0, 11, width, 0 });

    auto& d = r.detail(5);
    const Line line = detail(d, false);
    d.beforePrint = [this, line] { fill(line); };
    // Unlike addUp(), this adds the raw amounts: rounding happens once per nature, in the group's
    // footer. Two lines of 1.004 therefore count as 2.01 at two decimals.
    d.afterPrint = [this] {
        natureTTC_ += ibdsArticles.value(QStringLiteral("TOTAL")).toDouble();
        natureHT_ += ibdsArticles.value(QStringLiteral("TOTALHT")).toDouble();
    };

    auto& f = group.footer();
    f.height = 7;
    heading(f, QStringLiteral("lblTotalNature"), Rect { 85, 1, 60, 4 },
        QStringLiteral("TOTAL POUR LA NATURE :"));
    auto* natureTotal = &number(f, QStringLiteral("ppTotalNature"), Rect { 147, 1, 22, 4 }, pu);
    // The footer carries the nature's rounded sums into the totals of the list, so the summary is
    // a sum of natures, not of lines.
    f.beforePrint = [this, natureTotal] {
        natureTotal->value = natureTTC_;
        const int nb = state_.FNbDecimales;
        totale_ += core::roundToValuePrecision(natureTTC_, nb);
        totalHT_ += core::roundToValuePrecision(natureHT_, nb);
    };
    // Cleared only after the footer has printed, so that the next nature starts from zero;
    // clearing any earlier would lose the sums before they reach the totals.
    f.afterPrint = [this] { natureTTC_ = natureHT_ = 0; };

    auto& s = r.summary(40);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    totals(s, 3);
    label(s, QStringLiteral("lblSortiesAnnee"), Rect { 0, 17, 80, 4 },
        food ? QStringLiteral("Total des sorties autres depuis le 1er janvier : ")
             : QStringLiteral("Total des sorties depuis le 1er janvier : "));
    // Fixed when the layout is built: a figure of the whole year, whatever the period or the
    // nature chosen.
    number(s, QStringLiteral("ppSortiesAnnee"), Rect { 80, 17, 30, 4 }, pu).value
        = food ? sortieAutre_ : sortieAlim_;
    if (food)
        signatories(s, 23);
    s.beforePrint = [this] {
        ppTotalht_->value = totalHT_;
        ppTotaltaxe_->value = totale_ - totalHT_;
        pptotale_->value = totale_;
    };
    // The nature's sums are cleared too, as a run that stopped in the middle of a group would
    // leave them partly filled.
    r.beforePrint = [this] { totalHT_ = totale_ = natureTTC_ = natureHT_ = 0; };
}

} // namespace stock
