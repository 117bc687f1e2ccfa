/*
 * Checks the translation of Delphi edit masks into Qt input masks and the two edits that use
 * masks. Typed keys show what a mask lets through, while setText() and setDate() fill the field
 * directly. maskedText() gives the text with its separators and blanks, and date() gives a value
 * only when that text is a complete, real date.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/core/Clock.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/tests/Printers.h"

namespace
{

TEST(Masks, DelphiMasksTranslateToQtMasks)
{
    // The digits swap roles: 9 is an optional digit in Delphi and a required one in Qt, and 0 the
    // reverse, so 99/99/00 becomes 00/00/99. The middle field, 0 or 1, is dropped, the last one
    // stays as the blank character, and a mask without fields gets an underscore.
    const std::pair<const char*, const char*> cases[] = {
        { "!99/99/00;1;_", "00/00/99;_" }, { "00 00 00 00 00;1;_", "99 99 99 99 99;_" },
        { ">LLL;0; ", ">AAA; " }, { "<>aA\\0;1;*", "!nN\\0;*" }, // a literal zero stays a literal
        { "cC9#", "xX0#;_" },
        { "Hh:00", "\\H\\h:99;_" }, // letters that Qt reads as mask characters are escaped
    };
    for (const auto& [delphi, qt] : cases)
        EXPECT_EQ(forms::qtInputMask(QString::fromLatin1(delphi)), QString::fromLatin1(qt))
            << delphi;
}

TEST(DateEdit, TheMaskTakesDigitsOnlyAndTheTextKeepsItsBlanks)
{
    forms::DateEdit edit;
    edit.setObjectName(QStringLiteral("mskDate"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("  /  /  "));
    EXPECT_TRUE(edit.isBlank());
    EXPECT_FALSE(edit.date());

    edit.setCursorPosition(0);
    // The letters are refused and the slash is stepped over: 1, 2, 0 and 3 fill day and month, and
    // the year stays blank, so there is no date yet.
    QTest::keyClicks(&edit, QStringLiteral("1a2x03"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("12/03/  "));
    EXPECT_FALSE(edit.date());
    QTest::keyClicks(&edit, QStringLiteral("24"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("12/03/24"));
    EXPECT_EQ(edit.date(), QDate(2024, 3, 12));
}

TEST(DateEdit, AWrongDateReadsAsNone)
{
    forms::DateEdit edit;
    // The mask judges characters and not the calendar, so 31 February stays in the field and only
    // date() turns it down.
    edit.setText(QStringLiteral("310224"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("31/02/24"));
    EXPECT_FALSE(edit.date());
    edit.setText(QStringLiteral("000124"));
    EXPECT_FALSE(edit.date());
}

TEST(DateEdit, TwoDigitYearsFollowTheWindowOrTheYear2000)
{
    // The window moves with the current year, so the clock is fixed. In 2026 it runs from 1976 to
    // 2075: 76 reads as 1976 and 75 as 2075.
    core::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    struct Case {
        const char* text;
        core::TwoDigitYear mode;
        QDate expected;
    };
    const Case cases[] = {
        { "010176", core::TwoDigitYear::CenturyWindow,
            QDate(1976, 1, 1) }, // first year of the window
        { "311275", core::TwoDigitYear::CenturyWindow, QDate(2075, 12, 31) }, // last year
        { "010126", core::TwoDigitYear::CenturyWindow, QDate(2026, 1, 1) },
        { "010175", core::TwoDigitYear::CenturyWindow, QDate(2075, 1, 1) },
        { "010176", core::TwoDigitYear::Year2000, QDate(2076, 1, 1) }, // editions read 20yy
        { "150399", core::TwoDigitYear::Year2000, QDate(2099, 3, 15) },
    };
    forms::DateEdit edit;
    for (const Case& c : cases) {
        edit.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(edit.date(c.mode), c.expected) << c.text;
    }
}

TEST(DateEdit, ADateOfTheRunKeepsTwoDigitsOfItsYear)
{
    forms::DateEdit edit;
    edit.setDate(QDate(2008, 1, 5));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("05/01/08"));
    // A null date empties the field.
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isBlank());
}

TEST(MaskEdit, TelephoneFieldsTakeFivePairsOfDigits)
{
    forms::MaskEdit edit;
    edit.setEditMask(forms::kTelephoneMask);
    edit.setCursorPosition(0);
    // Ten digits remain once the letter is refused, exactly five pairs.
    QTest::keyClicks(&edit, QStringLiteral("01a23456789"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("01 23 45 67 89"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    // An empty mask lifts the restriction, so the plus sign and the uneven groups are kept.
    edit.setEditMask({}); // academies 28 and above: any text
    edit.setText(QStringLiteral("+33 1 23"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("+33 1 23"));
}

} // namespace
