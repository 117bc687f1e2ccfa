// The daily sheet as the user runs it: the dialog opened from its menu item, a new sheet
// previewed or printed with its confirmations and marks, the print dialog cancelled, a
// refused correction sheet, a failed save, a reprint; the three pages against their
// reference renderings; the headcount correction dialog.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "budget/dailysheet/DailySheetMenu.h"
#include "budget/dailysheet/HeadcountPanel.h"
#include "budget/dailysheet/TfmModifierEffectifs.h"
#include "budget/dailysheet/TfmVoirFCJ.h"
#include "budget/dailysheet/TrbFCJ.h"
#include "budget/dailysheet/tests/DailySheetFixture.h"
#include "platform/core/Clock.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace dailysheettest;
using stocktest::msg;

namespace
{

// Runs the real dialogs against the test database, with scripted answers for the windows they open
// and a recorder in place of the printer. Each answer must be queued before the click that needs
// it, because the click returns only when the modal windows have closed.
class DailySheetDialog : public DailySheetTest
{
protected:
    void SetUp() override
    {
        // The clock is fixed before the base fixture is set up, so that whatever reads the time
        // there already sees 12 January 2026, the same day as the working date below.
        core::Clock::setFixed(QDateTime(QDate(2026, 1, 12), QTime(10, 0)));
        DailySheetTest::SetUp();
        budget::registerDailySheetMenuHandlers();
        globale::gLibelleAcademie = QStringLiteral("NANTES");
        globale::gUAJ = QStringLiteral("0440001A");
        globale::gLibelleEtab = QStringLiteral("LYCEE DU PORT");
        globale::gAdresse = QStringLiteral("1 RUE DES QUAIS");
        globale::gCodePostal = 44000;
        globale::gVille = QStringLiteral("NANTES");
        state.FDateTravail = QStringLiteral("12/01/2026");
        // Two movements of the food activity wait to be printed: an exit of 10 on the day of the
        // sheet and an entry of 40 a week earlier. A confirmed sheet marks both, which is why the
        // tests expect two marks.
        exit = movement(d(12, 1), "S", 10, 2);
        movement(d(5, 1), "E", 40, 2, nullptr);
    }

    // Types the real headcounts of the first rows and a lunch dish.
    static void typeSheet(budget::TfmVoirFCJ& f)
    {
        // Cells are given as column, then row. Column 3 holds the real lunch count and column 5
        // the real evening count, so lunch adds up to 118 + 40 = 158, a total that several tests
        // rely on.
        f.effectifs->tsGrdeffectifs->setCell(3, 1, QStringLiteral("118"));
        f.effectifs->tsGrdeffectifs->setCell(3, 2, QStringLiteral("40"));
        f.effectifs->tsGrdeffectifs->setCell(5, 2, QStringLiteral("37"));
        f.dishGrids[1]->setCell(1, 2, QStringLiteral("Carottes râpées"));
    }
    // The answer to the question "is the printout correct?".
    void answer(bool yes, const char* caption = "EDITION DE LA FCJ")
    {
        // The confirmation reuses the fmVoirListeEntrees2 dialog with another caption, which is
        // checked because the correction sheet and the daily sheet ask the same kind of question.
        // Index 0 of the choice means yes and index 1 no.
        script.dialog(QStringLiteral("fmVoirListeEntrees2"), [yes, caption](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(caption));
            confirm.rdgChoix->setItemIndex(yes ? 0 : 1);
            confirm.btnOK->click();
        });
    }
    qint64 marked()
    {
        // Restricted to activity 1, so the tests on the other activity can also use it to show
        // that the food movements were left alone.
        return count(QStringLiteral("MOUVEMENT WHERE ACT_ID = 1 AND MVT_EDFCJ = 'O'"));
    }
    int januaryDays() { return realDays(1, 1); }

    report::RecordingPrinter printer;
    // Declared after printer, so it is built after the recorder and destroyed before it.
    report::UsePrinter use { printer };
    qint64 exit = 0;
};

