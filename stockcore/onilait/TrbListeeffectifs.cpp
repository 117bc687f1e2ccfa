/*
 * Prints a table of theoretical and real meals per category, with fifteen month columns, three
 * period totals and a year total. The constructor lays out the report, then loads the categories,
 * period bounds and headings into it. At print time the report's handler loads the working days,
 * the detail band computes and shows both count tables of its category, and its after-print
 * handler adds them to the totals shown by the summary. Layout and filling meet only through item
 * names.
 */
#include "stockcore/onilait/TrbListeeffectifs.h"

#include "platform/core/DateFormat.h"
#include "platform/db/Error.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace stock
{

namespace
{

// Every free and higher-studies category, and the pupil categories at a flat rate.
const QString kCategories
    = QStringLiteral("select * from categorie where (cat_type <> '1') or ((cat_type = '1') and "
                     "(cat_regime = 'F')) order by cat_code");
// The establishment's current activity with its label, the working date and the periods.
const QString kEtablissement = QStringLiteral(
    "select e.act_id, a.act_libelle, p.par_datetravail, p.par_periode1debut, p.par_periode1fin, "
    "p.par_periode2debut, p.par_periode2fin, p.par_periode3debut, p.par_periode3fin "
    "from etablissement e cross join parametre p "
    "left outer join activite a on (a.act_id = e.act_id)");
// One statement serves both calculations: type T gives the daily theoretical headcount, type J the
// dated real counts.
const QString kHeadcounts = QStringLiteral(
    "select e.eff_nbrmidi, e.eff_nbrsoir, e.eff_nbtmidi, e.eff_nbtsoir, e.eff_type, e.act_id, "
    "e.eff_date from effectif e where (e.cat_code = :cat) and (e.eff_type = :type) and "
    "(e.act_id = :act)");

const QString kCount = QStringLiteral("#,0;-#,0");

// Column layout: the categories, then for each period five months and its total, then the
// year.
constexpr double kFirstColumn = 25;
// Nineteen columns follow the category, so the table ends at 25 + 19 * 13.5 = 281.5; widening a
// column moves that edge nineteen times as far.
constexpr double kColumnWidth = 13.5;
// Each period takes six slots: period 1, column 2 is slot 8, hence 25 + 8 * 13.5 = 133.
double columnLeft(int period, int column) // column 0 to 4: months, 5: the period
{
    return kFirstColumn + (period * 6 + column) * kColumnWidth;
}
constexpr double kYearLeft = kFirstColumn + 18 * kColumnWidth;

// The layout and show() both build their names here, so a change of pattern reaches both. A
// negative period selects the year cell whatever the column. With prefix pp, kind R and period 1,
// column 2 gives ppR23 and column 5 gives ppRP2.
QString cell(const QString& prefix, char kind, int period, int column)
{
    // ppT11 ... ppT35 (months), ppTP1 ... ppTP3 (periods), ppTAnnee (year).
    if (period < 0)
        return QStringLiteral("%1%2Annee").arg(prefix).arg(QLatin1Char(kind));
    if (column == 5)
        return QStringLiteral("%1%2P%3").arg(prefix).arg(QLatin1Char(kind)).arg(period + 1);
    return QStringLiteral("%1%2%3%4")
        .arg(prefix)
        .arg(QLatin1Char(kind))
        .arg(period + 1)
        .arg(column + 1);
}

qint64 sum(const std::array<qint64, 5>& months)
{
    qint64 s = 0;
    for (qint64 v : months)
        s += v;
    return s;
}

} // namespace

// pipeline_ is built on ibdscategorie, which must therefore stay declared before it. Both queries
// run on ibTransaction1, which the print handlers roll back after reading; the datasets are given
// other transactions, so the category list is not tied to those rollbacks.
TrbListeeffectifs::TrbListeeffectifs(WorkingState& state, TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibtCategorie, &dm.ibtEtablissement, &dm.ibTransaction1 })
    , ibdscategorie(dm.ibtCategorie, QStringLiteral("ibdscategorie"))
    , ibdseta(dm.ibtEtablissement, QStringLiteral("ibdseta"))
    , ibqryjt(dm.ibTransaction1, QStringLiteral("select * from jourstheoriques"),
          QStringLiteral("ibqryjt"))
    , ibqryEff(dm.ibTransaction1, kHeadcounts, QStringLiteral("ibqryEff"))
    , pipeline_(ibdscategorie, QStringLiteral("ppDBPipeline1"))
    , ppReportListeEffectifs(QStringLiteral("ppReportListeEffectifs"))
{
    setObjectName(QStringLiteral("rbListeEffectifs"));
    ibdscategorie.setSelectSql(kCategories);
    ibdseta.setSelectSql(kEtablissement);
    // The layout comes first because FormCreate looks up the heading labels by name to fill them.
    buildReport();
    FormCreate();
}

