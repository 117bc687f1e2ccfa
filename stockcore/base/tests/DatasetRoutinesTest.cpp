/*
 * Runs the shared data set routines against a real stock database: opening, updating inside a
 * save, restoring SQL texts, rolling back and finding the period of a date. Failures are real
 * ones, caused by another connection that drops a table or ends this one, or by a statement that
 * cannot run. The scripted message box takes an answer queued before the call and records what was
 * shown. OuvreTable, OuvreQuery, ValideTable and AnnuleTransactions report a failure by a message
 * and false, whereas NumeroPeriode shows the message and throws forms::Abort.
 */
#include <gtest/gtest.h>

#include "platform/forms/Handler.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/testing/StockTest.h"

using stock::TdmMain;

namespace
{

// Another workstation's connection (elsewhere()) does what this one must not do itself.
class DatasetRoutinesTest : public stocktest::StockTest
{
protected:
    // Answers the message boxes in place of a user and keeps their icons and texts. Tests that
    // expect a box queue the answer first.
    forms::ModalScript script;
};

TEST_F(DatasetRoutinesTest, OuvreTableNamesTheDataSetWhoseTableIsMissing)
{
    script.answer(QMessageBox::Ok);
    elsewhere({ QStringLiteral("DROP TABLE MARCHE") });
    EXPECT_FALSE(stock::OuvreTable(dm->ibdsMarche, true));
    EXPECT_FALSE(dm->ibdsMarche.active());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Problème lors de l'ouverture de la table ibdsMarche"));

    // A table that opens adds no message: the count of boxes stays at the one from the failure
    // above.
    EXPECT_TRUE(stock::OuvreTable(dm->ibdsUnite));
    EXPECT_TRUE(dm->ibdsUnite.active());
    EXPECT_EQ(script.boxes().size(), 1u);
}

TEST_F(DatasetRoutinesTest, OuvreQueryNamesTheQuery)
{
    script.answer(QMessageBox::Ok);
    dm->ibqryTaxe.setParam(QStringLiteral("ta"), QStringLiteral("TVA 5,50"));
    ASSERT_TRUE(stock::OuvreQuery(dm->ibqryTaxe, true));
    EXPECT_EQ(dm->ibqryTaxe.field(QStringLiteral("TAX_ID")).toInt(), 1);

    // Replacing the text raises nothing by itself; the missing table shows when OuvreQuery runs
    // the statement, and the query must then be left closed.
    dm->ibqryTaxem.setSql(QStringLiteral("select * from taxes_disparues"));
    EXPECT_FALSE(stock::OuvreQuery(dm->ibqryTaxem));
    EXPECT_FALSE(dm->ibqryTaxem.isOpen());
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Problème lors de l'ouverture de la query ibqryTaxem") });
}

TEST_F(DatasetRoutinesTest, ValideTableRunsTheDataSetsStatementInTheSave)
{
    script.answer(QMessageBox::Ok);
    stocktest::fillStock(dm->STOCKDatabase);
    // The select text is replaced by an update, because ValideTable runs whatever statement the
    // data set holds, with the parameters set on it.
    dm->ibdsArticles.setSelectSql(
        QStringLiteral("update article set art_stockmini = :mini where art_code = :code"));
    dm->ibdsArticles.setParam(QStringLiteral("mini"), 4.0);
    dm->ibdsArticles.setParam(QStringLiteral("code"), QStringLiteral("LAI01"));
    {
        db::Save save(dm->STOCKDatabase);
        ASSERT_TRUE(stock::ValideTable(save, dm->ibdsArticles, true));
        // Nothing is seen before the save commits.
        EXPECT_TRUE(testing_db::scalar(
            dm->STOCKDatabase, QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE"))
                        .isNull());
        save.commit();
    }
    EXPECT_EQ(
        testing_db::scalar(dm->STOCKDatabase, QStringLiteral("SELECT ART_STOCKMINI FROM ARTICLE"))
            .toDouble(),
        4.0);
    // The update went through the transaction of the save, so ibtArticles must not have been left
    // active by it.
    EXPECT_FALSE(dm->ibtArticles.active());

    // This statement is refused by the database. ValideTable turns the error into a message and
    // false, and the save is left uncommitted.
    dm->ibdsArticles.setSelectSql(QStringLiteral("update article set art_absent = 1"));
    db::Save save(dm->STOCKDatabase);
    EXPECT_FALSE(stock::ValideTable(save, dm->ibdsArticles));
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Problème lors de la mise à jour de la table ibdsArticles") });
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);
}

TEST_F(DatasetRoutinesTest, ReinitSQLDmMainPutsBackTheDesignStatementsAndOpensNothing)
{
    // Taken before the texts are changed, so it is the statement that the module was created with.
    const QString design = dm->ibdsActivite.selectSql();
    dm->ibdsActivite.setSelectSql(QStringLiteral("select * from activite    where act_id = :act "));
    dm->ibdsLCde.setSelectSql(QStringLiteral(
        "select l.*, a.art_libelle from lignecde l, article a where l.cde_id = :cde"));
    // Differs from the design text by the trailing blank alone, which shows that the exact text is
    // put back.
    dm->ibdsparam.setSelectSql(QStringLiteral("select * from parametre "));
    stock::ReinitSQLDmMain(*dm);
    EXPECT_EQ(dm->ibdsActivite.selectSql(), design);
    EXPECT_EQ(dm->ibdsActivite.selectSql(),
        QStringLiteral("select * from activite order by act_libelle"));
    EXPECT_TRUE(dm->ibdsLCde.selectSql().endsWith(QStringLiteral("order by l.cde_id, l.art_id")));
    EXPECT_EQ(dm->ibdsparam.selectSql(), QStringLiteral("select * from parametre"));
    // Restoring the texts must not run them: a data set opened here would hold a transaction that
    // the caller knows nothing about.
    for (db::DataSet* ds : dm->dataSets())
        EXPECT_FALSE(ds->active()) << ds->componentName().toStdString();
}

TEST_F(DatasetRoutinesTest, AnnuleTransactionsRollsBackWhatIsActive)
{
    // With nothing active there is nothing to roll back, and that counts as success.
    EXPECT_TRUE(stock::AnnuleTransactions(*dm));
    for (db::DataSet* ds : { &dm->ibdsparam, &dm->ibdsFCJ, &dm->ibdshis })
        ASSERT_TRUE(stock::OuvreTable(*ds));
    EXPECT_TRUE(stock::AnnuleTransactions(*dm));
    for (db::Transaction* t : dm->transactions())
        EXPECT_FALSE(t->active()) << t->componentName().toStdString();
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(DatasetRoutinesTest, AnnuleTransactionsStopsAtARollbackThatFails)
{
    script.answer(QMessageBox::Ok);
    for (db::DataSet* ds : { &dm->ibdsparam, &dm->ibdsFCJ, &dm->ibdshis })
        ASSERT_TRUE(stock::OuvreTable(*ds));
    // An administrator ends this workstation's connection: its rollbacks fail.
    const qint64 attachment = testing_db::scalar(
        dm->STOCKDatabase, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                                  .toInt64();
    // CURRENT_CONNECTION gives the number of the connection that asks, so it is read here and then
    // passed to the other connection, which does the deletion.
    elsewhere({ QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1")
                    .arg(attachment) });

    EXPECT_FALSE(stock::AnnuleTransactions(*dm));
    // One box although three transactions were active: the routine returns at the first failure
    // and does not go on to the others.
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Problècme lors de la fermeture de la Transaction ibtParam"));
    // The transactions after the failing one are left as they were.
    EXPECT_TRUE(dm->ibtFCJ.active());
    EXPECT_TRUE(dm->ibthis.active());
}

// Adds the three periods of a year to the fixture. They are set by setPeriods() and not in SetUp,
// because two tests need the parameters as a new database has them or no row at all.
class PeriodsTest : public DatasetRoutinesTest
{
protected:
    void setPeriods()
    {
        // Periods 1 and 2 leave a gap from 1 to 5 April, while period 3 starts the day after
        // period 2 ends. The gap gives dates inside the year that belong to no period.
        testing_db::exec(dm->STOCKDatabase,
            { QStringLiteral(
                "UPDATE PARAMETRE SET PAR_PERIODE1DEBUT = '2026-01-01', PAR_PERIODE1FIN = "
                "'2026-03-31', PAR_PERIODE2DEBUT = '2026-04-06', PAR_PERIODE2FIN = '2026-08-31', "
                "PAR_PERIODE3DEBUT = '2026-09-01', PAR_PERIODE3FIN = '2026-12-31'") });
    }
};

// Tries both sides of the bounds: 31 March is in period 1, 1 and 5 April give 0, and 6 April is in
// period 2. 31 August and 1 September fall in periods 2 and 3 with no day between.
TEST_F(PeriodsTest, NumeroPeriodeFindsThePeriodOfADateBoundsIncluded)
{
    setPeriods();
    const struct {
        QDate date;
        int period;
    } cases[] = {
        { QDate(2025, 12, 31), 0 },
        { QDate(2026, 1, 1), 1 },
        { QDate(2026, 3, 31), 1 },
        { QDate(2026, 4, 1), 0 },
        { QDate(2026, 4, 5), 0 },
        { QDate(2026, 4, 6), 2 },
        { QDate(2026, 8, 31), 2 },
        { QDate(2026, 9, 1), 3 },
        { QDate(2026, 12, 31), 3 },
        { QDate(2027, 1, 1), 0 },
    };
    for (const auto& c : cases) {
        const stock::Periode p = stock::NumeroPeriode(*dm, c.date);
        EXPECT_EQ(p.numero, c.period) << c.date.toString(Qt::ISODate).toStdString();
        // The bounds come back as start and end of periods 1, 2 and 3, whatever date was asked
        // for, even when the number is 0.
        EXPECT_EQ(p.bornes,
            (std::array<QString, 6> { "01/01/2026", "31/03/2026", "06/04/2026", "31/08/2026",
                "01/09/2026", "31/12/2026" }));
        // The parameters are closed again after each call, so the next turn of the loop reads them
        // afresh.
        EXPECT_FALSE(dm->ibtParam.active());
        EXPECT_FALSE(dm->ibdsparam.active());
    }
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(PeriodsTest, ABoundWithATimeKeepsItInItsText)
{
    setPeriods();
    testing_db::exec(dm->STOCKDatabase,
        { QStringLiteral("UPDATE PARAMETRE SET PAR_PERIODE3FIN = '2026-12-31 12:30:00'") });
    // The date asked for has no time, so it lies before 12:30 on the last day and still belongs to
    // period 3. The time appears in bornes[5], the end of that period.
    const stock::Periode p = stock::NumeroPeriode(*dm, QDate(2026, 12, 31));
    EXPECT_EQ(p.bornes[5], QStringLiteral("31/12/2026 12:30:00"));
    EXPECT_EQ(p.numero, 3);
}

TEST_F(PeriodsTest, WithoutParametersEveryBoundIsTheZeroDate)
{
    // Without a row the bounds are the text of day zero, unlike the empty texts given when the row
    // exists with empty periods. The number is 0 in both situations.
    testing_db::exec(dm->STOCKDatabase, { QStringLiteral("DELETE FROM PARAMETRE") });
    const stock::Periode p = stock::NumeroPeriode(*dm, QDate(2026, 5, 15));
    EXPECT_EQ(p.numero, 0);
    for (const QString& b : p.bornes)
        EXPECT_EQ(b, QStringLiteral("30/12/1899"));
}

TEST_F(PeriodsTest, PeriodsNotYetSetHoldNoDate)
{
    // A new database: the parameters row exists, its periods are empty.
    const stock::Periode p = stock::NumeroPeriode(*dm, QDate(2026, 5, 15));
    EXPECT_EQ(p.numero, 0);
    for (const QString& b : p.bornes)
        EXPECT_TRUE(b.isEmpty());
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(PeriodsTest, AParametersTableThatCannotBeOpenedAbortsSilentlyAfterItsMessage)
{
    script.answer(QMessageBox::Ok);
    elsewhere({ QStringLiteral("DROP TABLE PARAMETRE") });
    EXPECT_THROW(stock::NumeroPeriode(*dm, QDate(2026, 5, 15)), forms::Abort);
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Problème lors de l'ouverture de la table ibdsparam") });
    // The exception must not leave the transaction of the parameters active behind it.
    EXPECT_FALSE(dm->ibtParam.active());
}

} // namespace
