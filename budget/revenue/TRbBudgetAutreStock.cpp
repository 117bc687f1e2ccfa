/*
 * Lays out a printable report from three amounts that arrive as ready-made texts. The constructor
 * builds everything at once, so the report is complete as soon as the holder exists. No amount is
 * computed or formatted again here: a caller whose figures have changed has to build a new holder.
 */
#include "budget/revenue/TRbBudgetAutreStock.h"

#include "platform/report/Band.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace budget
{

TRbBudgetAutreStock::TRbBudgetAutreStock(
    stock::WorkingState& state, stock::TdmMain& dm, const NonFoodFigures& figures, QWidget* parent)
    : ReportHolder(state, dm, {}, parent)
    , ppReportBudget(QStringLiteral("ppReportBudget"))
{
    setObjectName(QStringLiteral("RbBudgetAutreStock"));
    buildReport(figures);
    setModalResult(forms::mrOk);
}

void TRbBudgetAutreStock::buildReport(const NonFoodFigures& figures)
{
    using report::Align;
    using report::Rect;
    ppReportBudget.caption = QStringLiteral("Prévisions de recette");
    ppReportBudget.page.orientation = report::Orientation::Landscape;
    // The orientation is set before this call because the width is taken from the page, and both
    // the header and the title are placed with it.
    const double width = printableWidth(ppReportBudget);

    auto& title = ppReportBudget.title(34);
    stock::addEstablishmentHeader(title, state_, width);
    stock::addEditionTitle(
        title, QStringLiteral("PREVISIONS DE RECETTE AU ") + state_.FDateTravail, 24, width, 120);

    auto& detail = ppReportBudget.detail(40);
    const struct {
        const char* label;
        const char* value;
        QString caption;
        QString text;
    } lines[] = {
        { "lblPrevisions", "ppLblPrevisions", QStringLiteral("Prévisions de Recette :"),
            figures.prevision },
        { "lblEntrees", "ppLblEntrees", QStringLiteral("Total des entrées :"), figures.entrees },
        { "lblDisponible", "ppLblDisponible", QStringLiteral("Disponible :"), figures.disponible },
    };
    // The three rows start at 6, 16 and 26 and are 5 high, so the last one ends at 31 inside the
    // band of 40. A fourth row at 36 would end at 41 and need a taller band.
    double top = 6;
    for (const auto& l : lines) {
        detail.addLabel(QString::fromLatin1(l.label), Rect { 60, top, 50, 5 }, l.caption).font.bold
            = true;
        detail.addLabel(QString::fromLatin1(l.value), Rect { 115, top, 40, 5 }, l.text).align
            = Align::Right;
        top += 10;
    }
}

} // namespace budget
