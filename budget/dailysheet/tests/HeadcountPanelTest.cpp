// The headcount grid: its columns, which of them take typing, and the totals under them.
#include <gtest/gtest.h>

#include <QLabel>

#include "budget/dailysheet/HeadcountPanel.h"
#include "platform/forms/EditGrid.h"

using namespace budget;

namespace
{

// Loads a headcount panel with two categories and checks, column by column, the heading, minimum
// width, typing, colour and total label, then that clearing resets the totals. The totals are the
// sums of the loaded rows, so the panel must be filled before they are read.
TEST(HeadcountPanel, EachCountColumnHasItsHeadingItsLookAndItsTotalUnderIt)
{
    HeadcountPanel panel;
    forms::EditGrid* grid = panel.tsGrdeffectifs;
    panel.load({ { 1, QStringLiteral("DEMI-PENSION"), QStringLiteral("F"), 120, 0,
                     QStringLiteral("118"), QString() },
        { 2, QStringLiteral("INTERNE"), QStringLiteral("F"), 40, 38, QStringLiteral("40"),
            QStringLiteral("37") } });

    // One entry per grid column, in grid order. An invalid QColor stands for no colour of its own
    // and a null label for a column without total. Lunches give 120 + 40 = 160 and 118 + 40 = 158;
    // the empty dinner text counts as 0, leaving 37.
    const struct {
        QString heading;
        int width;
        bool typed;
        QColor colour;
        QLabel* total;
        QString totalName;
        QString totalText;
    } columns[] = {
        { "CATEGORIE", 170, false, QColor(), nullptr, {}, {} },
        { "TH. MIDI", 80, false, Qt::blue, panel.lblEfftm, "lblEfftm", "160" },
        { "REEL MIDI", 80, true, Qt::red, panel.lblEffRM, "lblEffRM", "158" },
        { "TH. SOIR", 80, false, Qt::blue, panel.lblEffTS, "lblEffTS", "38" },
        { "REEL SOIR", 80, true, Qt::red, panel.lblEffRS, "lblEffRS", "37" },
    };
    ASSERT_EQ(grid->colCount(), int(std::size(columns)));
    // The grid counts columns from 1, the Qt model and this table from 0.
    for (int c = 1; c <= grid->colCount(); ++c) {
        const auto& expected = columns[c - 1];
        SCOPED_TRACE(expected.heading.toStdString());
        EXPECT_EQ(grid->model()->headerData(c - 1, Qt::Horizontal).toString(), expected.heading);
        EXPECT_GE(grid->columnWidth(c - 1), expected.width);
        EXPECT_EQ(grid->cellReadOnly(c, 1), !expected.typed);
        EXPECT_EQ(grid->column(c).color, expected.colour);
        if (!expected.total)
            continue;
        EXPECT_EQ(expected.total->objectName(), expected.totalName);
        EXPECT_EQ(expected.total->palette().color(QPalette::WindowText), expected.colour);
        EXPECT_EQ(expected.total->text(), expected.totalText);
    }

    // Clearing must show 0, not an empty label or the previous sums.
    panel.clear();
    for (QLabel* total : { panel.lblEfftm, panel.lblEffRM, panel.lblEffTS, panel.lblEffRS })
        EXPECT_EQ(total->text(), QStringLiteral("0"));
}

} // namespace