// Follows the whole path of a new sheet: save, print the three pages, ask for confirmation, then
// mark the movements and count the day.
TEST_F(DailySheetDialog, APrintedAndConfirmedSheetMarksItsMovementsAndCountsTheDay)
{
    answer(true);
    budget::TfmVoirFCJ f(state, *dm);
    ASSERT_EQ(f.modalResult(), forms::mrOk);
    EXPECT_TRUE(f.rdbNouvelleFiche->isChecked());
    typeSheet(f);
    f.btnImprimer->click();

    // Three print jobs come from a single print dialog, because pages 2 and 3 print without one of
    // their own.
    ASSERT_EQ(printer.dialogs().size(), 1u); // page 1 only
    ASSERT_EQ(printer.jobs().size(), 3u);
    EXPECT_TRUE(script.done());
    // The entry of 5 January is marked along with the exit of the 12th: the sheet takes in earlier
    // movements not yet printed, not only those of its day.
    EXPECT_EQ(marked(), 2);
    EXPECT_EQ(januaryDays(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBREPMIDI FROM FCJ")).toInt64(), 158);
    // The pages after page 1 are numbered from its page count.
    EXPECT_TRUE(printer.jobs()[1].text.contains(QRegularExpression("pplblp2 .* \"2\"")));
    EXPECT_TRUE(printer.jobs()[2].text.contains(QRegularExpression("pplblp3 .* \"3\"")));

    // The same date printed and confirmed again: nothing is counted twice.
    answer(true);
    // The confirmation is asked again, but the day is already counted and the sheet's row exists,
    // so both counts must stay at 1.
    f.btnImprimer->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(januaryDays(), 1);
    EXPECT_EQ(count(QStringLiteral("FCJ")), 1);
}

// The first dialog prints and confirms the sheet, then goes out of scope, so the reprint starts
// from a new dialog and can only show what was stored.
TEST_F(DailySheetDialog, AReprintPrintsTheStoredSheetAndWritesNothing)
{
    answer(true);
    {
        budget::TfmVoirFCJ f(state, *dm);
        typeSheet(f);
        f.btnImprimer->click();
    }
    // Each movement becomes one string of its number, its mark and its sheet date, to be compared
    // after the reprint. COALESCE is needed because joining a null date would make the whole
    // string null and hide a change of the mark.
    const QStringList before = testing_db::rows(*stock,
        QStringLiteral("SELECT MVT_ID || MVT_EDFCJ || COALESCE(CAST(MVT_DATEFCJ AS DATE), '') "
                       "FROM MOUVEMENT ORDER BY MVT_ID"));
    // The dot does not match a line break, so the capture stops at the end of the rendered line
    // holding the credit. An empty result would mean that the item was not printed.
    const auto creditLine = [](const QString& text) {
        const auto match = QRegularExpression(QStringLiteral("ppcreditnour1 .*")).match(text);
        return match.captured(0);
    };
    const QString printedCredit = creditLine(printer.jobs()[1].text);
    EXPECT_TRUE(printedCredit.contains(QStringLiteral("\"548,89\"")))
        << printedCredit.toStdString();
    // Empties the recorder, so that the jobs counted and indexed below are those of the reprint
    // alone.
    printer.clear();
    budget::TfmVoirFCJ f(state, *dm);
    f.rdbReedition->click();
    // Setting the date is enough to load the stored sheet: the headcounts and dishes are read back
    // at once, before any button is clicked, and the headcount grid is disabled.
    f.mskDate->setText(QStringLiteral("12/01/26"));
    EXPECT_EQ(f.effectifs->tsGrdeffectifs->cell(3, 1), QStringLiteral("118"));
    EXPECT_EQ(f.dishGrids[1]->cell(1, 2), QStringLiteral("Carottes râpées"));
    EXPECT_FALSE(f.effectifs->tsGrdeffectifs->isEnabled());
    f.btnImprimer->click();
    ASSERT_EQ(printer.jobs().size(), 3u);
    EXPECT_EQ(creditLine(printer.jobs()[1].text), printedCredit);
    // The only answer queued went to the first printing, so the reprint had to run to its end
    // without a confirmation.
    EXPECT_TRUE(script.done()); // no question
    EXPECT_EQ(januaryDays(), 1);
    EXPECT_EQ(testing_db::rows(*stock,
                  QStringLiteral("SELECT MVT_ID || MVT_EDFCJ || COALESCE(CAST(MVT_DATEFCJ AS "
                                 "DATE), '') FROM MOUVEMENT ORDER BY MVT_ID")),
        before);
}

// The three refusals are a date left blank, a day with a movement still to print and a day without
// a sheet. One dialog serves for all of them, which also shows that a refusal leaves it usable.
TEST_F(DailySheetDialog, AReprintIsRefusedForADayThatIsNotPrintedOrHasNoSheet)
{
    const struct {
        const char* date;
        const char* code;
    } cases[] = {
        { "  /  /  ", "G_005" },
        { "12/01/26", "FCJ_010" }, // its exit is not yet counted
        { "13/01/26", "FCJ_002" },
    };
    budget::TfmVoirFCJ f(state, *dm);
    f.rdbReedition->click();
    for (const auto& c : cases) {
        // One answer is queued for each case before the date is typed, so it is ready whether the
        // message comes on typing or on the preview.
        script.answer(QMessageBox::Ok);
        f.mskDate->setText(QString::fromLatin1(c.date));
        f.btnApercu->click();
        EXPECT_EQ(script.texts().last(), msg(c.code)) << c.date;
    }
    EXPECT_TRUE(printer.jobs().empty());
}

// The sheet is saved before the print dialog opens, so cancelling leaves one FCJ row. The marks
// and the count of days depend on the confirmation, which is never reached.
TEST_F(DailySheetDialog, ACancelledPrintDialogPrintsAndMarksNothingButKeepsTheStoredSheet)
{
    printer.cancelNextDialog();
    budget::TfmVoirFCJ f(state, *dm);
    typeSheet(f);
    f.btnImprimer->click();
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_TRUE(script.done());
    EXPECT_EQ(count(QStringLiteral("FCJ")), 1);
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(januaryDays(), 0);
}

// A correction of an exit brings its own sheet first, with a message before it and another after
// its confirmation. Confirming that sheet does not validate the daily one: page 1 is cancelled, so
// pages 2 and 3 must not print and nothing is marked.
TEST_F(DailySheetDialog, APrintedCorrectionSheetDoesNotCarryPagesTwoAndThreeOverACancelledPageOne)
{
    movement(d(12, 1), "C", -1, 2, nullptr, "S");
    script.answer(QMessageBox::Ok); // FCJ_007
    answer(true, "EDITION DE LA FEUILLE DE CORRECTION");
    script.answer(QMessageBox::Ok); // FCJ_008
    // The replies to the print dialogs are used in the order queued, so the acceptance for the
    // correction sheet has to come before the cancellation meant for page 1.
    printer.answerDialog({}); // the correction sheet goes to the printer
    printer.cancelNextDialog(); // page 1 does not
    budget::TfmVoirFCJ f(state, *dm);
    typeSheet(f);
    f.btnImprimer->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), (QStringList { msg("FCJ_007"), msg("FCJ_008") }));
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains(QStringLiteral("FEUILLE DE CORRECTION")));
    EXPECT_EQ(marked(), 0);
    EXPECT_EQ(januaryDays(), 0);
}

