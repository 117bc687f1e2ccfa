// The variants of the establishment block and of the edition title: the page number replaced
// by a label of the caller (its text fixed or set later), the year at the end of the title.
#include <gtest/gtest.h>

#include "platform/report/Report.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace
{

// Gives the first item of that name, or nullptr when the band has none, so the tests assert on the
// pointer before using it. The band keeps ownership: the pointer must not outlive the report.
const report::Item* itemNamed(const report::Band& band, const QString& name)
{
    for (const auto& item : band.items())
        if (item->name() == name)
            return item.get();
    return nullptr;
}

// The number is not removed from the band, only hidden, and the label must take over its top and
// width. That is why both items are looked up and compared.
TEST(EditionHeader, ThePageNumberGivesWayToTheCallersLabelAtItsPlace)
{
    struct Case {
        const char* label;
        const char* text;
    };
    // The second case has no text yet: the label must be created and visible all the same, so that
    // its caption can be filled in later.
    const Case cases[] { { "ppPageFixe", "2" }, { "pplblp2", "" } };
    stock::WorkingState state;
    state.FAnneeExercice = QStringLiteral("2026");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new report for each case keeps the label of the case before out of the lookup.
        report::Report r(QStringLiteral("ppReportEssai"));
        auto& band = r.pageHeader(36);
        const double height = stock::addEstablishmentHeader(
            band, state, 190, QString::fromLatin1(c.label), QString::fromLatin1(c.text));
        EXPECT_EQ(height, 21);
        const report::Item* number = itemNamed(band, QStringLiteral("ppPage"));
        // The cast gives null both for a missing item and for one that is not a Label, so the
        // assertion below covers the two.
        const auto* label
            = dynamic_cast<const report::Label*>(itemNamed(band, QString::fromLatin1(c.label)));
        ASSERT_NE(number, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(number->visible);
        EXPECT_TRUE(label->visible);
        EXPECT_EQ(label->caption, QString::fromLatin1(c.text));
        // For the 190 passed in, the left edge is expected at 159.
        EXPECT_EQ(label->rect.left, 190 - 31);
        EXPECT_EQ(label->rect.top, number->rect.top);
        EXPECT_EQ(label->rect.width, number->rect.width);
    }
}

TEST(EditionHeader, TheYearEndsTheTitleFrame)
{
    stock::WorkingState state;
    state.FAnneeExercice = QStringLiteral("2026");
    report::Report r(QStringLiteral("ppReportEssai"));
    auto& band = r.pageHeader(36);
    stock::addEditionTitle(band, QStringLiteral("SITUATION"), 24, 190, 110);
    // Takes the same 24, 190 and 110 as the title, so that both are placed from the same frame and
    // their rectangles can be compared.
    const report::Label& year = stock::addTitleYear(band, state, 24, 190, 110);
    const report::Item* title = itemNamed(band, QStringLiteral("pplblTitre"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(year.name(), QStringLiteral("ppAnneeTitre"));
    EXPECT_EQ(year.caption, QStringLiteral("2026"));
    EXPECT_TRUE(year.font.bold);
    EXPECT_EQ(year.align, report::Align::Right);
    EXPECT_EQ(year.rect.top, title->rect.top);
    // Inside the frame, its right end 2 mm before the frame's.
    EXPECT_EQ(year.rect.left + year.rect.width, title->rect.left + title->rect.width - 2);
}

} // namespace
