// What the OK of the article dialog refuses, and in which order, over the values read from
// its controls; and the texts the take-over's edits are left with.
#include <gtest/gtest.h>

#include <optional>

#include "stockcore/articles/ArticleChecks.h"

using stock::ArticleControl;
using stock::ArticleEntry;
using stock::ArticlePage;
using stock::ArticleRefusal;

namespace
{

// A new article that every check accepts, taken over with a stock of 10 at 2 and 3.
ArticleEntry accepted()
{
    ArticleEntry e;
    e.label = QStringLiteral("BEURRE");
    e.code = QStringLiteral("BEU01");
    e.codeTyped = true;
    e.hasUnit = true;
    e.hasVat = true;
    e.takeOver = true;
    e.stock = QStringLiteral("10");
    e.pmp = QStringLiteral("2");
    e.dp = QStringLiteral("3");
    return e;
}

// The checks in the order of the dialog's OK (its questions and the reads of the database
// come between them): the first refusal, and which of the three gave it.
enum class Stage { Entry, Milk, Code, None };

std::pair<Stage, std::optional<ArticleRefusal>> firstRefusal(ArticleEntry& e)
{
    if (auto r = stock::entryRefusal(e))
        return { Stage::Entry, r };
    if (auto r = stock::milkRefusal(e))
        return { Stage::Milk, r };
    if (auto r = stock::codeRefusal(e))
        return { Stage::Code, r };
    return { Stage::None, std::nullopt };
}

struct Case {
    const char* name;
    void (*change)(ArticleEntry&);
    Stage stage;
    const char* message; // nullptr: accepted
    ArticlePage page;
    ArticleControl control;
    // The take-over's texts after the checks: stock, weighted average price, last price.
    const char* stock;
    const char* pmp;
    const char* dp;
};

constexpr auto kNone = ArticlePage::Unchanged;
constexpr auto kStock = ArticlePage::Stock;
constexpr auto kParameters = ArticlePage::Parameters;
constexpr auto kAny = ArticleControl::Label; // not looked at when accepted

const Case cases[] = {
    { "all given", [](ArticleEntry&) {}, Stage::None, nullptr, kNone, kAny, "10", "2", "3" },
    // The label, the unit and the VAT, in this order, before anything else.
    { "no label", [](ArticleEntry& e) { e.label.clear(); }, Stage::Entry, "ART_008", kNone,
        ArticleControl::Label, "10", "2", "3" },
    { "a label of blanks, no unit, no VAT",
        [](ArticleEntry& e) {
            e.label = QStringLiteral("   ");
            e.hasUnit = false;
            e.hasVat = false;
        },
        Stage::Entry, "ART_008", kNone, ArticleControl::Label, "10", "2", "3" },
    { "no unit, no VAT",
        [](ArticleEntry& e) {
            e.hasUnit = false;
            e.hasVat = false;
        },
        Stage::Entry, "ART_009", kParameters, ArticleControl::Unit, "10", "2", "3" },
    // Refused before the take-over, its blank texts stay blank.
    { "no VAT, the take-over blank",
        [](ArticleEntry& e) {
            e.hasVat = false;
            e.stock.clear();
            e.pmp.clear();
        },
        Stage::Entry, "ART_010", kStock, ArticleControl::Vat, "", "", "3" },
    // The stock taken over: blank reads 0.00, and 0 in any writing is refused; the prices are
    // left as typed.
    { "a blank stock",
        [](ArticleEntry& e) {
            e.stock = QStringLiteral(" ");
            e.pmp.clear();
        },
        Stage::Entry, "ART_014", kStock, ArticleControl::Stock, "0.00", "", "3" },
    { "a stock of 0,000", [](ArticleEntry& e) { e.stock = QStringLiteral("0,000"); }, Stage::Entry,
        "ART_014", kStock, ArticleControl::Stock, "0,000", "2", "3" },
    { "a stock that is no number", [](ArticleEntry& e) { e.stock = QStringLiteral("."); },
        Stage::Entry, "ART_014", kStock, ArticleControl::Stock, ".", "2", "3" },
    { "a negative stock", [](ArticleEntry& e) { e.stock = QStringLiteral("-1"); }, Stage::None,
        nullptr, kNone, kAny, "-1", "2", "3" },
    { "a stock of 0.0001", [](ArticleEntry& e) { e.stock = QStringLiteral("0.0001"); }, Stage::None,
        nullptr, kNone, kAny, "0.0001", "2", "3" },
    // Its prices: one of them at least; blank reads 0.00; one at 0 takes the other's text.
    { "both prices blank",
        [](ArticleEntry& e) {
            e.pmp.clear();
            e.dp = QStringLiteral("  ");
        },
        Stage::Entry, "ART_015", kStock, ArticleControl::Pmp, "10", "0.00", "0.00" },
    { "both prices at 0",
        [](ArticleEntry& e) {
            e.pmp = QStringLiteral("0");
            e.dp = QStringLiteral("0,00");
        },
        Stage::Entry, "ART_015", kStock, ArticleControl::Pmp, "10", "0", "0,00" },
    { "no last price", [](ArticleEntry& e) { e.dp.clear(); }, Stage::None, nullptr, kNone, kAny,
        "10", "2", "2" },
    { "a weighted average price at 0", [](ArticleEntry& e) { e.pmp = QStringLiteral("0.00"); },
        Stage::None, nullptr, kNone, kAny, "10", "3", "3" },
    { "a negative price", [](ArticleEntry& e) { e.pmp = QStringLiteral("-2"); }, Stage::None,
        nullptr, kNone, kAny, "10", "-2", "3" },
    // Without a take-over its edits are not looked at.
    { "no take-over",
        [](ArticleEntry& e) {
            e.takeOver = false;
            e.stock.clear();
            e.pmp.clear();
            e.dp.clear();
        },
        Stage::None, nullptr, kNone, kAny, "", "", "" },
    // The milk subsidy: a category and an equivalence other than 0; after the take-over.
    { "milk without category",
        [](ArticleEntry& e) {
            e.milk = true;
            e.eqm = 1;
        },
        Stage::Milk, "ART_005", kParameters, ArticleControl::MilkCategory, "10", "2", "3" },
    { "milk with an equivalence of 0",
        [](ArticleEntry& e) {
            e.milk = true;
            e.hasMilkCategory = true;
        },
        Stage::Milk, "ART_005", kParameters, ArticleControl::MilkCategory, "10", "2", "3" },
    { "milk refused after the take-over",
        [](ArticleEntry& e) {
            e.milk = true;
            e.stock = QStringLiteral("0");
        },
        Stage::Entry, "ART_014", kStock, ArticleControl::Stock, "0", "2", "3" },
    { "milk with a negative equivalence",
        [](ArticleEntry& e) {
            e.milk = true;
            e.hasMilkCategory = true;
            e.eqm = -0.5;
        },
        Stage::None, nullptr, kNone, kAny, "10", "2", "3" },
    // The code, last: only when it is typed.
    { "milk refused before the code",
        [](ArticleEntry& e) {
            e.code = QStringLiteral(" ");
            e.milk = true;
        },
        Stage::Milk, "ART_005", kParameters, ArticleControl::MilkCategory, "10", "2", "3" },
    { "a code of blanks", [](ArticleEntry& e) { e.code = QStringLiteral(" "); }, Stage::Code,
        "ART_007", kNone, ArticleControl::Code, "10", "2", "3" },
    { "no code where it is not typed",
        [](ArticleEntry& e) {
            e.code.clear();
            e.codeTyped = false;
        },
        Stage::None, nullptr, kNone, kAny, "10", "2", "3" },
};

TEST(ArticleChecksTest, TheFirstRefusalNamesItsMessagePageAndControl)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleEntry e = accepted();
        c.change(e);
        const auto [stage, refusal] = firstRefusal(e);
        EXPECT_EQ(stage, c.stage);
        if (c.message)
            EXPECT_EQ(
                refusal, (ArticleRefusal { QString::fromLatin1(c.message), c.page, c.control }));
        else
            EXPECT_FALSE(refusal);
        EXPECT_EQ(e.stock, QString::fromLatin1(c.stock));
        EXPECT_EQ(e.pmp, QString::fromLatin1(c.pmp));
        EXPECT_EQ(e.dp, QString::fromLatin1(c.dp));
    }
}

} // namespace
