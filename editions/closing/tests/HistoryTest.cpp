/*
 * Checks how archived movements are selected, listed, sorted, printed and purged, against a real
 * HISTORIQUE table. The fixture fills the table with seven rows, and the tests reach it at three
 * levels: the query itself, the list window built from a selection, and the menu item that opens
 * the selection window and then the list. Windows and message boxes are handled by a script, whose
 * steps must be queued before the action that opens them, in their order of appearance. The
 * printed kinds of movement are checked apart, without the fixture.
 */
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

#include "editions/closing/ClosingMenu.h"
#include "editions/closing/HistoryWrites.h"
#include "editions/closing/TFmSelectHistorique.h"
#include "editions/closing/TfmVoirHistorique.h"
#include "editions/closing/TrbHistorique.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

using namespace stocktest;

namespace
{

// The archive of 2024 and 2025 of the food activity, and one movement of another activity
// whose supplier the food archive does not know.
//   n°  date        act type corr supplier          article        onilait
//   1   2025-01-10  1   E         L'Épi d'or         Pain            -
//   2   2025-03-02  1   S         -                  Pain            -
//   3   2025-06-15  1   C   S     -                  Lait            O
//   4   2025-06-16  1   C   E     Laiterie           Lait            ''
//   5   2025-12-31  1   E         Laiterie           Lait            O   (at 18:30)
//   6   2024-05-05  1   E         Laiterie           Lait            -
//   7   2025-02-02  2   E         Ferme d'à côté     Oeufs           -
class HistoryTest : public ReferenceTest
{
protected:
    // The handlers are registered here because some tests go through runMenuItem. Activity 1 is
    // the current one, so row 7, of activity 2, must stay out of every result.
    void SetUp() override
    {
        ReferenceTest::SetUp();
        stock::registerClosingMenuHandlers();
        state.FActivite = 1;
        exec({
            his(1, "2025-01-10", 2025, 1, "E", "NULL", "'L''Épi d''or'", "Pain", "NULL"),
            his(2, "2025-03-02", 2025, 1, "S", "NULL", "NULL", "Pain", "NULL"),
            his(3, "2025-06-15", 2025, 1, "C", "'S'", "NULL", "Lait", "'O'"),
            his(4, "2025-06-16", 2025, 1, "C", "'E'", "'Laiterie'", "Lait", "''"),
            his(5, "2025-12-31 18:30", 2025, 1, "E", "NULL", "'Laiterie'", "Lait", "'O'"),
            his(6, "2024-05-05", 2024, 1, "E", "NULL", "'Laiterie'", "Lait", "NULL"),
            his(7, "2025-02-02", 2025, 2, "E", "NULL", "'Ferme d''à côté'", "Oeufs", "NULL"),
        });
    }
    // The supplier, the correction type and the milk-subsidy mark arrive as SQL literals, either
    // NULL or a text with its own quotes and doubled apostrophes; the template quotes the date,
    // the article label and the type itself. %2 serves three times, so movement 4 has article code
    // A4 and quantity 4.
    static QString his(int n, const char* date, int year, int act, const char* type,
        const char* corr, const char* fou, const char* art, const char* onilait)
    {
        return QStringLiteral("INSERT INTO HISTORIQUE (HIS_DATE, HIS_NUMMVT, HIS_ANNEE, "
                              "HIS_ARTCODE, HIS_ARTLIBELLE, ACT_ID, HIS_FOU, HIS_TYPE, "
                              "HIS_TYPECORR, HIS_TYPESORTIE, HIS_QUANTITE, HIS_TVA, HIS_ONILAIT) "
                              "VALUES ('%1', %2, %3, 'A%2', '%4', %5, %6, '%7', %8, '1', %2, "
                              "5.5, %9)")
            .arg(QString::fromLatin1(date))
            .arg(n)
            .arg(year)
            .arg(QString::fromUtf8(art))
            .arg(act)
            .arg(QString::fromUtf8(fou), QString::fromLatin1(type), QString::fromLatin1(corr),
                QString::fromLatin1(onilait));
    }
    // The widest selection of the year. The kind, supplier and article keep their defaults, which
    // filter nothing: the list windows built from it count all five rows of 2025 in activity 1.
    static stock::HistorySelection year2025()
    {
        stock::HistorySelection s;
        s.start = QDate(2025, 1, 1);
        s.end = QDate(2025, 12, 31);
        return s;
    }
    // Returns the movement numbers, the first column of a row, in the order the query gave them.
    // The read has its own fresh transaction, so it sees what the test has committed so far.
    QList<int> numbers(const stock::HistorySelection& s, const QString& order = {})
    {
        db::Transaction read(dm->STOCKDatabase, db::TransactionOptions::freshRead());
        QList<int> n;
        for (const auto& row : stock::readHistory(read, s, order))
            n << row[0].toInt();
        read.commit();
        return n;
    }
};

TEST_F(HistoryTest, TheSelectionTakesExactlyItsRows)
{
    using K = stock::HistoryKind;
    // Row 5, stored at 18:30 on 31 December, tells whether the last day counts to its end: a bound
    // at midnight would lose it. Row 4 holds an empty milk-subsidy mark and row 2 a null one, and
    // both must be left out when the subsidy is asked for.
    const struct {
        const char* name;
        K kind;
        bool onilait;
        const char* supplier;
        const char* article;
        // An invalid date, written {} in the table, keeps the end of year2025().
        QDate end;
        QList<int> rows;
    } cases[] = {
        { "whole year, the last day to its end", K::All, false, "", "", {}, { 1, 2, 3, 4, 5 } },
        { "entries and entry corrections", K::Entries, false, "", "", {}, { 1, 4, 5 } },
        { "exits and exit corrections", K::Exits, false, "", "", {}, { 2, 3 } },
        { "milk-subsidy, neither null nor empty", K::All, true, "", "", {}, { 3, 5 } },
        { "supplier with apostrophes", K::All, false, "L'Épi d'or", "", {}, { 1 } },
        { "another activity's supplier", K::All, false, "Ferme d'à côté", "", {}, {} },
        { "article", K::All, false, "", "Lait", {}, { 3, 4, 5 } },
        { "supplier and article", K::All, false, "Laiterie", "Lait", {}, { 4, 5 } },
        { "period", K::All, false, "", "", QDate(2025, 6, 15), { 1, 2, 3 } },
    };
    for (const auto& c : cases) {
        stock::HistorySelection s = year2025();
        s.kind = c.kind;
        s.onilaitOnly = c.onilait;
        s.supplier = QString::fromUtf8(c.supplier);
        s.article = QString::fromUtf8(c.article);
        if (c.end.isValid())
            s.end = c.end;
        // Compared without sorting, so this also fixes the default order: 1, 2, 3, 4, 5 for the
        // whole year.
        EXPECT_EQ(numbers(s), c.rows) << c.name;
        // Any sort keeps the same rows.
        for (const QString& field : stock::historyColumns()) {
            // The order under a given column is not checked here, only that sorting neither drops
            // nor repeats a row; hence the sort by number before comparing.
            QList<int> sorted = numbers(s, field);
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, c.rows) << c.name << " by " << field.toStdString();
        }
    }
}

