// The periods of a contract family, the contract dialog's refusals and the replacement date.
#include <gtest/gtest.h>

#include "purchasing/contracts/ContractChecks.h"

using stock::ContractPeriod;

namespace
{

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

// A family of three periods: 2024, the first half of 2025, 2026.
const std::vector<ContractPeriod> kFamily {
    { 1, d(2024, 1, 1), d(2024, 12, 31) },
    { 2, d(2025, 1, 1), d(2025, 6, 30) },
    { 3, d(2026, 1, 1), d(2026, 12, 31) },
};

// self is the id of the contract being checked, left out of the comparison, with 0 for a new one.
// A null fin checks the start alone.
struct OverlapCase {
    const char* name;
    qint64 self;
    QDate debut, fin;
    const char* code; // nullptr: free
};

// Both ends of a period count as inside it, so starting on 30 June 2025 already clashes with
// contract 2. The row from 1 July 2025 to 1 January 2027 has both ends on free days yet covers
// contract 3 whole, which testing the two ends alone would miss.
const OverlapCase overlapCases[] = {
    { "a new period in the gap", 0, d(2025, 7, 1), d(2025, 12, 31), nullptr },
    { "starting on the last day of the one before", 0, d(2025, 6, 30), d(2025, 12, 31), "MAR_008" },
    { "ending on the first day of the one after", 0, d(2025, 7, 1), d(2026, 1, 1), "MAR_009" },
    { "covering a later one whole", 0, d(2025, 7, 1), d(2027, 1, 1), "MAR_009" },
    { "starting inside one", 0, d(2024, 6, 1), d(2024, 8, 1), "MAR_008" },
    { "a contract keeps its own period", 2, d(2025, 1, 1), d(2025, 6, 30), nullptr },
    { "a contract stretched over the next", 2, d(2025, 1, 1), d(2026, 2, 1), "MAR_009" },
    { "a contract moved back over the one before", 2, d(2024, 12, 1), d(2025, 6, 30), "MAR_008" },
    { "the start alone", 0, d(2026, 5, 1), QDate(), "MAR_008" },
    { "the start alone, free", 0, d(2025, 8, 1), QDate(), nullptr },
};

TEST(ContractChecks, APeriodMayShareNoDayWithAnotherOfItsFamily)
{
    for (const OverlapCase& c : overlapCases) {
        const std::optional<QString> code = stock::familyOverlap(kFamily, c.self, c.debut, c.fin);
        // The streamed text is evaluated only when the expectation fails, that is when code holds
        // a value, so dereferencing it there is valid. The case name tells which row failed, as
        // the loop carries on.
        if (c.code == nullptr)
            EXPECT_FALSE(code) << c.name << ": " << code->toStdString();
        else
            EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.name;
    }
}

// The other period runs from 1 January to 30 June 2026. Sharing its last or first day counts as a
// clash, starting on 1 July does not, and with no other periods nothing can clash.
TEST(ContractChecks, AnArticleIsPlannedInOneContractOnAnyDay)
{
    const std::vector<ContractPeriod> others { { 7, d(2026, 1, 1), d(2026, 6, 30) } };
    // Touching on a single day is sharing it.
    EXPECT_TRUE(stock::plannedElsewhere(others, d(2026, 6, 30), d(2026, 12, 31)));
    EXPECT_TRUE(stock::plannedElsewhere(others, d(2025, 7, 1), d(2026, 1, 1)));
    EXPECT_FALSE(stock::plannedElsewhere(others, d(2026, 7, 1), d(2026, 12, 31)));
    EXPECT_FALSE(stock::plannedElsewhere({}, d(2026, 7, 1), d(2026, 12, 31)));
}

// The input is filled by position: creation, renewal, code, label, type index, start, end, working
// date. A field added or moved in ContractInput shifts every row below.
struct RefusalCase {
    const char* name;
    stock::ContractInput input;
    const char* code;
};

TEST(ContractChecks, TheDialogRefusesInItsOrder)
{
    const QDate travail = d(2026, 5, 15);
    // The early rows leave later fields wrong as well, which is what proves the order: the first
    // has no code, label, type or dates and must still answer MAR_022. A type index of -1 means
    // none chosen, and a single space counts as empty.
    const RefusalCase cases[] = {
        { "no code", { true, false, " ", "", -1, {}, {}, travail }, "MAR_022" },
        { "no label", { true, false, "M01", " ", -1, {}, {}, travail }, "MAR_023" },
        { "no type", { false, false, "", "FRUITS", -1, {}, {}, travail }, "MAR_024" },
        { "no end", { false, false, "", "FRUITS", 0, d(2026, 1, 1), {}, travail }, "MAR_025" },
        { "expired at once",
            { true, false, "M01", "FRUITS", 0, d(2026, 1, 1), d(2026, 5, 14), travail },
            "MAR_007" },
        { "renewed expired",
            { false, true, "", "FRUITS", 1, d(2026, 1, 1), d(2026, 5, 14), travail }, "MAR_007" },
        { "end on the start",
            { true, false, "M01", "FRUITS", 0, d(2026, 6, 1), d(2026, 6, 1), travail }, "MAR_006" },
        // A modified contract may have ended.
        { "modified expired",
            { false, false, "", "FRUITS", 0, d(2026, 1, 1), d(2026, 5, 14), travail }, nullptr },
        { "ending on the working date",
            { true, false, "M01", "FRUITS", 1, d(2026, 1, 1), travail, travail }, nullptr },
    };
    for (const RefusalCase& c : cases) {
        const std::optional<QString> code = stock::contractRefusal(c.input);
        if (c.code == nullptr)
            EXPECT_FALSE(code) << c.name << ": " << code->toStdString();
        else
            EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.name;
    }
}

// Both bounds are excluded, each with its own code, and a missing date has a third. The days just
// inside, 2 January and 30 December, are accepted.
TEST(ContractChecks, AReplacementDateLiesStrictlyInsideTheContract)
{
    const QDate debut = d(2026, 1, 1), fin = d(2026, 12, 31);
    EXPECT_EQ(stock::replacementDateRefusal({}, debut, fin), QStringLiteral("MAR_026"));
    EXPECT_EQ(stock::replacementDateRefusal(debut, debut, fin), QStringLiteral("MAR_019"));
    EXPECT_EQ(stock::replacementDateRefusal(fin, debut, fin), QStringLiteral("MAR_020"));
    EXPECT_FALSE(stock::replacementDateRefusal(d(2026, 1, 2), debut, fin));
    EXPECT_FALSE(stock::replacementDateRefusal(d(2026, 12, 30), debut, fin));
}

// The indexes must match the order of the items in the contract dialog's type box. A contract is
// still running on its last day and expired the day after.
TEST(ContractChecks, TypesAndExpiry)
{
    EXPECT_EQ(stock::typeMarche(0), QStringLiteral("GC"));
    EXPECT_EQ(stock::typeMarche(1), QStringLiteral("AM"));
    EXPECT_EQ(stock::indexTypeMarche(QStringLiteral("AM")), 1);
    EXPECT_EQ(stock::indexTypeMarche(QStringLiteral("GC")), 0);
    EXPECT_TRUE(stock::marcheEchu(d(2026, 5, 14), d(2026, 5, 15)));
    EXPECT_FALSE(stock::marcheEchu(d(2026, 5, 15), d(2026, 5, 15)));
}

} // namespace
