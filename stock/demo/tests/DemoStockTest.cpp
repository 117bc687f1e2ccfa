#include <gtest/gtest.h>

#include "budget/dailysheet/DailySheetWrites.h"
#include "editions/sheets/TrbFicheArticle.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/report/testing/ReportTesting.h"
#include "stock/demo/DemoDailySheet.h"
#include "stock/demo/tests/DemoTest.h"
#include "stockcore/ui/FormRoutines.h"

namespace
{

using demotest::kToday;

class DemoStockTest : public demotest::DemoTest
{
protected:
    // What a run of the seed leaves, the same after any later run.
    void expectSeeded()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2026);
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_PERIODE3FIN FROM PARAMETRE")).toDate(),
            QDate(2026, 12, 31));
        EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
            QStringLiteral("N"));
        EXPECT_EQ(count(QStringLiteral("PARAMETRE")), 1);
        EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 12);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES")).toInt(), 167);
        EXPECT_EQ(count(QStringLiteral("JOURSREELS")), 12);
        EXPECT_EQ(count(QStringLiteral("UNITE")), 1);
        EXPECT_EQ(count(QStringLiteral("LOCALISATION")), 1);
        EXPECT_EQ(count(QStringLiteral("ARTICLE")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ART_CODE FROM ARTICLE")).toString(),
            stock::demo::kDemoArticleCode);
        // 40 in, 15 out; one entry from no stock: its price is the weighted average price.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), 25);
        EXPECT_DOUBLE_EQ(
            scalar(QStringLiteral("SELECT ART_PMP FROM ARTICLE")).toDouble(), kAveragePrice);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 2);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'E' AND MVT_QUANTITE = 40 "
                                       "AND MVT_EDFCJ = 'O' AND MVT_EDFART = 'O'")),
            1);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'S' AND MVT_TYPESORTIE = '1' "
                                       "AND MVT_QUANTITE = 15 AND MVT_STOCKINI = 40 "
                                       "AND MVT_EDFCJ = 'O' AND MVT_EDFART = 'N'")),
            1);
        EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_DATE = '2026-10-06'")), 2);
        // The adjustment dialog offers justifications.
        EXPECT_EQ(testing_db::rows(
                      *stock, QStringLiteral("SELECT JUS_LIBELLE FROM JUSTIFICATIF ORDER BY 1")),
            (QStringList { "CASSE", "ERREUR D'INVENTAIRE", "PRODUIT PERIME" }));
    }
    static constexpr double kAveragePrice = 2.1;
};

TEST_F(DemoStockTest, SeedsANewDatabaseOnceAndARunAgainDoublesNothing)
{
    ASSERT_NO_THROW(seed());
    expectSeeded();
    const db::Value stockTotal = scalar(QStringLiteral("SELECT ETA_STOCKPMP FROM ETABLISSEMENT"));
    ASSERT_NO_THROW(seed());
    expectSeeded();
    EXPECT_TRUE(stocktest::sameValue(
        scalar(QStringLiteral("SELECT ETA_STOCKPMP FROM ETABLISSEMENT")), stockTotal));
}

// A database whose year was set by an earlier start keeps it: the seed writes only the
// working days and its article.
TEST_F(DemoStockTest, LeavesTheYearOfADatabaseAlreadyStarted)
{
    exec({ QStringLiteral(
        "UPDATE PARAMETRE SET PAR_ANNEE = 2026, PAR_NBDEC = 3, PAR_DATETRAVAIL = '2026-10-05', "
        "PAR_PERIODE1DEBUT = '2026-01-05', PAR_PERIODE1FIN = '2026-03-31', "
        "PAR_PERIODE2DEBUT = '2026-04-01', PAR_PERIODE2FIN = '2026-07-03', "
        "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-18'") });
    ASSERT_NO_THROW(seed());
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_NBDEC FROM PARAMETRE")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_PERIODE1DEBUT FROM PARAMETRE")).toDate(),
        QDate(2026, 1, 5));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("N"));
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 2);
}

