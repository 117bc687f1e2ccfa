// What the validated orders still await: the edition "Restes à livrer" and its window.
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>
#include <memory>

#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "purchasing/orders/OrdersMenu.h"
#include "purchasing/orders/TfmVoirBonsDeCommande.h"
#include "purchasing/orders/TfmVoirRestesALivrer.h"
#include "purchasing/orders/TrbRestesALivrer.h"
#include "purchasing/testing/PurchasingTest.h"

using namespace stocktest;
using stock::PurchaseOrderSelection;
using stock::TfmVoirRestesALivrer;
using stock::TrbRestesALivrer;

namespace
{

// Seeds two orders. Order 202600012, state 'V', has three lines: 10 ordered and 4 delivered, so 6
// outstanding; 5 ordered and 5 delivered, line state 'S'; 8 ordered and none delivered. Order
// 202600013, state 'A', has one line. A change of quantity, date or state here can change the text
// that the reference comparison expects.
class RemainingTest : public purchasingtest::PurchasingTest
{
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        exec({
            article(1, "POM01", "Pommes"),
            article(2, "POI01", "Poires"),
            article(3, "LAI01", "Lait"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600012, 1, 'V', '2026-05-04')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT, LIG_OBSERVATION) VALUES (202600012, 1, "
                           "'2026-05-11', '2026-05-18', 10, 4, 'V', 'RELIQUAT')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600012, 2, '2026-05-11', "
                           "'2026-05-11', 5, 5, 'S')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_DATE2, LIG_QTECDE, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600012, 3, '2026-05-25', "
                           "'2026-05-25', 8, 0, 'V')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600013, 2, 'A', '2026-05-05')"),
            QStringLiteral(
                "INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                "LIG_QTELIVREE, LIG_ETAT) VALUES (202600013, 3, '2026-05-18', 2, 0, 'A')"),
        });
    }

    report::RecordingPrinter printer;
    // Declared after the printer because it is built from it; it is therefore also destroyed
    // first.
    report::UsePrinter use { printer };
};

TEST_F(RemainingTest, TheValidatedLinesWithWhatTheyStillAwait)
{
    TrbRestesALivrer holder(state, *dm, PurchaseOrderSelection {}, false);
    // Building the holder is enough to run the edition. A failure stops the test here, before a
    // report that was not completed is compared.
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    // An empty string means a match; on a mismatch the returned text appears in the failure.
    EXPECT_EQ(report_testing::compareWithReference(TORVEL_TEST_REFERENCE_DIR,
                  QStringLiteral("restes_a_livrer.txt"), holder.report().renderText()),
        QString());
}

// One attempt at printing: what is typed in the fields and the messages expected in return. `one`
// selects the edition of a single order, otherwise that of a period.
struct CheckCase {
    const char* name;
    bool one;
    const char* an;
    const char* no;
    const char* debut;
    const char* fin;
    QStringList messages; // empty: printed
};

TEST_F(RemainingTest, TheSelectionAndItsChecks)
{
    // Today is 15/05/26 for these cases: an end on that day prints, 16/05/26 is refused with
    // ART_013. Year 2026 and number 12 stand for the seeded id 202600012, the number filling five
    // digits; 13 leads to the order in state 'A', refused with G_009.
    const CheckCase cases[] = {
        { "the order typed as its year and number", true, "2026", "12", "", "", {} },
        { "a pending order", true, "2026", "13", "", "", { msg("G_009") } },
        { "no number", true, "2026", "", "", "", { msg("CDE_001") } },
        { "a period ending today", false, "", "", "01/05/26", "15/05/26", {} },
        { "a period ending tomorrow", false, "", "", "01/05/26", "16/05/26", { msg("ART_013") } },
        // A period with its start only does not apply.
        { "a start only", false, "", "", "16/05/26", "", {} },
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The printer is shared by all the cases, so jobs of earlier ones would be counted without
        // this. The window is new each time, so no typed text carries over.
        printer.clear();
        TfmVoirRestesALivrer window(state, *dm);
        window.lstListeeditions->setCurrentRow(c.one ? 1 : 0);
        window.edtan->setText(QString::fromLatin1(c.an));
        window.edtno->setText(QString::fromLatin1(c.no));
        window.mskDateDebut->setText(QString::fromLatin1(c.debut));
        window.mskDateFin->setText(QString::fromLatin1(c.fin));
        // The answers are queued before the click, because the message boxes are modal and hold
        // the click until they are closed.
        forms::ModalScript script;
        for (int i = 0; i < c.messages.size(); ++i)
            script.answer(QMessageBox::Ok);
        window.btnImprimerClick();
        // The whole list is compared, so a missing, extra or misplaced message fails. A refused
        // case must also leave no print job.
        EXPECT_EQ(script.texts(), c.messages);
        EXPECT_EQ(printer.jobs().size(), c.messages.isEmpty() ? 1u : 0u);
    }
}

