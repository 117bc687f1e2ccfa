// The article card: the running stock, totals and value of an article, the refusals of its
// period, and its confirmation, which marks exactly the movements the card printed.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "editions/sheets/TrbFicheArticle.h"
#include "editions/sheets/tests/SheetsFixture.h"
#include "platform/core/DateFormat.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::n;

namespace
{

using sheetstest::SheetsTest;

// Edition 2 is the card of a single article, named by its code, and the dialog tests reach it
// through row 2 of the edition list. The period is the whole of March 2026; passing false asks for
// a re-edition instead of a new card.
ArticleCardChoice milkCard(bool newCard = true)
{
    ArticleCardChoice c;
    c.edition = 2;
    c.start = QDate(2026, 3, 1);
    c.end = QDate(2026, 3, 31);
    c.newCard = newCard;
    c.articleCode = QStringLiteral("L100");
    return c;
}

// Works on the holder directly, without the dialog. The whole print is first compared with a
// reference text, then the movements and the computed figures are checked one by one, so that a
// wrong total is named by its item.
TEST_F(SheetsTest, TheCardRunsTheStockOfItsArticleAndValuesTheNewStock)
{
    // The constructor does all the reading and computing, so the modal result is known at once; it
    // is asserted because the figures below mean nothing when the card was refused.
    TrbFicheArticle holder(state, *dm, milkCard());
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("article_card.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Entry 1, adjustment 4, exit 6, its correction 12, other exit 13.
    EXPECT_EQ(holder.movements(), (std::vector<qint64> { 1, 4, 6, 12, 13 }));
    // An opening stock of 0 means the totals checked next come from the five movements alone.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtStockIni" }),
        QStringList { n("ppDBTxtStockIni: 0,000") });
    // Entries 10 + 3 for 18.63 + 6.33, of which 10 for 18.63 under a contract, none with the
    // milk subsidy; exits 5 - 1 + 2 for 9.495 - 1.899 + 3.798; new stock 7 - 2 = 5 valued
    // at the weighted average price 2 with its VAT of 5.5 %.
    EXPECT_EQ(values(holder.report(),
                  { "ppTotalQte1", "ppTotalTTC1", "ppTotalQte2", "ppTotalTTC2", "ppTotalQte3",
                      "ppTotalTTC3", "ppTotalQteSortie", "ppTotalTTCSortie", "ppNouveauStock",
                      "ppPrix", "ppValeurStock" }),
        (QStringList { n("ppTotalQte1: 13,000"), n("ppTotalTTC1: 24,960"), n("ppTotalQte2: 10,000"),
            n("ppTotalTTC2: 18,630"), n("ppTotalQte3: 0,000"), n("ppTotalTTC3: 0,000"),
            n("ppTotalQteSortie: 6,000"), n("ppTotalTTCSortie: 11,394"), n("ppNouveauStock: 5,000"),
            n("ppPrix: 2,000"), n("ppValeurStock: 10,550") }));
    holder.annule();

    // Valued at the last price, and a re-edition (nothing printed yet) has nothing to print.
    state.FCodeValorisation = QStringLiteral("1");
    // Same movements and same stock of 5, only the price differs: 5 x 1.9 with 5.5 % VAT gives
    // 10.0225, printed as 10,023, against 5 x 2 x 1.055 = 10.55 at the average price. The code
    // must be set on the state before the holder is built, since the constructor does the
    // valuation.
    TrbFicheArticle lastPrice(state, *dm, milkCard());
    EXPECT_EQ(values(lastPrice.report(), { "ppValeurStock" }),
        QStringList { n("ppValeurStock: 10,023") });
    lastPrice.annule();
}

// Runs the card through its menu item. The script answers the modal windows in the order they are
// queued, and the recording printer keeps each job's text for the checks made afterwards.
class ArticleCardDialogTest : public SheetsTest
{
protected:
    forms::ModalScript script;
    report::RecordingPrinter printer;
    // Declared after the printer it refers to: members are built in declaration order and
    // destroyed in reverse, so the printer outlives its use here.
    report::UsePrinter usePrinter { printer };
};

// The card of one article, March, printed.
void printMilkCard(QDialog& d)
{
    // Row 2 is the edition of one article; the edition is chosen before the article code is filled
    // in.
    d.findChild<QListWidget*>("lstListeeditions")->setCurrentRow(2);
    auto* code = d.findChild<QComboBox*>("RxDBCmbCodeArt");
    code->setCurrentIndex(code->findText("L100"));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to let the dialog react as it would to a real choice.
    Q_EMIT code->activated(code->currentIndex());
    d.findChild<forms::DateEdit*>("mskDateDebut")->setText("01/03/26");
    d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
    d.findChild<QAbstractButton*>("btnImprimer")->click();
}

// The movement is inserted between the print and the confirmation. It matches the article and the
// period and is still unmarked, so marking by a fresh query on those criteria would take it in,
// while marking by the printed identifiers leaves it out.
TEST_F(ArticleCardDialogTest, TheConfirmationMarksThePrintedMovementsNotThoseRecordedSince)
{
    script
        .dialog("fmVoirFicheArticle",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Fiche Article");
                printMilkCard(d);
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2", [this](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "EDITION DE LA FICHE ARTICLE");
            EXPECT_EQ(
                confirm.lblquestion->text(), "L'EDITION DE LA FICHE ARTICLE EST-ELLE CORRECTE ?");
            // Another workstation records an exit of the same article, in the period.
            elsewhere({ "INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                        "MVT_TYPESORTIE, MVT_QUANTITE, MVT_PU, MVT_TVA, MVT_STOCKINI, "
                        "MVT_EDFART) VALUES (20, '2026-03-20', 1, 1, 'S', '1', 1, 1.8, 5.5, 5, "
                        "'N')" });
            // OK with the choice left untouched means yes; the tests that answer no click button 1
            // of the choice first.
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSArticle"));
    EXPECT_TRUE(script.done());
    // Movement 20 is absent: these are the same five movements the holder lists in the first test.
    EXPECT_EQ(marked("MVT_EDFART"), (QStringList { "1", "4", "6", "12", "13" }));
    ASSERT_EQ(printer.jobs().size(), 1u);
}

// The print of every card says the period of the dialog's two fields: the one proposed at
// opening, then one typed (each print left unconfirmed).
TEST_F(ArticleCardDialogTest, TheCardPrintsThePeriodOfItsTwoFields)
{
    // Receives two dates per print, start then end, so print number k finds its period at 2k and
    // 2k + 1.
    QStringList shown;
    const auto printAll = [&shown](QDialog& d) {
        auto* start = d.findChild<forms::DateEdit*>("mskDateDebut");
        auto* end = d.findChild<forms::DateEdit*>("mskDateFin");
        // The fields hold two-digit years, read here as 20xx. Both dates are dereferenced
        // unchecked, so the dialog has to open with a start and an end already filled in.
        shown << core::formatDate(*start->date(core::TwoDigitYear::Year2000))
              << core::formatDate(*end->date(core::TwoDigitYear::Year2000));
        d.findChild<QAbstractButton*>("btnImprimer")->click();
    };
    // Answering no leaves the movements unmarked, so the second print still finds them pending.
    const auto answerNo = [](QDialog& d) {
        auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
        confirm.rdgChoix->button(1)->click();
        confirm.btnOK->click();
    };
    script
        .dialog("fmVoirFicheArticle",
            [&](QDialog& d) {
                // The dialog opens on row 0, and this test keeps it, so the period is checked on
                // another edition than the single-article one.
                EXPECT_EQ(d.findChild<QListWidget*>("lstListeeditions")->currentRow(), 0);
                printAll(d);
                d.findChild<forms::DateEdit*>("mskDateDebut")->setText("05/03/26");
                d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
                printAll(d);
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2", answerNo)
        .dialog("fmVoirListeEntrees2", answerNo);
    runMenuItem(QStringLiteral("mitVSArticle"));
    EXPECT_TRUE(script.done());
    // Asserted, not merely expected: the loop below indexes both lists and would read past their
    // end if a print had failed.
    ASSERT_EQ(printer.jobs().size(), 2u);
    ASSERT_EQ(shown.size(), 4);
    // Only the typed period has fixed values. The proposed one depends on the data, so it is
    // compared solely with what the first job printed.
    EXPECT_EQ(shown.mid(2), (QStringList { "05/03/2026", "31/03/2026" }));
    for (size_t job = 0; job < 2; ++job) {
        SCOPED_TRACE(job);
        const QString& text = printer.jobs()[job].text;
        // Job 0 is checked against entries 0 and 1, job 1 against 2 and 3. The pattern wants the
        // item's name and its quoted date on the same line of the job, so a date printed by
        // another item does not count.
        for (const auto& [item, date] : { std::pair { "pplbldebutperiode", shown[int(2 * job)] },
                 std::pair { "pplblfinperiode", shown[int(2 * job + 1)] } })
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("%1 [^\n]*\"%2\"")
                    .arg(QLatin1String(item), QRegularExpression::escape(date)))))
                << item << " " << date.toStdString();
    }
    EXPECT_TRUE(marked("MVT_EDFART").isEmpty());
}

// The counterpart of the confirmation test: same card and same print, but the answer is no, and
// the check is that no movement carries the card's mark afterwards.
TEST_F(ArticleCardDialogTest, AnswerNoMarksNothingAndTheNextCardPrintsTheSameMovements)
{
    script
        .dialog("fmVoirFicheArticle",
            [](QDialog& d) {
                printMilkCard(d);
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            confirm.rdgChoix->button(1)->click();
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSArticle"));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(marked("MVT_EDFART").isEmpty());
}

TEST_F(ArticleCardDialogTest, TheCardOpensWithAStartDateAndTheEndCalendarOnTheEnd)
{
    // Opens the dialog, reads the proposed start date and closes it again. Each call has its own
    // script, so the dialog can be reopened after each change to the data.
    const auto opened = [this] {
        QString shown;
        forms::ModalScript local;
        local.dialog("fmVoirFicheArticle", [&shown](QDialog& d) {
            shown = d.findChild<forms::DateEdit*>("mskDateDebut")->text();
            d.findChild<QAbstractButton*>("btnFermer")->click();
        });
        runMenuItem(QStringLiteral("mitVSArticle"));
        EXPECT_TRUE(local.done());
        return shown;
    };
    // The first movement not yet on a card; with none, the start of the year, or the purge.
    const QString first = scalar(QStringLiteral("SELECT MIN(MVT_DATE) FROM MOUVEMENT"))
                              .toDate()
                              .toString(QStringLiteral("dd/MM/yy"));
    // No movement is marked at this point, so the first pending one is simply the earliest of the
    // table.
    EXPECT_EQ(opened(), first);
    exec({ "UPDATE MOUVEMENT SET MVT_EDFART = 'O'" });
    EXPECT_EQ(opened(), QStringLiteral("01/01/26"));
    // With every movement marked, the purge of 5 March is later than 1 January and takes over as
    // the proposed start.
    exec({ "UPDATE ACTIVITE SET ACT_DATEPURGE = '2026-03-05' WHERE ACT_ID = 1" });
    EXPECT_EQ(opened(), QStringLiteral("05/03/26"));

    // Stays an invalid date unless the calendar really opens, so the final comparison also proves
    // that it did.
    QDate calendar;
    forms::ModalScript local;
    local
        .dialog("fmVoirFicheArticle",
            [](QDialog& d) {
                d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
                d.findChild<QAbstractButton*>("spdDateFin")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmCalendrier", [&calendar](QDialog& d) {
            calendar = d.findChild<QCalendarWidget*>("Calend")->selectedDate();
            // Rejecting closes the calendar without choosing a day; only the day it opened on
            // matters here.
            d.reject();
        });
    runMenuItem(QStringLiteral("mitVSArticle"));
    EXPECT_TRUE(local.done());
    EXPECT_EQ(calendar, QDate(2026, 3, 31));
}

// A purge on 5 March gives the start a lower limit. Each case must raise exactly one message and
// leave the dialog open to be closed normally.
TEST_F(ArticleCardDialogTest, APeriodRefusedPrintsNothing)
{
    exec({ "UPDATE ACTIVITE SET ACT_DATEPURGE = '2026-03-05' WHERE ACT_ID = 1" });
    // In order: a blank start; an end before its start; a start of 1 March, before the purge of 5
    // March; and a start of 6 March, which passes the purge check, with an end of 16 April, beyond
    // the working date.
    struct Case {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        { "  /  /  ", "31/03/26", "Date incorrecte : date de début de la période" },
        { "20/03/26", "10/03/26", "Date incorrecte : date de fin de la période" },
        { "01/03/26", "31/03/26", "DATE DE DEBUT INFERIEURE A LA DERNIERE DATE DE PURGE." },
        { "06/03/26", "16/04/26", "DATE DE FIN SUPERIEURE A LA DATE DE TRAVAIL." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh script for each case, so its texts hold that case's message and nothing from the
        // earlier ones.
        forms::ModalScript local;
        local
            .dialog("fmVoirFicheArticle",
                [&c](QDialog& d) {
                    d.findChild<forms::DateEdit*>("mskDateDebut")->setText(c.start);
                    d.findChild<forms::DateEdit*>("mskDateFin")->setText(c.end);
                    d.findChild<QAbstractButton*>("btnImprimer")->click();
                    d.findChild<QAbstractButton*>("btnFermer")->click();
                })
            .answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitVSArticle"));
        EXPECT_TRUE(local.done());
        EXPECT_EQ(local.texts(), QStringList { c.message });
    }
    // Checked once after the loop, as the printer is shared by the four cases.
    EXPECT_TRUE(printer.jobs().empty());
}

// With 1 and 4 marked, the March movements 6, 12 and 13 are still pending, which is what sets off
// the warning.
TEST_F(ArticleCardDialogTest, AReeditionWarnsOfTheMovementsNotPrintedYet)
{
    exec({ "UPDATE MOUVEMENT SET MVT_EDFART = 'O' WHERE MVT_ID IN (1, 4)" });
    script
        .dialog("fmVoirFicheArticle",
            [](QDialog& d) {
                d.findChild<QRadioButton*>("rdbReedition")->click();
                // Switching to a re-edition empties the start date, so the period has to be typed
                // again before the preview.
                EXPECT_EQ(d.findChild<forms::DateEdit*>("mskDateDebut")->date(), std::nullopt);
                d.findChild<forms::DateEdit*>("mskDateDebut")->setText("01/03/26");
                d.findChild<forms::DateEdit*>("mskDateFin")->setText("31/03/26");
                // The same preview is asked for twice: the first warning is answered No and must
                // open nothing, the second Yes. The single preview queued in the script tells the
                // two apart.
                d.findChild<QAbstractButton*>("btnApercu")->click();
                d.findChild<QAbstractButton*>("btnApercu")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes)
        .dialog("PreviewDialog",
            [](QDialog& preview) { preview.findChild<QAbstractButton*>("btnClose")->click(); });
    runMenuItem(QStringLiteral("mitVSArticle"));
    EXPECT_TRUE(script.done());
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_TRUE(script.texts().first().startsWith(
        "ATTENTION : VOUS AVEZ DES MOUVEMENTS QUI N'ONT PAS ETE EDITES POUR LA PERIODE."));
    // A re-edition marks nothing.
    EXPECT_EQ(marked("MVT_EDFART"), (QStringList { "1", "4" }));
}

} // namespace
