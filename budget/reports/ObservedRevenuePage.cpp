/*
 * Builds and fills a landscape page of nine rows, eight revenue lines and a total, against the
 * months, periods and year. The table kRows drives both halves: it gives the row order, the item
 * names and whether a line has month cells. buildObservedRevenuePage must run first, since
 * fillObservedRevenuePage looks the items up by the names built there. A row added to kRows also
 * needs the loop bounds of 8, the position of the lower block and the band height changed.
 */
#include "budget/reports/ObservedRevenuePage.h"

#include "budget/reports/MonthGrid.h"
#include "budget/reports/ReportRows.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

namespace
{

// The rows, top to bottom: the line's suffix, its caption, and whether it is monthly.
struct Row {
    const char* suffix;
    const char* caption;
    int monthly; // ObservedRevenue::Monthly, or -1
    int periodic; // ObservedRevenue::Periodic, or -1
};
// In each row exactly one of the two indexes is 0 or more. The fill code tests monthly and, when
// it is negative, uses periodic as an array index without a further test, so a row with -1 in both
// would read out of bounds. The suffixes end up in item names and must stay distinct.
const Row kRows[8] = { { "IIE", "INTERNES + INT-EXT", -1, ObservedRevenue::IIE },
    { "DP", "D.P.", -1, ObservedRevenue::DP },
    { "pe", "PRESTATIONS ELEVES", ObservedRevenue::PE, -1 },
    { "co", "COMMENSAUX", ObservedRevenue::CO, -1 },
    { "rf", "REPAS FOURNIS", ObservedRevenue::RF, -1 },
    { "vf", "VERSEMENTS FORF.", -1, ObservedRevenue::VF },
    { "on", "ONILAIT", -1, ObservedRevenue::ON },
    { "ar", "AUTRES RECETTES", ObservedRevenue::AR, -1 } };

constexpr double kColumn = 16, kFirst = 42, kRow = 5;

double monthLeft(int block, int rank)
{
    // Blocks start 118 mm apart: block 1, rank 2 lies at 42 + 118 + 32 = 192.
    return kFirst + block * 118 + rank * kColumn;
}
double totalLeft(int block)
{
    // Rank 5 is the place just after the last month. For block 0 this gives 42 + 80 + 2 = 124, and
    // the 20 mm total ends at 144, before block 1 starts at 160.
    return monthLeft(block, 5) + 2;
}

// One block: the months of `period` and its total, in place `block` of its line.
void addBlock(report::Band& band, int period, int block, double top)
{
    using report::Rect;
    for (int k = 0; k < 5; ++k) {
        auto& c = band.addLabel(
            QStringLiteral("pplbl") + columnName(period, k) + QStringLiteral("_bis"),
            Rect { monthLeft(block, k), top, kColumn - 1, 4 });
        c.font.bold = true;
        c.align = report::Align::Right;
    }
    // The text serves both as the end of the item name and as the caption. For period index 1 this
    // gives lblTotalP2TOTAL reading "TOTAL", 4 mm above the month captions, and lblTotalP2PERIODE
    // reading "PERIODE 2" level with them.
    for (const auto& [text, dy] : { std::pair { "TOTAL", 0.0 }, std::pair { "PERIODE", 4.0 } }) {
        auto& l = band.addLabel(QStringLiteral("lblTotalP%1").arg(period + 1) + QLatin1String(text),
            Rect { totalLeft(block), top - 4 + dy, 20, 4 },
            QLatin1String(text) + (dy > 0 ? QStringLiteral(" %1").arg(period + 1) : QString()));
        l.font.bold = true;
        l.align = report::Align::Right;
    }
    // The ninth pass is the total row, which has no entry in kRows; i is tested before kRows[i] is
    // read for that reason. Lines without a monthly index get only their period cell, so the fill
    // code must not look for month cells there.
    for (int i = 0; i <= 8; ++i) {
        const double y = top + 7 + i * kRow;
        const QString suffix = i < 8 ? QLatin1String(kRows[i].suffix) : QStringLiteral("tot");
        if (i == 8 || kRows[i].monthly >= 0)
            for (int k = 0; k < 5; ++k)
                rows::amountAt(band,
                    QStringLiteral("pp") + columnName(period, k) + QLatin1Char('_') + suffix,
                    Rect { monthLeft(block, k), y, kColumn - 1, 4 });
        rows::amountAt(band, QStringLiteral("ppp%1_").arg(period + 1) + suffix,
            Rect { totalLeft(block), y, 20, 4 });
    }
}

void addCaptions(report::Band& band, double top, const QString& name)
{
    // Uses the same top + 7 + i * kRow as addBlock, which keeps captions level with their amounts.
    // The caller passes a different name for each of the two caption columns so that their items
    // stay distinct.
    for (int i = 0; i <= 8; ++i)
        band.addLabel(name + QString::number(i), report::Rect { 4, top + 7 + i * kRow, 37, 4 },
                i < 8 ? QString::fromUtf8(kRows[i].caption) : QStringLiteral("TOTAL"))
            .font.bold
            = true;
}

} // namespace

