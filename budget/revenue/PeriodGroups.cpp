/*
 * Builds the three-period part of a revenue dialog's page and fills it from the budget queries.
 * addPeriodPage creates the boxes, grids and labels and returns pointers to them in a PeriodPage,
 * through which fillDays later reaches the month cells. The grids get columns but no rows here, so
 * the caller sets the row counts before fillDays runs. Periods are numbered from 1 for callers and
 * stored from index 0.
 */
#include "budget/revenue/PeriodGroups.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include <QTabWidget>

#include <algorithm>

#include "budget/data/TDmBudget.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/PeriodBoundsRecord.h"

namespace budget
{

QString periodCaption(int period, bool trailingBlank)
{
    static const QStringList captions { QStringLiteral("1ère Période"),
        QStringLiteral("2ème Période"), QStringLiteral("3ème Période") };
    // The period must be 1 to 3, as it indexes the list directly. The blank follows the first two
    // captions only: period 3 with trailingBlank true still ends without one.
    return captions[period - 1] + (trailingBlank && period < 3 ? QStringLiteral(" ") : QString());
}

forms::GridColumn periodColumn(const QString& heading)
{
    forms::GridColumn c(QString(), heading);
    c.readOnly = true;
    return c;
}

forms::GridColumn hiddenPeriodColumn(const QString& heading)
{
    forms::GridColumn c = periodColumn(heading);
    c.visible = false;
    return c;
}

PeriodPage addPeriodPage(QWidget* page, const QString& groupName, const QString& gridName,
    const QString& totalName, const QString& totalAnName,
    const std::vector<forms::GridColumn>& columns)
{
    PeriodPage p;
    auto* layout = new QHBoxLayout(page);
    for (int n = 1; n <= 3; ++n) {
        PeriodGroup& g = p.periods[size_t(n - 1)];
        g.group = new QGroupBox(page);
        g.group->setObjectName(groupName.arg(n));
        auto* box = new QVBoxLayout(g.group);
        g.grid = new forms::EditGrid(g.group);
        g.grid->setObjectName(gridName.arg(n));
        std::vector<forms::GridColumn> sized = columns;
        // A width of 0 means not given. The heading is measured in this grid's own header font, so
        // the grid has to exist first: a title of 100 pixels gives 116, one of 40 gives 90 in the
        // first column and 80 elsewhere.
        for (std::size_t c = 0; c < sized.size(); ++c)
            if (sized[c].width == 0)
                sized[c].width = std::max(c == 0 ? 90 : 80,
                    g.grid->horizontalHeader()->fontMetrics().horizontalAdvance(sized[c].title)
                        + 16);
        g.grid->setColumns(sized);
        box->addWidget(g.grid);
        auto* total = new QHBoxLayout;
        total->addWidget(new QLabel(QStringLiteral("TOTAL PERIODE %1").arg(n), g.group));
        g.total = new QLabel(QStringLiteral("0"), g.group);
        g.total->setObjectName(totalName.arg(n));
        total->addWidget(g.total);
        box->addLayout(total);
        layout->addWidget(g.group);
    }
    auto* an = new QVBoxLayout;
    an->addStretch();
    an->addWidget(new QLabel(QStringLiteral("TOTAL ANNEE "), page));
    p.totalAn = new QLabel(QStringLiteral("0"), page);
    p.totalAn->setObjectName(totalAnName);
    an->addWidget(p.totalAn);
    layout->addLayout(an);
    return p;
}

std::optional<PeriodBounds> readPeriods(TDmBudget& b, const QString& subject)
{
    const int param = rights::OuvreRequeteMsg(b.IBQryParam, QString(), QString());
    if (param == -1) {
        b.IBQryParam.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_009")));
        return std::nullopt;
    }
    // A result other than 1 goes on with an empty record, so the start date test below handles
    // both no row and a row without dates.
    const stock::BornesPeriodes stored
        = param == 1 ? stock::PeriodBoundsRecord::read(b.IBQryParam) : stock::BornesPeriodes {};
    const QDate debut1 = stored[stock::Periode1Debut];
    // 30/12/1899 is day zero of the OLE date count, so it is treated as no date, like an invalid
    // one.
    if (!debut1.isValid() || debut1 == QDate(1899, 12, 30)) {
        b.IBQryParam.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_010")) + subject);
        return std::nullopt;
    }
    PeriodBounds bounds;
    // The stored dates alternate start and end: the second period, index 1, takes entries 2 and 3.
    for (size_t p = 0; p < bounds.size(); ++p)
        bounds[p] = { stored[2 * p], stored[2 * p + 1] };
    b.IBQryParam.close();
    return bounds;
}

QString periodDates(const std::pair<QDate, QDate>& bounds)
{
    return QStringLiteral(" du %1 au %2")
        .arg(bounds.first.toString(QStringLiteral("dd/MM/yyyy")),
            bounds.second.toString(QStringLiteral("dd/MM/yyyy")));
}

int fillDays(db::Query& q, const QString& period, const QString& month, const QString& days,
    PeriodPage& page, int col)
{
    int total = 0;
    // A query that is not open skips the loop and gives a total of 0.
    for (; q.isOpen() && !q.eof(); q.next()) {
        const int per = q.field(period).toInt();
        const int mois = q.field(month).toInt();
        const int n = q.field(days).toInt();
        if (per >= 1 && per <= 3 && mois >= 1
            && mois <= page.periods[size_t(per - 1)].grid->rowCount())
            page.periods[size_t(per - 1)].grid->setCell(col, mois, QString::number(n));
        // This expects one row per period and month: a second one would replace the number in the
        // cell but still add to the total.
        total += n;
    }
    q.close();
    return total;
}

QWidget* addPage(QTabWidget* tabs, const char* name, const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    // The page is created without a parent; addTab gives it to the tab widget, which then owns it.
    tabs->addTab(page, caption);
    return page;
}

} // namespace budget