void TrbListeeffectifs::FormCreate()
{
    days_ = theoretical_ = real_ = totalTheoretical_ = totalReal_ = Counts {};
    // When either opening fails, the periods stay unread and the headings keep their M1 to M5
    // texts.
    if (!openEditionData(ibdscategorie) || !openEditionData(ibdseta, false))
        return;
    activite_ = short(ibdseta.value(QStringLiteral("ACT_ID")).toInt());
    const BornesPeriodes bounds = PeriodBoundsRecord::read(ibdseta);
    // The bounds arrive as one flat sequence, start then end: period index 1 takes elements 2 and
    // 3.
    for (size_t p = 0; p < 3; ++p) {
        periods_[p].start = bounds[2 * p];
        periods_[p].end = bounds[2 * p + 1];
    }

    // The month headings of each period.
    for (int p = 0; p < 3; ++p) {
        // Five headings are read for each period, so the list returned must hold at least five
        // strings.
        const QStringList headings = mealMonthHeadings(periods_[size_t(p)]);
        for (int m = 0; m < 5; ++m)
            ppReportListeEffectifs
                .item<report::Label>(QStringLiteral("ppLblMois%1%2").arg(p + 1).arg(m + 1))
                .caption
                = headings[m];
    }
    ppReportListeEffectifs.item<report::Label>(QStringLiteral("pplblDateTravail")).caption
        = core::formatDate(ibdseta.value(QStringLiteral("PAR_DATETRAVAIL")).toDate());
    ppReportListeEffectifs.item<report::Label>(QStringLiteral("pplblActivite")).caption
        = ibdseta.value(QStringLiteral("ACT_LIBELLE")).toString();
}

// Creates the bands with their named items and attaches the print handlers. Other methods find
// items again by name, so a renamed item must be renamed there too.
void TrbListeeffectifs::buildReport()
{
    using report::Align;
    using report::Rect;
    auto& r = ppReportListeEffectifs;
    r.caption = QStringLiteral("Liste des effectifs repas servis");
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&pipeline_);
    const double width = printableWidth(r);

    auto& h = r.pageHeader(50);
    addEstablishmentHeader(h, state_, width);
    auto bold = [&h](const QString& name, const Rect& rect, const QString& text) -> report::Label& {
        auto& l = h.addLabel(name, rect, text);
        l.font.bold = true;
        l.font.size = 10;
        return l;
    };
    bold(QStringLiteral("pplblTitre"), Rect { 70, 22, 75, 5 },
        QStringLiteral("NOMBRE DE REPAS SERVIS AU :"));
    bold(QStringLiteral("pplblDateTravail"), Rect { 146, 22, 30, 5 }, {});
    bold(QStringLiteral("lblActivite"), Rect { 70, 28, 25, 5 }, QStringLiteral("ACTIVITE :"));
    bold(QStringLiteral("pplblActivite"), Rect { 96, 28, 100, 5 }, {});

    auto small = [&h](const QString& name, const Rect& rect, const QString& text) {
        auto& l = h.addLabel(name, rect, text);
        l.font.size = 7;
        l.align = Align::Center;
        return &l;
    };
    small(QStringLiteral("lblCategories"), Rect { 0, 37, kFirstColumn - 1, 4 },
        QStringLiteral("CATEGORIES"))
        ->font.bold
        = true;
    // The two captions are stacked in the same order as the counts below them, theoretical above
    // real.
    auto splits = [&small](const QString& suffix, double left) {
        small(QStringLiteral("lblTheor") + suffix, Rect { left, 41, kColumnWidth, 4 },
            QStringLiteral("Théor. "));
        small(QStringLiteral("lblReel") + suffix, Rect { left, 45, kColumnWidth, 4 },
            QStringLiteral("Réel "));
    };
    for (int p = 0; p < 3; ++p) {
        for (int m = 0; m < 5; ++m) {
            const QString suffix = QStringLiteral("%1%2").arg(p + 1).arg(m + 1);
            small(QStringLiteral("ppLblMois") + suffix,
                Rect { columnLeft(p, m), 37, kColumnWidth, 4 }, QStringLiteral("M%1").arg(m + 1));
            splits(suffix, columnLeft(p, m));
        }
        small(QStringLiteral("lblPeriode%1").arg(p + 1),
            Rect { columnLeft(p, 5), 37, kColumnWidth, 4 }, QStringLiteral("P. %1").arg(p + 1))
            ->font.bold
            = true;
        splits(QStringLiteral("P%1").arg(p + 1), columnLeft(p, 5));
    }
    small(QStringLiteral("lblAnnee2"), Rect { kYearLeft, 37, kColumnWidth, 4 },
        QStringLiteral("ANNEE"))
        ->font.bold
        = true;
    splits(QStringLiteral("Annee"), kYearLeft);
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 49.5, width, 0 });

    // A line of counts: theoretical above real.
    auto counts = [](report::Band& band, const QString& prefix) {
        // Taking 0.5 off the width leaves a gap between a right-aligned number and the next
        // column.
        auto add = [&band](const QString& name, double left, double top, bool bold) {
            auto& v = band.addVariable(name, Rect { left, top, kColumnWidth - 0.5, 4 },
                report::Variable::DataType::Integer);
            v.displayFormat = kCount;
            v.align = Align::Right;
            v.font.size = 7;
            v.font.bold = bold;
        };
        // Each band receives 2 * (3 * 6 + 1) = 38 variables, one for each name that show() looks
        // up.
        for (int k = 0; k < 2; ++k) {
            const char kind = k == 0 ? 'T' : 'R';
            const double top = k == 0 ? 0.5 : 4.5;
            for (int p = 0; p < 3; ++p)
                for (int c = 0; c < 6; ++c)
                    add(cell(prefix, kind, p, c), columnLeft(p, c), top, c == 5);
            add(cell(prefix, kind, -1, 0), kYearLeft, top, true);
        }
    };
    auto& d = r.detail(9);
    auto& cat = d.addDBText(QStringLiteral("ppDBTxtCat"), Rect { 0, 0.5, kFirstColumn - 1, 4 },
        QStringLiteral("CAT_LIBELLE"));
    cat.font.size = 7;
    // Items are looked up across the whole report, so the prefixes must differ between bands:
    // ppT11 here, ppTotT11 in the summary.
    counts(d, QStringLiteral("pp"));
    d.addLine(QStringLiteral("linCategorie"), Rect { 0, 8.75, width, 0 }).weight = 0.25;
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    d.afterPrint = [this] { ppDetailBand1AfterPrint(); };

    auto& s = r.summary(10);
    auto& total = s.addLabel(
        QStringLiteral("lblTotal"), Rect { 0, 0.5, kFirstColumn - 1, 4 }, QStringLiteral("TOTAL"));
    total.font.bold = true;
    total.font.size = 7;
    counts(s, QStringLiteral("ppTot"));
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    r.beforePrint = [this] { ppReportListeEffectifsBeforePrint(); };
}