// The question comes once the paper is out, so the jobs remain: one when the correction sheet is
// refused, since the run stops there, and three when the daily sheet is refused. In neither case
// is a movement marked or a day counted.
TEST_F(DailySheetDialog, ARefusedPrintoutMarksNothing)
{
    struct Case {
        const char* name;
        bool correction;
        std::size_t jobs;
    };
    for (const Case c :
        { Case { "correction sheet refused", true, 1 }, Case { "sheet refused", false, 3 } }) {
        // Each case needs fresh data. The framework has already called SetUp and will call
        // TearDown at the end, so calling them here in this order keeps them in pairs. The
        // recorder is a member of the fixture and outlives this, hence the separate clear.
        TearDown();
        SetUp();
        printer.clear();
        if (c.correction) {
            movement(d(12, 1), "C", -1, 2, nullptr, "S");
            script.answer(QMessageBox::Ok);
            answer(false, "EDITION DE LA FEUILLE DE CORRECTION");
        } else
            answer(false);
        budget::TfmVoirFCJ f(state, *dm);
        typeSheet(f);
        f.btnImprimer->click();
        EXPECT_TRUE(script.done()) << c.name;
        EXPECT_EQ(printer.jobs().size(), c.jobs) << c.name;
        EXPECT_EQ(marked(), 0) << c.name;
        EXPECT_EQ(januaryDays(), 0) << c.name;
    }
}

