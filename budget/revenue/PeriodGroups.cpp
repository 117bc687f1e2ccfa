#include "budget/revenue/PeriodGroups.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/EditGrid.h"

namespace budget
{

QString periodCaption(int period, bool trailingBlank)
{
    static const QStringList captions { QStringLiteral("1ère Période"),
        QStringLiteral("2ème Période"), QStringLiteral("3ème Période") };
    return captions[period - 1] + (trailingBlank && period < 3 ? QStringLiteral(" ") : QString());
}

PeriodPage addPeriodPage(QWidget* page, const QString& groupName, const QString& gridName,
    const QString& totalName, const QString& totalAnName, const QStringList& headings)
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
        g.grid->setColumnCount(int(headings.size()));
        for (int c = 1; c <= int(headings.size()); ++c) {
            forms::GridColumn col(QString(), headings[c - 1], c == 1 ? 90 : 80);
            col.readOnly = true;
            g.grid->setColumn(c, col);
        }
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

} // namespace budget