TEST_F(HistoryTest, ThePurgeDeletesExactlyTheRowsListed)
{
    // Gives movement 4 one rate with a decimal part and one of zero, which the list must show as
    // 2,50 and 0,00. It has to be done before the menu item runs, since the list reads the table
    // when it opens.
    exec({ QStringLiteral("UPDATE HISTORIQUE SET HIS_RRR = 2.5, HIS_ESCOMPTE = 0 "
                          "WHERE HIS_NUMMVT = 4") });
    forms::ModalScript script;
    script.dialog(QStringLiteral("FmSelectHistorique"), [](QDialog& d) {
        auto& sel = static_cast<stock::TFmSelectHistorique&>(d);
        // The archive of activity 1 holds 2024 and 2025 and the window starts on the older year,
        // so index 1 is 2025.
        EXPECT_EQ(sel.RxdblkcmbAnnee->currentText(), QStringLiteral("2024"));
        sel.RxdblkcmbAnnee->setCurrentIndex(1);
        // Called by hand because the index was set by code: Qt's activated signal comes from a
        // user's choice, not from setCurrentIndex.
        sel.RxdblkcmbAnneeClick();
        sel.RxdblkcmbLibellefou->setCurrentText(QStringLiteral("Laiterie"));
        // The list opens and closes while this click is handled. The next line therefore runs
        // after the purge, and finds the supplier choice emptied.
        click(d, QStringLiteral("btnOK"));
        EXPECT_EQ(sel.RxdblkcmbLibellefou->currentText(), QString());
        click(d, QStringLiteral("btnAnnuler"));
    });
    script.dialog(QStringLiteral("fmVoirHistorique"), [](QDialog& d) {
        auto* grid = child<QTableWidget>(d, "tsDBgrdListeMouvements");
        // Movements 4 and 5 are the 2025 rows of this supplier; movement 6 is of 2024. The
        // assertion stops the step when rows are missing, since the cells read below would then be
        // null pointers.
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("4"));
        // Stored with the time 18:30, shown as a date alone.
        EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("31/12/2025"));
        // Rates read as the other figures, with a decimal comma.
        EXPECT_EQ(grid->item(0, 15)->text(), QStringLiteral("2,50"));
        EXPECT_EQ(grid->item(0, 16)->text(), QStringLiteral("0,00"));
        click(d, QStringLiteral("btnPurge"));
    });
    script.answer(QMessageBox::Yes);
    runMenuItem(QStringLiteral("mitOHistoriquemouvements"));
    EXPECT_TRUE(script.done());
    // Seven rows less the two listed. The next check shows that the two gone are 4 and 5 and not
    // others.
    EXPECT_EQ(count(QStringLiteral("HISTORIQUE")), 5);
    EXPECT_EQ(count(QStringLiteral("HISTORIQUE WHERE HIS_NUMMVT IN (4, 5)")), 0);
}