// The handlers stop after calling this, so no partly computed counts reach the line's variables.
void TrbListeeffectifs::fail()
{
    abandonReading();
    ppReportListeEffectifs.abort();
}

void TrbListeeffectifs::ppReportListeEffectifsBeforePrint()
{
    // Reset at the start of each run, otherwise printing the same report again would add to the
    // sums of the previous run.
    totalTheoretical_ = totalReal_ = Counts {};
    // The theoretical working days of each period and month.
    days_ = Counts {};
    if (!OuvreQuery(ibqryjt)) {
        fail();
        return;
    }
    for (; !ibqryjt.eof(); ibqryjt.next()) {
        const int p = ibqryjt.field(QStringLiteral("JTF_NUMPER")).toInt();
        const int m = ibqryjt.field(QStringLiteral("JTF_NUMMOIS")).toInt();
        // The stored numbers start at one, so period 2, month 3 lands in days_[1][2]. Rows outside
        // the table are dropped before they can index it. A month without a row keeps zero days
        // and so shows zero theoretical meals; of two rows for one month, the last read counts.
        if (p >= 1 && p <= 3 && m >= 1 && m <= 5)
            days_[size_t(p - 1)][size_t(m - 1)]
                = ibqryjt.field(QStringLiteral("JTF_NBJTMOIS")).toInt();
    }
    ibqryjt.close();
    // The days are already copied into days_ and nothing was written here, so a rollback is enough
    // to end the transaction. An error it raises is handled on the spot, unlike in the two
    // calculations, which leave theirs to the detail handler.
    try {
        if (dm_.ibTransaction1.active())
            dm_.ibTransaction1.rollback();
    } catch (const db::Error&) {
        forms::showMessage(TexteMessage(QStringLiteral("G_004")));
        fail();
    }
}

