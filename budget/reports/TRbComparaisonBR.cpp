/*
 * Prints a comparison of forecast and realised revenue: one row per revenue line, a gross total,
 * the deductions and a net total. The constructor lays out the report, then FormCreate reads the
 * figures once and keeps them in comparison_ and the three day counts. Nothing is written to the
 * report items at that point: the beforePrint handler of each band copies the kept figures into
 * its items when the band is printed. Rows are found by a key, L1 to L8, TB, D1 to D16 and TN,
 * which must be the same in buildReport and in the handlers.
 */
#include "budget/reports/TRbComparaisonBR.h"

#include "budget/data/TDmBudget.h"
#include "budget/reports/BudgetReads.h"
#include "budget/reports/ReportRows.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

constexpr double kRow = 4.5;
constexpr double kCaption = 4, kForecast = 75, kRealised = 118, kDifference = 158;

// A row of the comparison: its caption and three amounts, named after `key`.
void addRow(report::Band& band, const QString& key, double top, bool bold = false)
{
    using report::Rect;
    auto& c = band.addLabel(QStringLiteral("ppCap") + key, Rect { kCaption, top, 65, 4 });
    c.font.bold = bold;
    // The key is appended to each prefix, so key L1 gives ppPrevL1, ppRealL1 and ppDiffL1. showRow
    // lists the same prefixes and has to follow any change here.
    for (const auto& [prefix, left] : { std::pair { "ppPrev", kForecast },
             std::pair { "ppReal", kRealised }, std::pair { "ppDiff", kDifference } }) {
        auto& v = rows::amountAt(band, QLatin1String(prefix) + key, Rect { left, top, 36, 4 });
        v.font.bold = bold;
    }
}

// A null row hides the four items and leaves their old contents in place. A row that is given
// makes them visible again before they are set, so a slot can be hidden in one run and used in the
// next.
void showRow(report::Report& r, const QString& key, const ComparisonRow* row)
{
    for (const char* prefix : { "ppCap", "ppPrev", "ppReal", "ppDiff" })
        rows::setVisible(r, QLatin1String(prefix) + key, row != nullptr);
    if (!row)
        return;
    r.item<report::Label>(QStringLiteral("ppCap") + key).caption = row->caption;
    rows::set(r, QStringLiteral("ppPrev") + key, row->forecast);
    rows::set(r, QStringLiteral("ppReal") + key, row->realised);
    rows::set(r, QStringLiteral("ppDiff") + key, row->difference());
}

// Deduction rows: RCT, FCSH, CUCF, Autres CUCF, the four fixed ones, seven accounts and
// "Autres comptes".
constexpr int kDeductionRows = 16;

} // namespace

TRbComparaisonBR::TRbComparaisonBR(
    stock::WorkingState& state, stock::TdmMain& dm, TDmBudget& dmBudget)
    : BudgetReportHolder(state, dm, { &dm.ibTransaction1, &dmBudget.IBTBudget })
    , dmBudget_(dmBudget)
    , ppReportComparaisonBR(QStringLiteral("ppReportComparaisonBR"))
{
    setObjectName(QStringLiteral("RbComparaisonBR"));
    // The items and handlers are set up before the figures are read; the handlers use the members
    // only when printing starts.
    buildReport();
    FormCreate();
}

// Either read can end the method early, in which case the day counts and comparison_ are not
// filled in here.
void TRbComparaisonBR::FormCreate()
{
    setModalResult(forms::mrOk);
    ComparisonTotals totals;
    if (!readComparisonTotals(dmBudget_, totals, false)) {
        abandonReading();
        return;
    }
    const std::optional<std::vector<DeductedAccount>> read = readAccounts();
    // Tests for a missing result, not for an empty list: with no accounts to deduct the comparison
    // is still made.
    if (!read)
        return;
    const std::vector<DeductedAccount>& accounts = *read;
    joursMois_ = dmBudget_.RechNbJoursMois();
    joursAnnee_ = dmBudget_.RechNbJoursAnnee();
    joursDateTravail_ = dmBudget_.RechNbJoursDateTravail();
    // joursDateTravail_ is an argument here, so it has to be read before this call.
    comparison_ = reportComparison(
        totals.forecast, totals.realised, accounts, joursDateTravail_, dmBudget_.RechNbJoursFonc());
}