TEST_F(HistoryTest, TheListOpensInsideTheScreenShowingItsRows)
{
    // Eighteen movements of the year: the first five and thirteen more.
    QStringList more;
    // Numbers 10 to 22, thirteen rows, clear of the fixture's 1 to 7.
    for (int n = 10; n < 23; ++n)
        more << his(n, "2025-09-01", 2025, 1, "E", "NULL", "'Laiterie'", "Lait", "NULL");
    exec(more);
    stock::TfmVoirHistorique list(state, *dm, year2025());
    ASSERT_EQ(list.rows().size(), 18u);
    forms::expectNothingClipped(&list);
    const QTableWidget* grid = list.tsDBgrdListeMouvements;
    // The bottom edge of the eighteenth row, in viewport coordinates. If it is no lower than the
    // viewport's height, the whole list is visible without scrolling.
    const int last = grid->rowViewportPosition(17) + grid->rowHeight(17);
    // Guards the check that follows: a hidden or collapsed row would have a position of zero or
    // less and would pass it without being visible.
    EXPECT_GT(grid->rowViewportPosition(17), 0);
    EXPECT_LE(last, grid->viewport()->height());
}

TEST_F(HistoryTest, AFailedPurgeKeepsTheArchiveAndTheList)
{
    // Makes each DELETE on the table fail, so the purge starts normally and breaks on its write.
    // The two answers are the confirmation, then the error box.
    refuse(QStringLiteral("HISTORIQUE"), QStringLiteral("DELETE"));
    stock::TfmVoirHistorique list(state, *dm, year2025());
    forms::ModalScript script;
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list.btnPurgeClick();
    EXPECT_EQ(
        script.texts().last(), QStringLiteral("Problème de mise à jour de la table HISTORIQUE"));
    EXPECT_EQ(count(QStringLiteral("HISTORIQUE")), 7);
    // The window keeps its five rows too: a list emptied before the save succeeded would no longer
    // match the archive.
    EXPECT_EQ(list.rows().size(), 5u);
}

TEST_F(HistoryTest, DatesOutsideTheYearAreSetBack)
{
    forms::ModalScript script;
    // One answer for each of the three refusals below, in the order of the exits that cause them.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    stock::TFmSelectHistorique sel(state, *dm);
    ASSERT_EQ(sel.modalResult(), forms::mrOk);
    // The window starts on 2024, so a date in 2025 is valid but outside the chosen year. The end
    // goes back to the last day of 2024.
    sel.MskDateFin->setText(QStringLiteral("31/12/25"));
    EXPECT_FALSE(sel.MskDateFinExit());
    EXPECT_EQ(sel.MskDateFin->date(), QDate(2024, 12, 31));
    // 31 February does not exist, which gives another message than a date of the wrong year; the
    // start goes back to 1 January.
    sel.mskDateDeb->setText(QStringLiteral("31/02/24"));
    EXPECT_FALSE(sel.mskDateDebExit());
    EXPECT_EQ(sel.mskDateDeb->date(), QDate(2024, 1, 1));
    // Both dates are valid and within 2024, but the end, 1 May, comes before the start, 1 June.
    // Setting the text does not run the exit handler, so the pair is judged once, at the exit of
    // the end date.
    sel.mskDateDeb->setText(QStringLiteral("01/06/24"));
    sel.MskDateFin->setText(QStringLiteral("01/05/24"));
    EXPECT_FALSE(sel.MskDateFinExit());
    EXPECT_EQ(script.texts(),
        QStringList({ QStringLiteral("Date incompatible avec l'année choisie"),
            QStringLiteral("Date erronée"), QStringLiteral("Les dates sont incompatibles") }));
    for (const forms::ModalScript::Box& box : script.boxes())
        EXPECT_EQ(box.icon, QMessageBox::NoIcon); // refusals: the plain box
}