void buildObservedRevenuePage(report::Report& r, const stock::WorkingState& state)
{
    using report::Rect;
    r.page.orientation = report::Orientation::Landscape;
    const double width = r.page.width() - r.page.margins.left - r.page.margins.right;
    auto& t = r.title(38);
    stock::addEstablishmentHeader(t, state, width);
    stock::addEditionTitle(t, QStringLiteral("RECETTE CONSTATEE"), 23, width, 90);

    // The lower block starts at 72, so its total row lies at 72 + 7 + 8 * 5 = 119 and ends at 123,
    // within the 132 mm of the band. The upper one ends at 61, above the "TOTAL" heading at 68.
    auto& d = r.detail(132);
    auto head = [&](const char* name, double left, double top, const char* text) {
        d.addLabel(QLatin1String(name), Rect { left, top, 120, 4 }, QString::fromUtf8(text))
            .font.bold
            = true;
    };
    head("lblMontants", 37.6, 0, "MONTANTS BRUTS REELS     -        MENSUELS SI TICKET");
    head("lblPeriodiques", 85.7, 4, "PERIODIQUES SI FORFAIT");
    addCaptions(d, 10, QStringLiteral("lblLigneHaut"));
    addBlock(d, 0, 0, 10);
    addBlock(d, 1, 1, 10);
    addCaptions(d, 72, QStringLiteral("lblLigneBas"));
    addBlock(d, 2, 0, 72);
    // The year column stands 4 mm to the right of the total of period 3, which ends at 144.
    auto& year = d.addLabel(QStringLiteral("lblAnneeTotal"), Rect { totalLeft(0) + 24, 72, 20, 4 },
        QStringLiteral("ANNEE"));
    year.font.bold = true;
    year.align = report::Align::Right;
    for (int i = 0; i <= 8; ++i)
        rows::amountAt(d,
            QStringLiteral("ppannee_")
                + (i < 8 ? QLatin1String(kRows[i].suffix) : QStringLiteral("tot")),
            Rect { totalLeft(0) + 24, 72 + 7 + i * kRow, 20, 4 });
}

void fillObservedRevenuePage(
    report::Report& r, const ObservedRevenue& o, const MonthCaptions& captions)
{
    for (int p = 0; p < 3; ++p) {
        for (int k = 0; k < 5; ++k) {
            const QString column = columnName(p, k);
            r.item<report::Label>(QStringLiteral("pplbl") + column + QStringLiteral("_bis")).caption
                = captions[size_t(p)][size_t(k)];
            // Only lines with a monthly index have month cells, as laid out by addBlock.
            for (const Row& row : kRows)
                if (row.monthly >= 0)
                    rows::set(r,
                        QStringLiteral("pp") + column + QLatin1Char('_')
                            + QLatin1String(row.suffix),
                        o.monthly[size_t(row.monthly)][size_t(p)][size_t(k)]);
            rows::set(
                r, QStringLiteral("pp") + column + QStringLiteral("_tot"), o.columnTotal(p, k));
        }
        for (const Row& row : kRows)
            rows::set(r, QStringLiteral("ppp%1_").arg(p + 1) + QLatin1String(row.suffix),
                row.monthly >= 0 ? o.period(ObservedRevenue::Monthly(row.monthly), p)
                                 : o.periodic[size_t(row.periodic)][size_t(p)]);
        rows::set(r, QStringLiteral("ppp%1_tot").arg(p + 1), o.periodTotal(p));
    }
    // The cast to Monthly or Periodic selects the overload of year(), so the index must be cast to
    // the enumeration it came from.
    for (const Row& row : kRows)
        rows::set(r, QStringLiteral("ppannee_") + QLatin1String(row.suffix),
            row.monthly >= 0 ? o.year(ObservedRevenue::Monthly(row.monthly))
                             : o.year(ObservedRevenue::Periodic(row.periodic)));
    rows::set(r, QStringLiteral("ppannee_tot"), o.yearTotal());
}

} // namespace budget