// Inserts into FCJ are made to fail. The headcounts and the menu must then be missing as well, so
// that no part of a sheet is stored without its row, and no print dialog may open.
TEST_F(DailySheetDialog, AFailedSaveStopsTheRunBeforeAnythingIsPrinted)
{
    refuse(QStringLiteral("FCJ"), QStringLiteral("INSERT"));
    script.answer(QMessageBox::Ok);
    budget::TfmVoirFCJ f(state, *dm);
    typeSheet(f);
    f.btnApercu->click();
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_TRUE(printer.dialogs().empty());
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 0);
    EXPECT_EQ(count(QStringLiteral("MENU")), 0);
}

// An empty sheet is refused with a message. A count above the theoretical one, 121 for 120, brings
// a question instead, and answering No stops the run before the save, which is why no FCJ row
// exists.
TEST_F(DailySheetDialog, TheChecksOfTheTypedHeadcountsComeFirst)
{
    budget::TfmVoirFCJ f(state, *dm);
    script.answer(QMessageBox::Ok);
    f.btnApercu->click(); // nothing typed
    EXPECT_EQ(script.texts().last(), msg("FCJ_011"));
    f.effectifs->tsGrdeffectifs->setCell(3, 1, QStringLiteral("121")); // above 120 at a flat rate
    script.answer(QMessageBox::No);
    f.btnApercu->click();
    // The text of a yes/no question is recorded with a line break at its end, unlike that of a
    // message with OK alone.
    EXPECT_EQ(script.texts().last(), msg("FCJ_006") + QLatin1Char('\n'));
    EXPECT_EQ(count(QStringLiteral("FCJ")), 0);
    EXPECT_TRUE(printer.jobs().empty());
}

// Drives the report holder without the dialog, in the order it needs: the sheet is stored, the
// holder loads it, the dishes are handed over, and the numbering follows from page 1.
TEST_F(DailySheetDialog, ThePagesOfTheSheetReadAsTheirReferences)
{
    auto dishes = budget::emptyDishes();
    // The dish lists count from 0 where the dialog's grids count from 1: dishes[1][1] is the
    // second lunch line, which typeSheet writes as row 2 of grid 1.
    dishes[0][0] = QStringLiteral("Pain, beurre");
    dishes[1][1] = QStringLiteral("Carottes râpées");
    dishes[3][0] = QStringLiteral("Soupe");
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" }, { "40", "37" } }), dishes),
        forms::SaveOutcome::Saved);
    budget::TrbFCJ holder(state, *dm, d(12, 1), false);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    ASSERT_TRUE(holder.showSheet(QStringLiteral("12/01/2026")));
    holder.setDishes(dishes);
    // Says that page 1 took one page, so the other two carry the numbers 2 and 3.
    holder.numberAfter(1);
    const struct {
        const char* file;
        report::Report& report;
    } pages[] = { { "daily_sheet_page1.txt", holder.ppReportFCJ },
        { "daily_sheet_page2.txt", holder.ppReportFCJ2 },
        { "daily_sheet_page3.txt", holder.ppReportFCJ3 } };
    for (const auto& p : pages) {
        // The comparison returns an empty string when the rendering matches its reference, and a
        // text otherwise, which then appears in the failure.
        EXPECT_EQ(report_testing::compareWithReference(QStringLiteral(TORVEL_TEST_REFERENCE_DIR),
                      QString::fromLatin1(p.file), p.report.renderText()),
            QString())
            << p.file;
        // Nothing overprints ("AVANCE" and its caption) nor passes the page, and the screen
        // and the PDF file place every text alike.
        const report::Document doc = p.report.layout();
        EXPECT_EQ(report_testing::layoutFaults(doc).join('\n').toStdString(), "");
        EXPECT_EQ(report_testing::outputsPlaceAlike(doc).join('\n').toStdString(), "");
    }
    // The dishes and the credit situation nearly fill the second page, so this fails as soon as an
    // added line makes them overflow.
    EXPECT_EQ(holder.ppReportFCJ2.layout().pages.size(), 1u);
    holder.annule();
}