TEST_F(HistoryTest, ThePrintedListFollowsTheGridsOrder)
{
    stock::HistorySelection s = year2025();
    s.kind = stock::HistoryKind::All;
    s.article = QStringLiteral("Lait");
    // Fixed before the window is built, so that a date or time in the print cannot differ from the
    // stored reference from one run to the next.
    core::Clock::setFixed(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    stock::TfmVoirHistorique list(state, *dm, s);
    // Sorting comes before printing: the test is about the print taking over the order chosen in
    // the grid, here that of movements 3, 4 and 5 by date.
    list.tsDBgrdListeMouvementsHeadingClick(1); // by date
    report::RecordingPrinter printer;
    // Declared after the recorder it refers to, so it is destroyed first.
    report::UsePrinter use(printer);
    list.btnImprimerClick();
    ASSERT_EQ(printer.jobs().size(), 1u);
    // An empty text means that the print matches its reference.
    EXPECT_EQ(report_testing::compareWithReference(QStringLiteral(TORVEL_TEST_REFERENCE_DIR),
                  QStringLiteral("archived_movements.txt"), printer.jobs()[0].text),
        QString());
}

TEST(HistoryReportTest, KindsOfMovementAsPrinted)
{
    // Entries and exits print from their type alone, while a correction, C, takes its wording from
    // the second code. The destination is expected for exits and exit corrections, and stays blank
    // for the other kinds.
    const struct {
        const char* type;
        const char* corr;
        const char* sortie;
        const char* typeMvt;
        const char* typeSortie;
    } cases[] = {
        { "E", "", "", "Entrée", "" },
        { "S", "", "1", "Sortie", "Alim." },
        { "S", "", "2", "Sortie", "Autre" },
        { "C", "S", "1", "Corr. S", "Alim." },
        { "C", "E", "", "Corr. E", "" },
        { "C", "P", "", "Corr. +", "" },
        { "C", "M", "", "Corr. -", "" },
    };
    for (const auto& c : cases) {
        const QString type = QLatin1String(c.type), corr = QLatin1String(c.corr);
        EXPECT_EQ(stock::TrbHistorique::typeMvt(type, corr), QString::fromUtf8(c.typeMvt));
        EXPECT_EQ(stock::TrbHistorique::typeSortie(type, corr, QLatin1String(c.sortie)),
            QString::fromUtf8(c.typeSortie));
    }
}

TEST_F(HistoryTest, AnInvalidDateTypedThenOkOpensNoList)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("FmSelectHistorique"), [](QDialog& d) {
        auto& sel = static_cast<stock::TFmSelectHistorique&>(d);
        // The mouse reaches OK without the field's exit having run.
        sel.MskDateFin->setText(QStringLiteral("32/12/24"));
        click(d, QStringLiteral("btnOK"));
        // A date that cannot be read puts this field on 1 January, unlike the readable date of
        // another year in DatesOutsideTheYearAreSetBack, which puts it on 31 December.
        EXPECT_EQ(sel.MskDateFin->date(), QDate(2024, 1, 1));
        click(d, QStringLiteral("btnAnnuler"));
    });
    script.answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitOHistoriquemouvements"));
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Date erronée") });
    // The selection window alone in this list proves that OK went no further than the refusal.
    EXPECT_EQ(script.dialogs(), QStringList { QStringLiteral("FmSelectHistorique") });
}

TEST_F(HistoryTest, AnActivityWithoutArchiveOpensNothing)
{
    // The fixture archives movements for activities 1 and 2 only. No window is queued, since a
    // message must be all the user sees.
    state.FActivite = 3;
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitOHistoriquemouvements"));
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Aucun mouvement archivé") });
}

} // namespace