void TRbComparaisonBR::buildReport()
{
    using report::Rect;
    auto& r = ppReportComparaisonBR;
    r.caption = QStringLiteral("Comparaison entre Prévisions recette et Recette réalisée");
    const double width = printableWidth(r);
    // Runs at each output, so the format in state_ at that moment is used. Day counts are Integer
    // variables and keep kCount.
    r.beforePrint
        = [this] { rows::applyAmountFormat(ppReportComparaisonBR, state_.FFormatMontant); };

    auto& t = r.title(68);
    stock::addEstablishmentHeader(t, state_, width);
    stock::addEditionTitle(t,
        QStringLiteral("COMPARAISON ENTRE PREVISIONS RECETTE ET RECETTE REALISEE"), 24, width, 150);
    auto counter = [&](const char* caption, const char* name, double top) {
        // The label takes the variable's name with "lbl" in front, so one name per counter is
        // enough to keep both items distinct.
        t.addLabel(QStringLiteral("lbl") + QLatin1String(name), Rect { kCaption, top, 95, 4 },
            QString::fromUtf8(caption));
        auto& v = t.addVariable(
            QLatin1String(name), Rect { 100, top, 15, 4 }, report::Variable::DataType::Integer);
        v.displayFormat = rows::kCount;
        v.align = report::Align::Right;
        v.value = 0;
    };
    counter("Mois courant : ", "ppMois", 35);
    counter("Nombre de jours consommés dans le mois : ", "ppJoursMois", 40);
    counter("Nombre de jours consommés dans l'année : ", "ppJoursAnnee", 45);
    counter("Nombre de jours consommés jusqu'à la date de travail :", "ppJoursDateTravail", 50);
    t.addShape(QStringLiteral("shpEntete"), Rect { 0, 57, width, 8 });
    for (const auto& [name, left, text] : { std::tuple { "lblCategories", kCaption, "Catégories" },
             std::tuple { "lblPrevisions", kForecast, "Prévisions recette" },
             std::tuple { "lblRealisee", kRealised, "Recette réalisée" },
             std::tuple { "lblDifference", kDifference, "Différence" } }) {
        auto& l
            = t.addLabel(QLatin1String(name), Rect { left, 59, 36, 4 }, QString::fromUtf8(text));
        l.font.bold = true;
        // The heading over the captions stays left-aligned like them; the three others are
        // right-aligned over their amounts.
        if (left != kCaption)
            l.align = report::Align::Right;
    }
    t.beforePrint = [this] { ppTitleBand1BeforePrint(); };

    // Room for 8 + 1 + 16 rows of 4.5 mm plus 8 mm for the spacing, 120.5 in all. The rows start
    // at 1, the gross total lies at 38, the deductions begin at 44.5 and the last ends at 116.
    auto& d = r.detail((8 + 1 + kDeductionRows) * kRow + 8);
    double y = 1;
    for (int i = 1; i <= 8; ++i, y += kRow)
        addRow(d, QStringLiteral("L%1").arg(i), y);
    d.addLine(QStringLiteral("lnBrut"), Rect { 0, y, width, 0 });
    addRow(d, QStringLiteral("TB"), y + 1, true);
    // Steps over the gross total and adds 3 mm, which sets the deductions apart from it.
    y += kRow + 3;
    for (int i = 1; i <= kDeductionRows; ++i, y += kRow)
        addRow(d, QStringLiteral("D%1").arg(i), y);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };

    auto& s = r.summary(8);
    s.addLine(QStringLiteral("lnNet"), Rect { 0, 0, width, 0 });
    addRow(s, QStringLiteral("TN"), 2, true);
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void TRbComparaisonBR::ppTitleBand1BeforePrint()
{
    auto& r = ppReportComparaisonBR;
    // If the working date cannot be parsed, a null QDate takes its place; its month() is 0, so the
    // page prints month 0 and does not fail.
    const QDate travail = core::parseDate(state_.FDateTravail).value_or(QDate());
    rows::set(r, QStringLiteral("ppMois"), travail.month());
    rows::set(r, QStringLiteral("ppJoursMois"), joursMois_);
    rows::set(r, QStringLiteral("ppJoursAnnee"), joursAnnee_);
    rows::set(r, QStringLiteral("ppJoursDateTravail"), joursDateTravail_);
}

void TRbComparaisonBR::ppDetailBand1BeforePrint()
{
    auto& r = ppReportComparaisonBR;
    // The eight slots are fixed at layout time. With six lines, L7 and L8 receive a null pointer
    // and are hidden, leaving blank space, while the rows below keep their place.
    for (size_t i = 0; i < 8; ++i)
        showRow(r, QStringLiteral("L%1").arg(i + 1),
            i < comparison_.lines.size() ? &comparison_.lines[i] : nullptr);
    showRow(r, QStringLiteral("TB"), &comparison_.gross);
    // Goes through the slots, not the deductions, so unused ones are hidden. kDeductionRows also
    // sets the number of rows laid out and the band height, so raising it here changes all three
    // together.
    for (size_t i = 0; i < size_t(kDeductionRows); ++i)
        showRow(r, QStringLiteral("D%1").arg(i + 1),
            i < comparison_.deductions.size() ? &comparison_.deductions[i] : nullptr);
}

void TRbComparaisonBR::ppSummaryBand1BeforePrint()
{
    // The net total has its own band after the detail, so it is filled by this handler and not
    // with the other rows.
    showRow(ppReportComparaisonBR, QStringLiteral("TN"), &comparison_.net);
}

} // namespace budget