// The expectations on the window sit inside the script, which runs only if the menu item opens the
// dialog. Checking script.done() at the end catches the case where it never opened and nothing was
// verified.
TEST_F(DailySheetDialog, TheMenuItemOpensTheSheetOfTheWorkingDate)
{
    script.dialog(QStringLiteral("fmVoirFCJ"), [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblDate2"))->text(), "12/01/2026");
        auto& f = static_cast<budget::TfmVoirFCJ&>(d);
        QStringList tabs;
        for (int i = 0; i < f.pcFCJ->count(); ++i)
            tabs << f.pcFCJ->tabText(i);
        EXPECT_EQ(tabs,
            (QStringList {
                "Effectifs", "Petit-déjeuner", "Déjeuner", "Goûter", "Dîner", "Autres" }));
        d.findChild<QAbstractButton*>(QStringLiteral("btnFermer"))->click();
    });
    runMenuItem(QStringLiteral("mitVSFcj"));
    EXPECT_TRUE(script.done());
}

// The dialog is closed twice with a dish typed but not stored. Answering No keeps it open with the
// dish still in the grid, answering Yes closes it and drops the dish, so MENU stays empty.
TEST_F(DailySheetDialog, ClosingWithDishesNotStoredAsksFirst)
{
    script
        .dialog(QStringLiteral("fmVoirFCJ"),
            [](QDialog& d) {
                auto& f = static_cast<budget::TfmVoirFCJ&>(d);
                f.dishGrids[1]->setCell(1, 1, QStringLiteral("Poisson"));
                f.btnFermer->click();
                EXPECT_TRUE(f.isVisible());
                EXPECT_EQ(f.dishGrids[1]->cell(1, 1), QStringLiteral("Poisson"));
                f.btnFermer->click();
            })
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes);
    runMenuItem(QStringLiteral("mitVSFcj"));
    EXPECT_TRUE(script.done());
    // Builds a list of two equal strings: the same question has to have been asked at both
    // attempts.
    EXPECT_EQ(script.texts(), QStringList(2, msg("FCJ_017") + QLatin1Char('\n')));
    EXPECT_EQ(count(QStringLiteral("MENU")), 0);
}

// Goes through the three outcomes of the button: no standard breakfast set up, an empty page
// filled without a question, and typed lines replaced only on Yes.
TEST_F(DailySheetDialog, TheStandardBreakfastFillsItsPageOnlyWhenThereIsOneAndTheUserAgrees)
{
    budget::TfmVoirFCJ f(state, *dm);
    f.pcFCJ->setCurrentIndex(1);
    // The dialog is never shown here, so isVisible would be false for all its widgets; isVisibleTo
    // tells whether the button would appear if the dialog were shown.
    EXPECT_TRUE(f.btnPetitDej->isVisibleTo(&f));
    script.answer(QMessageBox::Ok);
    f.btnPetitDej->click();
    EXPECT_EQ(script.texts().last(), msg("FCJ_016"));

    exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ETA_PETITDEJ2 = 'Pain', "
                          "ETA_PETITDEJ3 = 'Confiture'") });
    f.btnPetitDej->click();
    EXPECT_EQ(f.dishGrids[0]->cell(1, 1), QString());
    EXPECT_EQ(f.dishGrids[0]->cell(1, 2), QStringLiteral("Pain"));
    EXPECT_EQ(f.dishGrids[0]->cell(1, 3), QStringLiteral("Confiture"));

    // Over lines already typed, only Yes replaces them.
    f.dishGrids[0]->setCell(1, 1, QStringLiteral("Céréales"));
    script.answer(QMessageBox::No);
    f.btnPetitDej->click();
    EXPECT_EQ(script.texts().last(), msg("FCJ_015") + QLatin1Char('\n'));
    EXPECT_EQ(f.dishGrids[0]->cell(1, 1), QStringLiteral("Céréales"));
    script.answer(QMessageBox::Yes);
    f.btnPetitDej->click();
    // Yes replaces the whole page, blanks included, so the line typed by the user disappears
    // although the standard breakfast has nothing for it.
    EXPECT_EQ(f.dishGrids[0]->cell(1, 1), QString());

    f.pcFCJ->setCurrentIndex(2);
    EXPECT_FALSE(f.btnPetitDej->isVisibleTo(&f));
}

