#include "budget/dailysheet/HeadcountPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"

namespace budget
{

namespace
{

enum Column { Categorie = 1, ThMidi, ReelMidi, ThSoir, ReelSoir };

QLabel* total(QWidget* parent, const char* name, const QColor& color)
{
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

} // namespace

HeadcountPanel::HeadcountPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblTitretableau = new QLabel(QStringLiteral("Tableau des effectifs par catégorie"), this);
    lblTitretableau->setObjectName(QStringLiteral("lblTitretableau"));
    layout->addWidget(lblTitretableau);

    tsGrdeffectifs = new forms::EditGrid(this);
    tsGrdeffectifs->setObjectName(QStringLiteral("tsGrdeffectifs"));
    tsGrdeffectifs->setColumnCount(5);
    const QStringList titles { QStringLiteral("CATEGORIE"), QStringLiteral("TH. MIDI"),
        QStringLiteral("REEL MIDI"), QStringLiteral("TH. SOIR"), QStringLiteral("REEL SOIR") };
    tsGrdeffectifs->setHeadings(titles);
    forms::GridColumn label(QString(), QStringLiteral("CATEGORIE"), 170);
    label.readOnly = true;
    label.maxLength = 23;
    tsGrdeffectifs->setColumn(Categorie, label);
    for (const int col : { ThMidi, ThSoir }) {
        forms::GridColumn c(QString(), titles[col - 1], 80);
        c.readOnly = true;
        c.italic = true;
        c.color = Qt::blue;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        tsGrdeffectifs->setColumn(col, c);
    }
    for (const int col : { ReelMidi, ReelSoir }) {
        forms::GridColumn c(QString(), titles[col - 1], 80);
        c.color = Qt::red;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.maxLength = 5;
        c.keyRule = forms::digitKeys();
        tsGrdeffectifs->setColumn(col, c);
    }
    forms::showAllColumns(tsGrdeffectifs);
    layout->addWidget(tsGrdeffectifs);

    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("TOTAUX"), this), 0, 0);
    lblEfftm = total(this, "lblEfftm", Qt::blue);
    lblEffRM = total(this, "lblEffRM", Qt::red);
    lblEffTS = total(this, "lblEffTS", Qt::blue);
    lblEffRS = total(this, "lblEffRS", Qt::red);
    totals->addWidget(lblEfftm, 0, 1);
    totals->addWidget(lblEffRM, 0, 2);
    totals->addWidget(lblEffTS, 0, 3);
    totals->addWidget(lblEffRS, 0, 4);
    layout->addLayout(totals);

    // tsGrdeffectifsExit, tsGrdeffectifsRowChanged and each edit: the real totals follow.
    forms::connectHandler(
        this, tsGrdeffectifs, &forms::EditGrid::exited, [this] { showRealTotals(); });
    forms::connectHandler(
        this, tsGrdeffectifs, &forms::EditGrid::rowChanged, [this] { showRealTotals(); });
    forms::connectHandler(
        this, tsGrdeffectifs, &forms::EditGrid::cellChanged, [this] { showRealTotals(); });
}

void HeadcountPanel::load(const std::vector<HeadcountRow>& rows)
{
    rows_ = rows;
    tsGrdeffectifs->setRowCount(int(rows.size()));
    int thMidi = 0;
    int thSoir = 0;
    for (int i = 1; i <= int(rows.size()); ++i) {
        const HeadcountRow& r = rows[size_t(i - 1)];
        tsGrdeffectifs->setCell(Categorie, i, r.label);
        tsGrdeffectifs->setCell(ThMidi, i, QString::number(r.theoreticalLunch));
        tsGrdeffectifs->setCell(ReelMidi, i, r.realLunch);
        tsGrdeffectifs->setCell(ThSoir, i, QString::number(r.theoreticalDinner));
        tsGrdeffectifs->setCell(ReelSoir, i, r.realDinner);
        thMidi += r.theoreticalLunch;
        thSoir += r.theoreticalDinner;
    }
    lblEfftm->setText(QString::number(thMidi));
    lblEffTS->setText(QString::number(thSoir));
    showRealTotals();
}

void HeadcountPanel::clear()
{
    for (auto& r : rows_)
        r = HeadcountRow {};
    for (int i = 1; i <= tsGrdeffectifs->rowCount(); ++i)
        for (int col = Categorie; col <= ReelSoir; ++col)
            tsGrdeffectifs->setCell(col, i, QString());
    for (QLabel* l : { lblEfftm, lblEffRM, lblEffTS, lblEffRS })
        l->setText(QStringLiteral("0"));
}

std::vector<HeadcountRow> HeadcountPanel::typed() const
{
    std::vector<HeadcountRow> rows = rows_;
    for (int i = 1; i <= int(rows.size()) && i <= tsGrdeffectifs->rowCount(); ++i) {
        rows[size_t(i - 1)].realLunch = tsGrdeffectifs->cell(ReelMidi, i);
        rows[size_t(i - 1)].realDinner = tsGrdeffectifs->cell(ReelSoir, i);
    }
    return rows;
}

void HeadcountPanel::showRealTotals()
{
    const auto rows = typed();
    lblEffRM->setText(QString::number(realLunchTotal(rows)));
    lblEffRS->setText(QString::number(realDinnerTotal(rows)));
}

void HeadcountPanel::setEditable(bool editable)
{
    tsGrdeffectifs->setEnabled(editable);
}

} // namespace budget