// An earlier year's demo stores its working date, so that the start-up takes that year as the
// exercise year; a date already stored stays.
TEST_F(DemoStockTest, AnEarlierYearsWorkingDateIsStoredOnlyWhenNoneIs)
{
    ASSERT_NO_THROW(seed());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).isNull());
    {
        stock::TdmMain module(stockName);
        stock::demo::seedWorkingDate(module, QDate(2026, 11, 15));
        stock::demo::seedWorkingDate(module, QDate(2026, 11, 20));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DATETRAVAIL FROM PARAMETRE")).toDate(),
        QDate(2026, 11, 15));
}

// The article and its movements are one save: a movement that cannot be written leaves
// no article, unit or location (the next run, finding no article, seeds them all).
TEST_F(DemoStockTest, AFailedMovementLeavesNoArticle)
{
    refuse(QStringLiteral("MOUVEMENT"), QStringLiteral("INSERT"));
    EXPECT_ANY_THROW(seed());
    EXPECT_EQ(count(QStringLiteral("ARTICLE")), 0);
    EXPECT_EQ(count(QStringLiteral("UNITE")), 0);
    EXPECT_EQ(count(QStringLiteral("LOCALISATION")), 0);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
    // The parameters and working days were saved before.
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 12);
}

// Seeded on any day of the year, the demo lets a new user print and confirm the daily sheet
// of that day through the sheet's own checks, then correct its real headcounts; a second run
// adds nothing.
class DemoDailySheetTest : public DemoStockTest, public ::testing::WithParamInterface<QDate>
{
};

TEST_P(DemoDailySheetTest, ANewSheetOfTheDayPassesTheChecksAndIsConfirmed)
{
    const QDate today = GetParam();
    const auto run = [&] {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        stock::demo::seedDemoStock(module, runState, today, stock::demo::DemoPast::LastMonth);
    };
    ASSERT_NO_THROW(run());
    const int past = count(QStringLiteral("FCJ"));
    ASSERT_NO_THROW(run());
    EXPECT_EQ(count(QStringLiteral("FCJ")), past);
    EXPECT_EQ(count(QStringLiteral("CATEGORIE WHERE CAT_TYPE = '1' AND CAT_REGIME = 'F'")), 2);
    // Every past sheet confirmed its day: no food exit before the day is left uncounted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(JRF_NBJRMOIS) FROM JOURSREELS")).toInt(), past);

    const int year = today.year();
    stock::TdmMain module(stockName);
    db::Database& base = module.STOCKDatabase;
    budget::SheetInputs inputs;
    std::vector<budget::HeadcountRow> rows;
    {
        db::Transaction read(base, db::TransactionOptions::freshRead());
        EXPECT_EQ(budget::newSheetRefusal(read, base, today, 1, year), QString());
        inputs = budget::readSheetInputs(read, base, today, 1, year);
        rows = budget::readHeadcounts(read, base, 1, today);
    }
    ASSERT_FALSE(rows.empty());
    for (auto& row : rows) {
        EXPECT_EQ(row.regime, QStringLiteral("F"));
        EXPECT_GT(row.theoreticalLunch, 0);
        row.realLunch = QString::number(row.theoreticalLunch);
    }
    EXPECT_FALSE(budget::noneEntered(rows));
    EXPECT_FALSE(budget::anyExcess(rows));
    EXPECT_FALSE(budget::dividesByZero(inputs.days));
    EXPECT_EQ(inputs.rank, past + 1);
    EXPECT_GT(inputs.consumption, 0);
    {
        db::Save save(base);
        budget::storeNewSheet(save, base, inputs, rows, budget::emptyDishes());
        EXPECT_TRUE(budget::confirmSheet(save, base, today, year).dayCounted);
        save.commit();
    }
    // The real headcounts of the confirmed sheet corrected.
    rows.front().realLunch = QString::number(rows.front().theoreticalLunch - 4);
    {
        db::Save save(base);
        budget::correctHeadcounts(save, base, today, 1, rows);
        save.commit();
    }
    EXPECT_EQ(count(QStringLiteral("FCJ")), past + 1);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE MVT_TYPE = 'S' AND MVT_EDFCJ = 'N'")), 0);
}