// A sheet already exists for the 13th, after the working date of the 12th. A new sheet is then no
// longer offered, and the reprint is selected from the start.
TEST_F(DailySheetDialog, AnEarlierWorkingDateOffersOnlyTheReprint)
{
    sheet(d(13, 1));
    budget::TfmVoirFCJ f(state, *dm);
    EXPECT_FALSE(f.rdbNouvelleFiche->isVisibleTo(&f));
    EXPECT_TRUE(f.rdbReedition->isChecked());
}

class HeadcountCorrection : public DailySheetDialog
{
};

// 31 February has the shape of a date but does not exist. It must be reported only once over the
// typing and the OK, and the stored count of 118 must not change.
TEST_F(HeadcountCorrection, AnInvalidDateTypedThenOKSavesNothing)
{
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" } })), forms::SaveOutcome::Saved);
    budget::TfmModifierEffectifs f(state, *dm);
    f.mskDate->setText(QStringLiteral("31/02/26"));
    script.answer(QMessageBox::Ok);
    f.btnOK->click();
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT EFF_NBRMIDI FROM EFFECTIF WHERE EFF_TYPE = 'J'")).toInt64(),
        118);
}

// A valid date without a sheet is reported twice, so two answers are queued: one for the typing,
// one for OK. The grid and its total are emptied in between, so the figures of the 12th do not
// stay under the new date.
TEST_F(HeadcountCorrection, ADateWithoutSheetIsToldWhenTypedAndAgainAtOK)
{
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" } })), forms::SaveOutcome::Saved);
    budget::TfmModifierEffectifs f(state, *dm);
    f.mskDate->setText(QStringLiteral("12/01/26"));
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    f.mskDate->setText(QStringLiteral("13/01/26"));
    EXPECT_EQ(f.effectifs->tsGrdeffectifs->cell(1, 1), QString());
    EXPECT_EQ(f.effectifs->lblEffRM->text(), QStringLiteral("0"));
    f.btnOK->click();
    EXPECT_EQ(script.texts(), QStringList(2, msg("FCJ_009")));
    EXPECT_EQ(count(QStringLiteral("EFFECTIF WHERE EFF_TYPE = 'J'")), 1);
}