// Multiplies one daily figure, midday plus evening, by the working days of each month: 40 + 10
// meals over 18 days give 900. It needs days_ filled by the report's before-print handler. False
// means the query could not be opened.
bool TrbListeeffectifs::calcul_theorique()
{
    // Cleared first, so that a category without a type T row shows zeros and not the previous
    // category's meals.
    theoretical_ = Counts {};
    ibqryEff.close();
    ibqryEff.setParams({ { QStringLiteral("cat"), ibdscategorie.value(QStringLiteral("CAT_CODE")) },
        { QStringLiteral("type"), QStringLiteral("T") },
        { QStringLiteral("act"), int(activite_) } });
    if (!OuvreQuery(ibqryEff, true))
        return false;
    // Only the first row is used, so the result relies on a single type T row per category and
    // activity.
    if (!ibqryEff.eof()) {
        const qint64 daily = ibqryEff.field(QStringLiteral("EFF_NBTMIDI")).toInt64()
            + ibqryEff.field(QStringLiteral("EFF_NBTSOIR")).toInt64();
        for (int p = 0; p < 3; ++p)
            for (int m = 0; m < 5; ++m)
                theoretical_[size_t(p)][size_t(m)] = daily * days_[size_t(p)][size_t(m)];
    }
    ibqryEff.close();
    if (dm_.ibTransaction1.active())
        dm_.ibTransaction1.rollback();
    return true;
}

// Adds the midday and evening meals of each dated row to the month it falls in, without using
// days_: two days of 30 + 5 and 28 + 4 in one month give 67.
bool TrbListeeffectifs::calcul_reel()
{
    real_ = Counts {};
    ibqryEff.close();
    ibqryEff.setParams({ { QStringLiteral("cat"), ibdscategorie.value(QStringLiteral("CAT_CODE")) },
        { QStringLiteral("type"), QStringLiteral("J") },
        { QStringLiteral("act"), int(activite_) } });
    if (!OuvreQuery(ibqryEff, true))
        return false;
    for (; !ibqryEff.eof(); ibqryEff.next()) {
        const QDate day = ibqryEff.field(QStringLiteral("EFF_DATE")).toDate();
        const int p = mealPeriodOf(periods_, day);
        // Zero means the day belongs to none of the three periods. It must be skipped, since p - 1
        // converted to size_t would index far outside the table; the same holds for the month
        // column below.
        if (p == 0)
            continue;
        const int m = mealMonthColumn(periods_[size_t(p - 1)], day);
        if (m == 0)
            continue;
        real_[size_t(p - 1)][size_t(m - 1)]
            += ibqryEff.field(QStringLiteral("EFF_NBRMIDI")).toInt64()
            + ibqryEff.field(QStringLiteral("EFF_NBRSOIR")).toInt64();
    }
    ibqryEff.close();
    if (dm_.ibTransaction1.active())
        dm_.ibTransaction1.rollback();
    return true;
}

// Counts hold months only; period and year totals are derived here, so they cannot differ from the
// months shown. Periods of 300, 320 and 280 give a year of 900.
void TrbListeeffectifs::show(const QString& prefix, const Counts& theoretical, const Counts& real)
{
    auto& r = ppReportListeEffectifs;
    for (int k = 0; k < 2; ++k) {
        const Counts& counts = k == 0 ? theoretical : real;
        const char kind = k == 0 ? 'T' : 'R';
        qint64 year = 0;
        for (int p = 0; p < 3; ++p) {
            for (int m = 0; m < 5; ++m)
                r.item<report::Variable>(cell(prefix, kind, p, m)).value
                    = counts[size_t(p)][size_t(m)];
            const qint64 period = sum(counts[size_t(p)]);
            r.item<report::Variable>(cell(prefix, kind, p, 5)).value = period;
            year += period;
        }
        r.item<report::Variable>(cell(prefix, kind, -1, 0)).value = year;
    }
}

// Both calculations take CAT_CODE from the current row of ibdscategorie, so they must run while
// the dataset stands on the category being printed.
void TrbListeeffectifs::ppDetailBand1BeforePrint()
{
    try {
        // If the theoretical part fails, the real part is not attempted.
        if (!calcul_theorique() || !calcul_reel()) {
            fail();
            return;
        }
    } catch (const db::Error&) {
        forms::showMessage(TexteMessage(QStringLiteral("G_004")));
        fail();
        return;
    }
    show(QStringLiteral("pp"), theoretical_, real_);
}

// Relies on both tables still holding the category just printed. Adding here and not in the
// before-print handler keeps that handler repeatable, as it recomputes its tables from zero.
void TrbListeeffectifs::ppDetailBand1AfterPrint()
{
    for (size_t p = 0; p < 3; ++p) {
        for (size_t m = 0; m < 5; ++m) {
            totalTheoretical_[p][m] += theoretical_[p][m];
            totalReal_[p][m] += real_[p][m];
        }
    }
}

// The totals are complete only once the last category has passed through the after-print handler;
// with no category printed they are all zero.
void TrbListeeffectifs::ppSummaryBand1BeforePrint()
{
    show(QStringLiteral("ppTot"), totalTheoretical_, totalReal_);
}

} // namespace stock
