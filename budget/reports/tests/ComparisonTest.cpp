// The comparison of the forecast with the realised revenue: the dialog and the report on a
// seeded year, with the figures checked by hand, the "Autres CUCF" forecast that both compare,
// an amount of ten millions, and the refusals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "budget/reports/BudgetReportsMenu.h"
#include "budget/reports/TfmComparaisonBR.h"
#include "budget/reports/tests/BudgetReportsFixture.h"
#include "budget/reports/tests/ReportTestHelpers.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"

namespace
{

using budget::TfmComparaisonBR;
using budgetreportstest::BudgetReportsTest;
using budgetreportstest::n;
using budgetreportstest::reference;
using budgetreportstest::values;

QStringList row(const QTableWidget* g, int r)
{
    QStringList out;
    for (int c = 0; c < 4; ++c)
        out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

QString label(const QWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

TEST_F(BudgetReportsTest, TheComparisonDialogProratesTheForecastByTheSheetsConsumed)
{
    seedRevenue();
    TfmComparaisonBR dialog(state, *dm);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    EXPECT_EQ(label(dialog, "lblMois"), QStringLiteral("5"));
    EXPECT_EQ(label(dialog, "lblNbJours"), QStringLiteral("2"));
    // 2 sheets of 8 operating days: 10 000 / 4 against 2 600.
    EXPECT_EQ(
        row(dialog.tsgrdMontants, 0), (QStringList { "Internes", "2500,00", "2600,00", "100,00" }));
    EXPECT_EQ(
        row(dialog.tsgrdMontants, 7), (QStringList { "Autres recettes", "7,50", "5,00", "-2,50" }));
    // "Autres CUCF": (300 - 100) / 4, the forecast the forecast dialog shows.
    EXPECT_EQ(
        row(dialog.tsGrdDeductions, 3), (QStringList { "Autres CUCF", "50,00", "55,00", "5,00" }));
    // The nine accounts and the four fixed deductions: (4 500 + 80) / 4 and 450 + 22.
    EXPECT_EQ(row(dialog.tsGrdDeductions, 4),
        (QStringList { "Autres comptes", "1145,00", "472,00", "-673,00" }));
    // Gross 19 380 / 4 and 4 850; net less 250 + 125 + 50 + 50 + 1 145 and 240 + 130 + 45 + 55
    // + 472.
    EXPECT_EQ(label(dialog, "lblTotBrutPrev"), QStringLiteral("4845,00"));
    EXPECT_EQ(label(dialog, "lblTotBrutReal"), QStringLiteral("4850,00"));
    EXPECT_EQ(label(dialog, "lblTotNetPrev"), QStringLiteral("3225,00"));
    EXPECT_EQ(label(dialog, "lblTotNetReal"), QStringLiteral("3908,00"));
    EXPECT_EQ(label(dialog, "lblTotNetDiff"), QStringLiteral("683,00"));
}

TEST_F(BudgetReportsTest, TheComparisonDialogKeepsEveryDigitOfTenMillions)
{
    seedRevenue();
    // 40 000 000.24 / 4 = 10 000 000.06 against 10 000 000: shown with 9 digits, the
    // difference is still that of the amounts.
    exec({ QStringLiteral("UPDATE BUDGET SET BUD_MBDP = 40000000.24"),
        QStringLiteral("UPDATE RECETTE SET RCP_MTDP = 10000000") });
    TfmComparaisonBR dialog(state, *dm);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    EXPECT_EQ(row(dialog.tsgrdMontants, 1),
        (QStringList { "Demi-pensionnaires", "10000000,10", "10000000,00", "-0,06" }));
    // Gross: 40 011 380.24 / 4 = 10 002 845.06 against 10 002 950.
    EXPECT_EQ(label(dialog, "lblTotBrutPrev"), QStringLiteral("10002845,10"));
    EXPECT_EQ(label(dialog, "lblTotBrutDiff"), QStringLiteral("104,94"));
}

TEST_F(BudgetReportsTest, TheComparisonReportComparesTheSameForecastAndListsTheAccounts)
{
    seedRevenue();
    stock::registerBudgetReportsMenuHandlers();
    forms::ModalScript script;
    script.answer(QMessageBox::No); // to the printer
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    const stock::ReportItemRun run = budget::printComparison(state, *dm);
    ASSERT_TRUE(run.ready);
    EXPECT_EQ(script.texts(), QStringList { stock::kVisualiserEdition });
    ASSERT_EQ(printer.jobs().size(), 1u);
    const QString problem = reference("comparaison.txt", printer.jobs()[0].text);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    const QString& text = printer.jobs()[0].text;
    // "Autres CUCF" 50 as in the dialog; the first seven accounts by label, C8 and C9 summed:
    // (800 + 900) / 4 and 80 + 90; the same net as the dialog's.
    for (const char* figure :
        { "\"Autres CUCF\"", "\"50,00\"", "\"C7\"", "\"175,00\"", "\"Autres comptes\"",
            "\"425,00\"", "\"170,00\"", "\"3 225,00\"", "\"3 908,00\"", "\"683,00\"" })
        EXPECT_TRUE(text.contains(n(figure))) << figure;
    EXPECT_FALSE(text.contains(QStringLiteral("\"C8\"")));
}

TEST_F(BudgetReportsTest, TheComparisonWantsAForecastSheetsAndReadableRevenue)
{
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    forms::ModalScript script;
    // No forecast yet.
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(budget::printComparison(state, *dm).ready);
    seedRevenue();
    // No sheet in the year: neither the report nor the dialog.
    exec({ QStringLiteral("DELETE FROM FCJ") });
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(budget::printComparison(state, *dm).ready);
    script.answer(QMessageBox::Ok);
    EXPECT_NE(TfmComparaisonBR(state, *dm).modalResult(), forms::mrOk);
    EXPECT_EQ(script.texts(),
        (QStringList {
            stocktest::msg("G_009"), stocktest::msg("DOT_001"), stocktest::msg("DOT_001") }));

    // The realised revenue cannot be read: the report says so and prints nothing.
    exec({ QStringLiteral("INSERT INTO FCJ (FCJ_DATE) VALUES ('2026-05-15')"),
        QStringLiteral("ALTER TABLE RECETTE DROP RCP_MTIIE") });
    script.answer(QMessageBox::No);
    script.answer(QMessageBox::Ok);
    const stock::ReportItemRun run = budget::printComparison(state, *dm);
    EXPECT_FALSE(run.ready);
    EXPECT_EQ(script.texts().last(), stocktest::msg("DOT_003"));
    EXPECT_TRUE(printer.dialogs().empty());
    EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(BudgetReportsTest, TheComparisonMenuItemsOpenTheDialogAndPrintFromIt)
{
    seedRevenue();
    stock::registerBudgetReportsMenuHandlers();
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter use(printer);
    script.dialog(QStringLiteral("fmComparaisonBR"), [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnImprimer"))->click();
        d.findChild<QPushButton*>(QStringLiteral("btnFermer"))->click();
    });
    runMenuItem(QStringLiteral("mitGDComparaison"));
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(
        QStringLiteral("COMPARAISON ENTRE PREVISIONS RECETTE ET RECETTE REALISEE")));
    EXPECT_TRUE(script.done());
}

} // namespace