TEST_F(HeadcountCorrection, ARealCellTakesDigitsOnlyAndItsTotalFollows)
{
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" }, { "40", "37" } })),
        forms::SaveOutcome::Saved);
    budget::TfmModifierEffectifs f(state, *dm);
    f.mskDate->setText(QStringLiteral("12/01/26"));
    EXPECT_EQ(f.effectifs->lblEffRM->text(), QStringLiteral("158"));
    // The letter is dropped and the digits are kept, so the cell goes from 118 to 12 and the lunch
    // total from 118 + 40 = 158 to 12 + 40 = 52.
    stocktest::typeInCell(f.effectifs->tsGrdeffectifs, 3, 1, QStringLiteral("12a"));
    EXPECT_EQ(f.effectifs->tsGrdeffectifs->cell(3, 1), QStringLiteral("12"));
    EXPECT_EQ(f.effectifs->lblEffRM->text(), QStringLiteral("52"));
    // The cell emptied: the total counts it as 0.
    auto* grid = f.effectifs->tsGrdeffectifs;
    ASSERT_TRUE(grid->setCurrentCell(3, 2));
    ASSERT_TRUE(grid->editCurrentCell());
    // With the whole text selected, a single Backspace empties the editor, and endEdit then writes
    // the empty text to the cell. It stays blank instead of showing 0, while the total falls from
    // 52 to 12.
    grid->cellEditor()->selectAll();
    QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
    grid->endEdit();
    EXPECT_EQ(grid->cell(3, 2), QString());
    EXPECT_EQ(f.effectifs->lblEffRM->text(), QStringLiteral("12"));
    // The theoretical cells cannot be typed into.
    EXPECT_FALSE(f.effectifs->tsGrdeffectifs->setCurrentCell(2, 1)
        && f.effectifs->tsGrdeffectifs->editCurrentCell());
}

// A headcount typed longer than its cell takes is refused whole, quoted: the edit stays open
// on every digit typed, and the cell keeps its count.
TEST_F(HeadcountCorrection, AHeadcountTypedTooLongIsRefusedWhole)
{
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" }, { "40", "37" } })),
        forms::SaveOutcome::Saved);
    budget::TfmModifierEffectifs f(state, *dm);
    f.mskDate->setText(QStringLiteral("12/01/26"));
    auto* grid = f.effectifs->tsGrdeffectifs;
    script.answer(QMessageBox::Ok);
    stocktest::typeInCell(grid, 3, 1, QStringLiteral("99999999999"));
    EXPECT_EQ(script.texts(), QStringList { forms::notAValueText(QStringLiteral("99999999999")) });
    // Stops the test here if the edit was closed, since the next check uses the cell editor, which
    // exists only while editing.
    ASSERT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("99999999999"));
    grid->cancelEdit();
    EXPECT_EQ(grid->cell(3, 1), QStringLiteral("118"));
    EXPECT_EQ(f.effectifs->lblEffRM->text(), QStringLiteral("158"));
}

// The sheet of the 13th holds a running total of 300 lunches, which includes those of the 12th.
// Bringing the 12th from 118 down to 110 takes 8 from each later sheet, so 300 becomes 292.
// Answering No must leave it at 300.
TEST_F(HeadcountCorrection, OKRewritesTheDayAndShiftsTheLaterSheetsOnceConfirmed)
{
    ASSERT_EQ(store(d(12, 1), typed(d(12, 1), { { "118", "0" } })), forms::SaveOutcome::Saved);
    sheet(d(13, 1), 300);
    budget::TfmModifierEffectifs f(state, *dm);
    f.mskDate->setText(QStringLiteral("12/01/26"));
    EXPECT_EQ(f.effectifs->tsGrdeffectifs->cell(3, 1), QStringLiteral("118"));
    f.effectifs->tsGrdeffectifs->setCell(3, 1, QStringLiteral("110"));
    script.answer(QMessageBox::No); // FCJ_012
    f.btnOK->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT FCJ_NBREPMIDI FROM FCJ WHERE FCJ_DATE = "
                                    "'2026-01-13'"))
                  .toInt64(),
        300);
    script.answer(QMessageBox::Yes);
    f.btnOK->click();
    EXPECT_EQ(f.lastClosing(), forms::Form::Closing::Completed);
    EXPECT_EQ(
        testing_db::rows(*stock, QStringLiteral("SELECT FCJ_NBREPMIDI FROM FCJ ORDER BY FCJ_DATE")),
        (QStringList { "110", "292" }));
}

} // namespace

