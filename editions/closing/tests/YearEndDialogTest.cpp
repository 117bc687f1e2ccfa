/*
 * Runs the year-end closing as a user does, from the menu item through its windows and messages,
 * and checks what it leaves in the database, in the working state and on disk. The fixture
 * prepares a year that can be closed, and each test changes one condition: the working date, a
 * missing edition or another connection. The last test goes through to the new year. The closing
 * wants the database to itself, so that test must drop the fixture's own connection first and
 * attach again before reading the results.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "editions/closing/ClosingMenu.h"
#include "editions/closing/TfmFinAnnee.h"
#include "editions/closing/YearEndChecks.h"
#include "platform/report/RecordingPrinter.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

// The date in the text belongs to the year being closed, which the fixture sets to 2026.
const QString kTooEarly = QStringLiteral("Traitement impossible avant le 01.10.2026");

// The year 2026 of the food domain on 15 October, its daily sheets, inventory and list of fed
// headcounts printed; the rows of fillStock, whose movements bear no print mark.
class YearEndDialogTest : public ParametersTest
{
protected:
    // The updates follow fillStock because they alter rows it inserted. The inventory, the
    // headcounts and the daily sheet are dated 14 October, the day before the working date.
    void SetUp() override
    {
        ParametersTest::SetUp();
        stock::registerClosingMenuHandlers();
        fillStock(*stock);
        exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DATEINV = '2026-10-14', PAR_DATEEFF = "
                              "'2026-10-14', PAR_DATETRAVAIL = '2026-10-15'"),
            QStringLiteral("UPDATE FCJ SET FCJ_DATE = '2026-10-14', FCJ_CREDNOU = 0") });
        state.FDateTravail = QStringLiteral("15/10/2026");
        // Replaces the printing of the food credit by a note of its date and flag. The function
        // captures the fixture, so it must not outlive it.
        stock::setFoodCreditPrinter(
            [this](stock::WorkingState& s, stock::TdmMain&, bool first, QWidget*) {
                creditPrints << QStringLiteral("%1 %2")
                                    .arg(s.FDateCN.toString(QStringLiteral("dd/MM/yyyy")))
                                    .arg(first);
            });
    }
    // The hook is global and would otherwise point to a destroyed fixture in the next test.
    void TearDown() override
    {
        stock::setFoodCreditPrinter({});
        ParametersTest::TearDown();
    }
    QStringList creditPrints;
    report::RecordingPrinter printer;
    // Refers to the member above and must stay declared after it: members are destroyed in reverse
    // order, so printing is handed back before the recorder goes.
    report::UsePrinter usePrinter { printer };
};

TEST_F(YearEndDialogTest, BeforeTheFirstOfOctoberNothingOpens)
{
    // 30 September is the last day refused; the May date shows that the refusal is not limited to
    // the days just before October.
    const char* const dates[] = { "30/09/2026", "15/05/2026" };
    for (const char* d : dates) {
        state.FDateTravail = QString::fromLatin1(d);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitOFinannee"));
        EXPECT_EQ(script.texts(), QStringList { kTooEarly }) << d;
        EXPECT_EQ(script.boxes().at(0).icon, QMessageBox::NoIcon); // a refusal's plain box
        EXPECT_TRUE(script.dialogs().isEmpty());
    }
}

TEST_F(YearEndDialogTest, AWorkingDateTypedWithTwoYearDigitsOpensTheClosing)
{
    // 16 December 2026 is past 1 October, so the window must open. Two year digits taken for
    // another century would bring the refusal instead.
    state.FDateTravail = QStringLiteral("16/12/26");
    forms::ModalScript script;
    script.dialog(
        QStringLiteral("fmFinAnnee"), [](QDialog& d) { click(d, QStringLiteral("btnAnnuler")); });
    runMenuItem(QStringLiteral("mitOFinannee"));
    EXPECT_TRUE(script.done());
    EXPECT_FALSE(script.texts().contains(kTooEarly));
}

TEST_F(YearEndDialogTest, AMandatoryEditionNotPrintedRefusesTheClosing)
{
    // An exit whose daily-sheet mark is N, so one mandatory edition is still to be printed.
    exec({ QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                          "MVT_TYPESORTIE, MVT_QUANTITE, MVT_TVA, MVT_EDFCJ, MVT_EDFCA) VALUES "
                          "(5, '2026-10-14', 1, 1, 'S', '1', 1, 5.5, 'N', 'N')") });
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmFinAnnee"), [](QDialog& d) {
        // A ticked box stands for an edition still missing. The inventory is up to date, so its
        // box stays clear.
        EXPECT_TRUE(child<QCheckBox>(d, "cbFCJ")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "cbInventaire")->isChecked());
        // OK is answered by a refusal and leaves the window open, which is why it is then
        // cancelled.
        click(d, QStringLiteral("btnOK"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    script.answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitOFinannee"));
    EXPECT_EQ(script.texts(), QStringList { stock::TexteMessage(QStringLiteral("FIN_001")) });
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2026);
}

TEST_F(YearEndDialogTest, AnotherUserAttachedRefusesTheClosing)
{
    // The test's own connection stands for the other workstation.
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmFinAnnee"), [](QDialog& d) {
        click(d, QStringLiteral("btnOK"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    // Yes accepts the closing, and the refusal comes after it: the other connection is looked for
    // once the user has agreed.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitOFinannee"));
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().last().startsWith(QStringLiteral("TRAITEMENT IMPOSSIBLE")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2026);
}

TEST_F(YearEndDialogTest, TheClosingStartsTheNewYearInTheFoodActivity)
{
    // Starts outside the food activity so that the return to activity 1, checked at the end, is a
    // real change.
    state.FActivite = 2;
    state.FLibelleActivite = QStringLiteral("CENTRE DE LOISIRS");
    // The order files of this establishment and domain go, not those of another one.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("torvel/aide")));
    // The order files are expected in the torvel folder, two levels up from this help file, so
    // setting this path directs the deletion into the temporary folder.
    globale::gFicAide = dir.filePath(QStringLiteral("torvel/aide/stock.html"));
    for (const char* f : { "0440001A_GAL_bc202600001.pdf", "0999999Z_GAL_bc202600001.pdf" }) {
        QFile out(dir.filePath(QStringLiteral("torvel/") + QLatin1String(f)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    // The fixture's connection would count as another user and have the closing refused, as in the
    // test above.
    stock.reset();
    forms::ModalScript script;
    // The steps follow the order of the run: the window, the question, a message, the stock
    // variation window, then two last messages. One step too many or out of place would show in
    // script.done().
    script.dialog(
        QStringLiteral("fmFinAnnee"), [](QDialog& d) { click(d, QStringLiteral("btnOK")); });
    script.answer(QMessageBox::Yes); // FIN_003
    script.answer(QMessageBox::Ok); // FIN_005
    script.dialog(
        QStringLiteral("fmVoirVarStocks"), [](QDialog& d) { click(d, QStringLiteral("btnOK")); });
    script.answer(QMessageBox::Ok); // FIN_006
    script.answer(QMessageBox::Ok); // FIN_007
    runMenuItem(QStringLiteral("mitOFinannee"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts().last(), stock::TexteMessage(QStringLiteral("FIN_007")));
    // The question as the catalogue words it, without a blank line after it.
    EXPECT_EQ(script.texts().first(), stock::TexteMessage(QStringLiteral("FIN_003")));
    // One print, dated 14 October like the last daily sheet and not 15 October like the working
    // date; the 1 is the flag passed as true.
    EXPECT_EQ(creditPrints, QStringList { QStringLiteral("14/10/2026 1") });
    // Attached again before the first query, as scalar and count read through this connection.
    stock = attached(stockName);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_ANNEE FROM PARAMETRE")).toInt(), 2027);
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT")), 0);
    EXPECT_EQ(count(QStringLiteral("HISTORIQUE WHERE HIS_ANNEE = 2026")), 1);
    EXPECT_EQ(count(QStringLiteral("COMMANDE")), 0);
    // The working state in memory must follow the database, or the screens would go on in 2026
    // until the next start.
    EXPECT_EQ(state.FAnneeExercice, QStringLiteral("2027"));
    EXPECT_EQ(state.FDateTravail, QStringLiteral("01/01/2027"));
    EXPECT_EQ(state.FPeriode3Fin, QStringLiteral("31/12/2027"));
    EXPECT_EQ(state.FPrevisionRecette, QStringLiteral("N"));
    EXPECT_EQ(state.FActivite, 1);
    EXPECT_EQ(state.FLibelleActivite, QStringLiteral("GESTION ALIMENTAIRE"));
    EXPECT_GE(refreshed, 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("torvel"))).entryList(QDir::Files),
        QStringList { QStringLiteral("0999999Z_GAL_bc202600001.pdf") });
    // Clears the global path, whose folder disappears with the temporary directory.
    globale::gFicAide.clear();
}

} // namespace
