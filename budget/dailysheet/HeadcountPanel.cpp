/*
 * Builds the headcount grid and its four totals from one column table, fills them from a date's
 * rows and gives the rows back with what the user typed. load() keeps a copy of the rows in rows_,
 * and typed() lays the two real columns of the grid over that copy, so the other fields come back
 * as loaded. The theoretical totals are summed once, at loading, whereas the real ones are worked
 * out again from the cells at each grid signal. Grid rows and columns count from 1, but vectors
 * and the column table count from 0.
 */
#include "budget/dailysheet/HeadcountPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>
#include <vector>

#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"

namespace budget
{

namespace
{

// The values are the grid's own column numbers, so the entry of a column in kColumns is its value
// minus one: ReelMidi is 3 and is described by kColumns[2].
enum Column { Categorie = 1, ThMidi, ReelMidi, ThSoir, ReelSoir };

// The grid's columns, in the order of Column: the category, then for each meal its
// theoretical count (blue, read-only) and the real one typed (red), each with its total.
enum class Holds { Label, Theoretical, Real };
struct HeadcountColumn {
    const char* title;
    int width;
    Holds holds;
    // A pointer to member, so the constructor can create the label and clear() can reset it in a
    // loop, without naming each one.
    QLabel* HeadcountPanel::*total; // the label of its total under the grid, if any
    const char* totalName;
};
const HeadcountColumn kColumns[] = {
    { "CATEGORIE", 170, Holds::Label, nullptr, nullptr },
    { "TH. MIDI", 80, Holds::Theoretical, &HeadcountPanel::lblEfftm, "lblEfftm" },
    { "REEL MIDI", 80, Holds::Real, &HeadcountPanel::lblEffRM, "lblEffRM" },
    { "TH. SOIR", 80, Holds::Theoretical, &HeadcountPanel::lblEffTS, "lblEffTS" },
    { "REEL SOIR", 80, Holds::Real, &HeadcountPanel::lblEffRS, "lblEffRS" },
};
// Checks the number of entries only; their order must still be kept in step with Column by hand.
static_assert(std::size(kColumns) == ReelSoir);

// Serves the cells and the total under them, so both keep the same colour. It is not called for
// the label column, which gridColumn() returns early and which has no total.
QColor colour(Holds holds)
{
    return holds == Holds::Theoretical ? QColor(Qt::blue) : QColor(Qt::red);
}

forms::GridColumn gridColumn(const HeadcountColumn& d)
{
    forms::GridColumn c(QString(), QString::fromLatin1(d.title), d.width);
    // The category text leaves here with the default colour and alignment; what follows is for
    // counts.
    if (d.holds == Holds::Label) {
        c.readOnly = true;
        c.maxLength = 23;
        return c;
    }
    c.color = colour(d.holds);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    if (d.holds == Holds::Theoretical) {
        c.readOnly = true;
        c.italic = true;
    } else {
        // Five digits at most, so a typed count cannot go above 99999.
        c.maxLength = 5;
        c.keyRule = forms::digitKeys();
    }
    return c;
}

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
    std::vector<forms::GridColumn> columns;
    for (const HeadcountColumn& d : kColumns)
        columns.push_back(gridColumn(d));
    tsGrdeffectifs->setColumns(columns);
    forms::showAllColumns(tsGrdeffectifs);
    layout->addWidget(tsGrdeffectifs);

    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(QStringLiteral("TOTAUX"), this), 0, 0);
    // Creates a label for each column that has a total and puts it in the cell of the same rank:
    // ReelSoir, column 5, goes to layout column 4. Column 0 is free for the TOTAUX caption because
    // the category has no total. The labels must exist before showRealTotals() can run.
    for (int col = Categorie; col <= ReelSoir; ++col)
        if (const HeadcountColumn& d = kColumns[col - 1]; d.total) {
            this->*d.total = total(this, d.totalName, colour(d.holds));
            totals->addWidget(this->*d.total, 0, col - 1);
        }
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
    // Replaced before the totals are refreshed, because typed() takes the number of rows and the
    // fields that cannot be edited from this copy.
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
    // Comes after the cells are filled, since the real totals are read back from the grid and not
    // from the rows given.
    showRealTotals();
}

void HeadcountPanel::clear()
{
    // The entries are blanked but not removed, so typed() still returns one row for each line of
    // the grid.
    for (auto& r : rows_)
        r = HeadcountRow {};
    for (int i = 1; i <= tsGrdeffectifs->rowCount(); ++i)
        for (int col = Categorie; col <= ReelSoir; ++col)
            tsGrdeffectifs->setCell(col, i, QString());
    // All four labels are reset here because showRealTotals() would leave the theoretical ones as
    // they were.
    for (const HeadcountColumn& d : kColumns)
        if (d.total)
            (this->*d.total)->setText(QStringLiteral("0"));
}

std::vector<HeadcountRow> HeadcountPanel::typed() const
{
    std::vector<HeadcountRow> rows = rows_;
    // Stops at the shorter of the two lists, so neither is read past its end. Row i of the grid
    // goes to entry i - 1: the cells of row 1 go to rows[0].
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