// The printed sheets show each movement's stock before it: the seeded movements are numbered
// in the order of their dates, the entry that brings the stock first, so that the stock of
// each sheet follows from the one before and never goes below zero.
TEST_P(DemoDailySheetTest, TheMovementsAreNumberedInDateOrderAndTheRunningStockHolds)
{
    const QDate today = GetParam();
    {
        stock::TdmMain module(stockName);
        stock::WorkingState runState;
        ASSERT_NO_THROW(
            stock::demo::seedDemoStock(module, runState, today, stock::demo::DemoPast::LastMonth));
    }
    struct Line {
        qint64 id;
        QDate date;
        QString type;
        double quantity;
        double before;
    };
    std::vector<Line> lines;
    {
        db::Transaction read(*stock);
        db::Query q(read,
            QStringLiteral("SELECT MVT_ID, MVT_DATE, MVT_TYPE, MVT_QUANTITE, MVT_STOCKINI "
                           "FROM MOUVEMENT ORDER BY MVT_ID"));
        for (q.open(); !q.eof(); q.next())
            lines.push_back({ q.field(0).toInt64(), q.field(1).toDate(), q.field(2).toString(),
                q.field(3).toDouble(), q.field(4).toDouble() });
        q.close();
        read.rollback();
    }
    // The entry, a past exit per confirmed sheet, the day's two exits.
    ASSERT_EQ(qint64(lines.size()), count(QStringLiteral("FCJ")) + 3);
    EXPECT_EQ(lines.front().type, QStringLiteral("E"));
    double running = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        SCOPED_TRACE(l.id);
        if (i > 0) {
            EXPECT_LE(lines[i - 1].date, l.date);
        }
        EXPECT_LE(l.date, today);
        EXPECT_DOUBLE_EQ(l.before, running);
        running += l.type == QLatin1String("E") ? l.quantity : -l.quantity;
        EXPECT_GE(running, 0);
    }
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble(), running);
    // Every past sheet holds its day's exit, counted on it.
    EXPECT_EQ(testing_db::scalar(*stock,
                  QStringLiteral("SELECT COUNT(*) FROM MOUVEMENT WHERE MVT_DATE < :D "
                                 "AND MVT_EDFCJ = 'N'"),
                  { { QStringLiteral("D"), today } })
                  .toInt(),
        0);
}

// The demo's article card, as a new user prints it from the first movement not yet on a card
// to the day, adds up: the stock before plus the entries less the exits is the new stock, the
// article's stock.
TEST_P(DemoDailySheetTest, TheArticleCardAddsUp)
{
    const QDate today = GetParam();
    stock::WorkingState runState;
    {
        stock::TdmMain module(stockName);
        ASSERT_NO_THROW(
            stock::demo::seedDemoStock(module, runState, today, stock::demo::DemoPast::LastMonth));
    }
    runState.FCodeValorisation = QStringLiteral("2");
    stock::ArticleCardChoice card;
    card.edition = 2;
    card.start
        = scalar(QStringLiteral("SELECT MIN(MVT_DATE) FROM MOUVEMENT WHERE MVT_EDFART = 'N'"))
              .toDate();
    card.end = today;
    card.newCard = true;
    card.articleCode = stock::demo::kDemoArticleCode;
    stock::TrbFicheArticle holder(runState, *dm, card);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QStringList printed
        = report_testing::only(report_testing::texts(holder.report().layout()),
            { "ppDBTxtStockIni", "ppTotalQte1", "ppTotalQteSortie", "ppNouveauStock" });
    ASSERT_EQ(printed.size(), 4) << printed.join(u'|').toStdString();
    std::vector<double> figures;
    for (const QString& line : printed)
        figures.push_back(core::parseNumber(line.section(QLatin1String(": "), 1)).value_or(-1));
    const double before = figures[0], entries = figures[1], exits = figures[2], after = figures[3];
    EXPECT_GT(exits, 0);
    EXPECT_DOUBLE_EQ(before + entries - exits, after);
    EXPECT_DOUBLE_EQ(after, scalar(QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE")).toDouble());
    holder.annule();
}

INSTANTIATE_TEST_SUITE_P(AnyDayOfTheYear, DemoDailySheetTest,
    ::testing::Values(QDate(2026, 1, 5), QDate(2026, 3, 2), QDate(2026, 6, 15), QDate(2026, 8, 20),
        QDate(2026, 9, 1), QDate(2026, 12, 16)));

} // namespace