namespace
{

// Adds a second activity with one exit of its own. Its value, 42.2, is 20 units at 2 plus 5.5 % of
// tax: 40 × 1.055.
class OtherActivitySheet : public DailySheetDialog
{
protected:
    void SetUp() override
    {
        DailySheetDialog::SetUp();
        exec({
            QStringLiteral(
                "INSERT INTO ACTIVITE (ACT_ID, ACT_LIBELLE, ACT_SORTIEALIM, "
                "ACT_SORTIEAUTRE, ACT_MOIS) VALUES (2, 'CENTRE DE LOISIRS', 42.2, 0, 1)"),
            QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                           "MVT_TYPESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_TAXEP, MVT_TAXEM, "
                           "MVT_RRR, MVT_ESCOMPTE, MVT_EDFCJ, MVT_STOCKINI, MVT_OBSERVATION) "
                           "VALUES ('2026-01-08', 1, 2, 'S', '1', 20, 2, 5.5, 0, 0, 0, 0, 'N', 50, "
                           "'Goûter')"),
        });
        // Set after the base SetUp, so the dialogs created by the tests open on activity 2 while
        // the movements of activity 1 are already in the database.
        state.FActivite = 2;
    }
};

// The dialog shows another group of fields for this activity and prints a single page. Its exit of
// 8 January is printed although the working date is the 12th, because the sheet takes the exits
// not yet printed.
TEST_F(OtherActivitySheet, APrintedSheetMarksItsExitsOnceConfirmed)
{
    answer(true);
    budget::TfmVoirFCJ f(state, *dm);
    EXPECT_FALSE(f.grpFCJ->isVisibleTo(&f));
    EXPECT_TRUE(f.grpFCJ2->isVisibleTo(&f));
    f.edtCpteimputation->setText(QStringLiteral("7067"));
    f.btnImprimer->click();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_EQ(report_testing::compareWithReference(QStringLiteral(TORVEL_TEST_REFERENCE_DIR),
                  QStringLiteral("daily_sheet_other_activity.txt"), printer.jobs()[0].text),
        QString());
    EXPECT_EQ(count(QStringLiteral("MOUVEMENT WHERE ACT_ID = 2 AND MVT_EDFCJ = 'O'")), 1);
    EXPECT_EQ(marked(), 0); // the food activity's movements are not touched

    // Nothing left to print.
    script.answer(QMessageBox::Ok);
    // The mark set by the confirmation removes the exit from the next sheet, so asking for a
    // preview straight away finds nothing to print.
    f.btnApercu->click();
    EXPECT_EQ(script.texts().last(), msg("G_009"));
}

// The exit is marked as printed first, since a reprint reads only those. The range needs both
// dates in the right order, and its bounds are included: from the 8th to the 8th still finds the
// exit of the 8th.
TEST_F(OtherActivitySheet, AReprintNeedsAWholeRangeAndAsksNothing)
{
    exec({ QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O' WHERE ACT_ID = 2") });
    budget::TfmVoirFCJ f(state, *dm);
    f.rdbreedition2->click();
    EXPECT_TRUE(f.mskDateDebut->isVisibleTo(&f));
    const struct {
        const char* start;
        const char* end;
        std::size_t jobs;
    } cases[] = { { "  /  /  ", "08/01/26", 0 }, { "08/01/26", "07/01/26", 0 },
        { "08/01/26", "08/01/26", 1 } };
    for (const auto& c : cases) {
        printer.clear();
        f.mskDateDebut->setText(QString::fromLatin1(c.start));
        f.mskDateFin->setText(QString::fromLatin1(c.end));
        // Only the refused ranges get an answer. The valid one has none queued, so a confirmation
        // asked on a reprint would find no reply.
        if (c.jobs == 0)
            script.answer(QMessageBox::Ok);
        f.btnImprimer->click();
        EXPECT_EQ(printer.jobs().size(), c.jobs) << c.start << " " << c.end;
    }
    // The recorder is emptied at the start of every case, so the first job is the one printed for
    // the valid range.
    EXPECT_TRUE(printer.jobs()[0].text.contains(QStringLiteral("08/01/2026")));
    EXPECT_TRUE(printer.jobs()[0].text.contains(
        QStringLiteral("Réédition DE LA FEUILLE DE CONSOMMATION JOURNALIERE")));
    EXPECT_EQ(script.texts(), QStringList(2, msg("G_005")));
}

} // namespace