TEST_F(RemainingTest, TheOrderWindowsCalendarsOpenOnTheWorkingDateUpToToday)
{
    // Set before the windows are opened; each calendar must then open with 4 May 2026 selected.
    state.FDateTravail = QStringLiteral("04/05/2026");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<forms::Form>()> open;
        QString periodCaption;
        QDate first; // invalid: any day
    };
    // The windows differ in their caption and in the first day allowed: 1 January 2026 for
    // purchase orders, no practical limit for the other, which is checked as a minimum before
    // 1900.
    const Case cases[] = {
        { "purchase orders",
            [this] { return std::make_unique<stock::TfmVoirBonsDeCommande>(state, *dm); },
            QStringLiteral("Période du "), QDate(2026, 1, 1) },
        { "remaining to deliver",
            [this] { return std::make_unique<TfmVoirRestesALivrer>(state, *dm); },
            QStringLiteral("Période de la commande"), QDate() },
    };
    for (const Case& c : cases) {
        const std::unique_ptr<forms::Form> opened = c.open();
        // Borrowed from `opened`, which keeps ownership. The cast is not checked at run time, so
        // each case must open a window derived from OrderEditionWindow.
        auto* window = static_cast<stock::OrderEditionWindow*>(opened.get());
        EXPECT_EQ(window->grpfiltre->findChild<QLabel*>(QStringLiteral("lblDu"))->text(),
            c.periodCaption);
        for (QPushButton* button : { window->spdDateDebut, window->spdDateFin }) {
            SCOPED_TRACE(std::string(c.name) + " " + button->objectName().toStdString());
            EXPECT_EQ(button->toolTip(), QStringLiteral("Affichage du calendrier"));
            // The field's own date does not matter.
            for (forms::DateEdit* field : { window->mskDateDebut, window->mskDateFin })
                field->setText(QStringLiteral("01/02/26"));
            forms::ModalScript script;
            // This runs inside button->click() below, while the calendar is open, so it has to be
            // registered first.
            script.dialog(QStringLiteral("fmCalendrier"), [&](QDialog& d) {
                auto* calendar = d.findChild<QCalendarWidget*>(QStringLiteral("Calend"));
                EXPECT_EQ(calendar->selectedDate(), QDate(2026, 5, 4));
                EXPECT_EQ(calendar->maximumDate(), QDate(2026, 5, 15));
                if (c.first.isValid())
                    EXPECT_EQ(calendar->minimumDate(), c.first);
                else
                    EXPECT_LT(calendar->minimumDate(), QDate(1900, 1, 1));
                // 12 May lies within the limits of both windows; QCalendarWidget would not keep a
                // day outside them.
                calendar->setSelectedDate(QDate(2026, 5, 12));
                d.findChild<QPushButton*>(QStringLiteral("btbOK"))->click();
            });
            button->click();
            EXPECT_TRUE(script.done());
            // The button decides which field receives the picked day; the other must still hold
            // 01/02/26.
            const bool start = button == window->spdDateDebut;
            EXPECT_EQ((start ? window->mskDateDebut : window->mskDateFin)->text(),
                QStringLiteral("12/05/26"));
            EXPECT_EQ((start ? window->mskDateFin : window->mskDateDebut)->text(),
                QStringLiteral("01/02/26"));
        }
    }
}

// Prints twice from the same window. The print for every order keeps supplier 1; the print of the
// single order 12 must leave the filter at 0. The two jobs counted at the end show that neither
// was refused.
TEST_F(RemainingTest, TheSupplierChosenStaysForEveryOrderOnly)
{
    TfmVoirRestesALivrer window(state, *dm);
    pick(window.RxDBCmbLibelleFou, QStringLiteral("PRIMEURS"));
    EXPECT_EQ(window.FFournisseurFiltre, 1);
    window.btnImprimerClick();
    EXPECT_EQ(window.RxDBCmbCodeFou->currentText(), QStringLiteral("1"));
    window.lstListeeditions->setCurrentRow(1);
    window.edtno->setText(QStringLiteral("12"));
    window.btnImprimerClick();
    EXPECT_EQ(window.FFournisseurFiltre, 0);
    EXPECT_EQ(printer.jobs().size(), 2u);
}

TEST_F(RemainingTest, TheMenuItemOpensTheWindow)
{
    stock::registerOrdersMenuHandlers();
    // The script must be ready before the item runs, since the window is modal: closing it with
    // btnFermer lets runMenuItem return.
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmVoirRestesALivrer"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Restes à livrer"));
        click(d, QStringLiteral("btnFermer"));
    });
    runMenuItem(QStringLiteral("mitVARestesalivrer"));
    EXPECT_TRUE(script.done());
}

} // namespace
