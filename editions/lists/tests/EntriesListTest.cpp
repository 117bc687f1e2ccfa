// The entries list: its nine orders, its amounts and totals against values worked out by
// hand, its reference rendering, and its dialog: the period proposed and refused, the
// location filter, the confirmation that stores the list's end date.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TfmVoirListeEntrees.h"
#include "editions/lists/TrbListeEntrees.h"
#include "editions/lists/tests/ListsFixture.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using forms::ModalScript;
using liststest::ListsTest;
using liststest::n;

namespace
{

// The period stops before 2 April, the date of the latest entry, so that entry must stay out of
// each list built from this choice. The choice is returned by value, and a test can add a location
// to its own copy.
DatedChoice march(int edition)
{
    DatedChoice c;
    c.edition = edition;
    c.start = QDate(2026, 3, 1);
    c.end = QDate(2026, 3, 31);
    return c;
}

// Builds the lines values() gives for the movement numbers: ids({ 2, 1 }) yields "ppDBTxtMvtId: 2"
// then "ppDBTxtMvtId: 1". Comparing them checks the order as well as the content.
QStringList ids(std::initializer_list<int> list)
{
    QStringList out;
    for (int id : list)
        out << QStringLiteral("ppDBTxtMvtId: %1").arg(id);
    return out;
}

TEST_F(ListsTest, EachOfTheNineOrdersListsTheEntriesOfThePeriodWithTheSameTotals)
{
    struct Case {
        int edition;
        QStringList order;
        // Whether the edition prints supplier total lines. Only their presence is checked, not how
        // many there are.
        bool supplierTotals;
    } cases[] = {
        { 0, ids({ 1, 2, 3, 4, 5, 7 }), false },
        { 1, ids({ 2, 1, 3, 4, 5, 7 }), true },
        // By supplier: the adjustment without supplier first.
        { 2, ids({ 4, 2, 5, 1, 3, 7 }), true },
        { 3, ids({ 3, 7, 4, 1, 2, 5 }), true },
        { 4, ids({ 1, 2, 3, 4, 5, 7 }), false },
        { 5, ids({ 2, 1, 3, 4, 5, 7 }), false },
        { 6, ids({ 2, 1, 3, 4, 5, 7 }), true },
        { 7, ids({ 4, 2, 5, 1, 3, 7 }), true },
        { 8, ids({ 2, 5, 4, 1, 3, 7 }), true },
    };
    // Ties the table to the editions on offer: an edition added without a case here stops the test
    // instead of going unchecked.
    ASSERT_EQ(TrbListeEntrees::editions().size(), 9);
    // Each edition runs every handler of the list over rows of every kind (a price keyed with
    // taxes, corrections, contracts of both kinds): a field its statement does not read
    // fails the layout here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        // The holder reads its data when it is created, so each edition needs a new one, and
        // modalResult() must be OK before its report is laid out.
        TrbListeEntrees holder(state, *dm, march(c.edition));
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(values(holder.report(), { "ppDBTxtMvtId" }), c.order);
        // The tax total expected below is the difference of the other two: 60.041 - 55.340 =
        // 4.701.
        EXPECT_EQ(values(holder.report(), { "lblTotalFournisseur" }).isEmpty(), !c.supplierTotals);
        // Whatever the order: 32 + 18.63 + 7.829 + 6.33 - 7.913 + 3.165 (each rounded to 3
        // decimals); HT 30 + 17.64 + 6.2 + 6 - 7.5 + 3.
        EXPECT_EQ(values(holder.report(), { "ppTotalht", "ppTotaltaxe", "pptotale" }),
            (QStringList {
                n("ppTotalht: 55,340"), n("ppTotaltaxe: 4,701"), n("pptotale: 60,041") }));
        holder.annule();
    }
}

TEST_F(ListsTest, AnEstablishmentWithoutPostcodePrintsNone)
{
    // A postcode of 0 means none: the item must print as empty text, not as "0".
    globale::gCodePostal = 0;
    TrbListeEntrees holder(state, *dm, march(1));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QStringList shown = values(holder.report(), { "ppCodePostal" });
    // Without this check the loop below would pass on an empty list, that is, if the item had
    // vanished from the report.
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& s : shown)
        EXPECT_EQ(s, QStringLiteral("ppCodePostal: "));
    holder.annule();
}

TEST_F(ListsTest, TheListByDateAndSupplierMatchesItsReference)
{
    TrbListeEntrees holder(state, *dm, march(1));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("entries_date_supplier.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Each heading fits its column and so never runs into the next one.
    EXPECT_EQ(report_testing::textsWiderThanTheirBox(holder.report().layout(), "PageHeader"),
        QStringList());
    // The runs of one supplier: Boucherie (32), Laiterie (18.63 + 7.829), none (6.33),
    // Boucherie (-7.913), Laiterie (3.165).
    EXPECT_EQ(values(holder.report(), { "ppsomTTC" }),
        (QStringList { n("ppsomTTC: 32,000"), n("ppsomTTC: 26,459"), n("ppsomTTC: 6,330"),
            n("ppsomTTC: -7,913"), n("ppsomTTC: 3,165") }));
    // The lines behind those supplier totals: 18.630 and 7.829 follow each other for one supplier
    // and make 26.459. A total closes whenever the supplier changes from one line to the next, so
    // a supplier that comes back later gets a second total.
    EXPECT_EQ(values(holder.report(), { "ppMontant" }),
        (QStringList { n("ppMontant: 32,000"), n("ppMontant: 18,630"), n("ppMontant: 7,829"),
            n("ppMontant: 6,330"), n("ppMontant: -7,913"), n("ppMontant: 3,165") }));
    // The new stock, the mark of the corrections, the observations, the contracts' codes.
    EXPECT_EQ(values(holder.report(), { "ppNouvStock" }).first(), n("ppNouvStock: 6,000"));
    // The marks follow the order of the lines, movements 2, 1, 3, 4, 5, 7: the star falls on 4 and
    // 5. An unmarked line holds one space, not an empty text.
    EXPECT_EQ(values(holder.report(), { "ppLblCorrection" }),
        (QStringList { "ppLblCorrection:  ", "ppLblCorrection:  ", "ppLblCorrection:  ",
            "ppLblCorrection: *", "ppLblCorrection: *", "ppLblCorrection:  " }));
    EXPECT_EQ(values(holder.report(), { "ppLblObservation" }),
        (QStringList { "ppLblObservation: ", "ppLblObservation: Livraison du matin",
            "ppLblObservation: Livré en 2 fois, carton abîmé.", "ppLblObservation: Inventaire",
            "ppLblObservation: MAJ après édition", "ppLblObservation: " }));
    // Each line prints both labels, mostly empty. The expression keeps those with at least one
    // character after the colon and space, which leaves one code of each kind.
    EXPECT_EQ(values(holder.report(), { "ppLblGC", "ppLblAM" }).filter(QRegularExpression(": .")),
        (QStringList { "ppLblGC: M01", "ppLblAM: A02" }));
    // The entries of the year: 100 printed on a supplier sheet and 23.5 not.
    EXPECT_EQ(values(holder.report(), { "pptotaljanvier" }),
        QStringList { n("pptotaljanvier: 123,500") });
    holder.annule();
}

TEST_F(ListsTest, WithoutDecimalsTheAmountsAreSummedInUnits)
{
    // The number of decimals is set before the holder is created. Each amount is rounded before it
    // is added: 18.63 counts as 19, 7.829 as 8 and -7.913 as -8.
    state.setNbDecimales(0);
    TrbListeEntrees holder(state, *dm, march(4));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    // 32 + 19 + 8 + 6 - 8 + 3.
    EXPECT_EQ(values(holder.report(), { "pptotale" }), QStringList { "pptotale: 60" });
    holder.annule();
}

// The two cases share out the six entries of March without overlap: 1, 3, 4 and 7 belong to the
// location, 2 and 5 to articles that have none. The id -1 with an empty label asks for the latter,
// which differs from not filtering at all.
TEST_F(ListsTest, TheLocationFilterKeepsTheArticlesOfTheLocationOrThoseWithout)
{
    struct Case {
        const char* name;
        int locationId;
        QStringList order;
    } cases[] = {
        { "RESERVE", 1, ids({ 1, 3, 4, 7 }) },
        { "", -1, ids({ 2, 5 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatedChoice choice = march(4);
        // Turns the filter on. The other tests leave it as DatedChoice sets it and get the entries
        // of both groups.
        choice.locationShown = true;
        choice.locationId = c.locationId;
        choice.locationLabel = QString::fromLatin1(c.name);
        TrbListeEntrees holder(state, *dm, choice);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(values(holder.report(), { "ppDBTxtMvtId" }), c.order);
        // Only the first caption and its value are compared, so the check does not depend on how
        // often the heading is printed.
        EXPECT_EQ(values(holder.report(), { "lblLocalisation", "pplblLocalisation" }).mid(0, 2),
            (QStringList { "lblLocalisation: LOCALISATION : ",
                QStringLiteral("pplblLocalisation: ") + QString::fromLatin1(c.name) }));
        holder.annule();
    }
}

class EntriesDialogTest : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        registerListsMenuHandlers();
    }
    // The end date stored by the last confirmed list of activity 1. A null column comes back as an
    // invalid date, so comparing with QDate() means that no list was ever confirmed.
    QDate lastList()
    {
        return scalar("SELECT ACT_DATEEDENTREE FROM ACTIVITE WHERE ACT_ID = 1").toDate();
    }

    ModalScript script;
    report::RecordingPrinter printer;
    // Must follow printer, which it refers to: it is then built after it and destroyed before it.
    report::UsePrinter usePrinter { printer };
};

// The name must be that of a button in the dialog: findChild gives null for an unknown name, and
// the result is used at once.
void click(QDialog& d, const char* name)
{
    d.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}
// The field belongs to the dialog, so the pointer is good only while that dialog exists.
forms::DateEdit* dateField(QDialog& d, const char* name)
{
    return d.findChild<forms::DateEdit*>(QString::fromLatin1(name));
}

TEST_F(EntriesDialogTest, TheConfirmedListStoresItsEndDateAndTheNextListStartsTheDayAfter)
{
    // The order of the answers matters. Answer 1 stores nothing, so the second pass still finds a
    // list never confirmed and the same proposed dates. Answer 0 stores 31 March and would move
    // the start for a pass after it.
    for (int answer : { 1, 0 }) {
        SCOPED_TRACE(answer);
        script
            .dialog("fmVoirListeEntrees",
                [](QDialog& d) {
                    EXPECT_EQ(d.windowTitle(), "Liste des Entrées");
                    EXPECT_EQ(d.findChild<QListWidget*>("lstListeeditions")->count(), 9);
                    // Never confirmed: from 1 January to the latest entry.
                    EXPECT_EQ(dateField(d, "mskDateDebut")->text(), "01/01/26");
                    EXPECT_EQ(dateField(d, "mskDateFin")->text(), "02/04/26");
                    dateField(d, "mskDateFin")->setText("31/03/26");
                    click(d, "btnImprimer");
                    click(d, "btnFermer");
                })
            .dialog("fmVoirListeEntrees2", [answer](QDialog& d) {
                auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
                EXPECT_EQ(d.windowTitle(), "Edition de la liste des entrées");
                EXPECT_EQ(confirm.lblquestion->text(),
                    "L'édition de la liste des entrées est-elle correcte ?");
                // The button's number is its meaning here: 0 confirms the list, 1 does not.
                confirm.rdgChoix->button(answer)->click();
                confirm.btnOK->click();
            });
        runMenuItem(QStringLiteral("mitVSEntrees"));
        EXPECT_TRUE(script.done());
        EXPECT_EQ(lastList(), answer == 0 ? QDate(2026, 3, 31) : QDate());
        EXPECT_FALSE(anyTransactionActive());
    }
    // Both passes have printed, whatever the answer: it decides only whether the end date is
    // stored.
    ASSERT_EQ(printer.jobs().size(), 2u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("\"31/03/2026\""));

    // The next list starts the day after.
    script.dialog("fmVoirListeEntrees", [](QDialog& d) {
        EXPECT_EQ(dateField(d, "mskDateDebut")->text(), "01/04/26");
        click(d, "btnFermer");
    });
    runMenuItem(QStringLiteral("mitVSEntrees"));
    EXPECT_TRUE(script.done());
}

TEST_F(EntriesDialogTest, APeriodRefusedOrEmptyPrintsNothingAndWritesNothing)
{
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        // The text expected in the message box. An empty one means that the wording is not
        // compared, though a single message is still required.
        QStringList messages;
        // The fields after the refusal. An end past the latest entry is brought back to it,
        // 10/04/26 becoming 02/04/26. An end before the start keeps the end and puts the start
        // back to 01/01/26. The other two cases leave both dates as typed.
        const char* startAfter;
        const char* endAfter;
    } cases[] = {
        // A date the calendar does not hold, typed and then the button clicked.
        { "no such date", "31/02/26", "02/04/26", { "" }, "31/02/26", "02/04/26" },
        { "end after the latest entry", "01/03/26", "10/04/26", { "Date incorrecte" }, "01/03/26",
            "02/04/26" },
        { "end before start", "20/03/26", "10/03/26", { "Date incorrecte" }, "01/01/26",
            "10/03/26" },
        { "nothing in the period", "21/03/26", "01/04/26", { "AUCUN ELEMENT A EDITER !" },
            "21/03/26", "01/04/26" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case, so that texts() holds the messages of that case alone.
        ModalScript local;
        local
            .dialog("fmVoirListeEntrees",
                [&c](QDialog& d) {
                    dateField(d, "mskDateDebut")->setText(QString::fromLatin1(c.start));
                    dateField(d, "mskDateFin")->setText(QString::fromLatin1(c.end));
                    click(d, "btnImprimer");
                    EXPECT_EQ(dateField(d, "mskDateDebut")->text(), c.startAfter);
                    EXPECT_EQ(dateField(d, "mskDateFin")->text(), c.endAfter);
                    click(d, "btnFermer");
                })
            .answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitVSEntrees"));
        EXPECT_TRUE(local.done());
        // Stops the test when there is no message, because first() must not be called on an empty
        // list.
        ASSERT_EQ(local.texts().size(), 1);
        if (!c.messages.first().isEmpty()) {
            EXPECT_EQ(local.texts().first(), c.messages.first());
        }
    }
    // Checked after all the cases: none may have reached the printer or stored a date.
    EXPECT_TRUE(printer.jobs().empty());
    EXPECT_EQ(lastList(), QDate());
}

// The start is the day after the last list, 10 March giving 11 March. A later purge replaces it
// with the purge's own day, 20 March and not 21. It never passes the latest entry: a list
// confirmed up to 2 April would give 3 April, and 2 April is proposed.
TEST_F(EntriesDialogTest, TheProposedStartFollowsTheLastListAndThePurge)
{
    struct Case {
        const char* name;
        // Both dates are SQL text put into the statement as they stand, so a date carries its own
        // quotes and NULL has none.
        const char* lastList;
        const char* purge;
        const char* start;
    } cases[] = {
        { "after the last list", "'2026-03-10'", "NULL", "11/03/26" },
        { "a purge after it", "'2026-03-10'", "'2026-03-20'", "20/03/26" },
        { "confirmed up to the latest entry", "'2026-04-02'", "NULL", "02/04/26" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec({ QStringLiteral("UPDATE ACTIVITE SET ACT_DATEEDENTREE = %1, ACT_DATEPURGE = %2 "
                              "WHERE ACT_ID = 1")
                   .arg(QString::fromLatin1(c.lastList), QString::fromLatin1(c.purge)) });
        script.dialog("fmVoirListeEntrees", [&c](QDialog& d) {
            EXPECT_EQ(dateField(d, "mskDateDebut")->text(), c.start);
            click(d, "btnFermer");
        });
        runMenuItem(QStringLiteral("mitVSEntrees"));
        EXPECT_TRUE(script.done());
    }
}

TEST_F(EntriesDialogTest, BothCalendarsOpenOnTheStartOfThePeriod)
{
    struct Case {
        const char* button;
        QDate first; // the first day offered
    };
    const Case cases[] = {
        { "spdDateDebut", QDate(2026, 1, 1) },
        // The end is picked from the start on.
        { "spdDateFin", QDate(2026, 2, 10) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Filled by the calendar's step and compared once the menu item has returned. They start
        // invalid, so a calendar that never opened fails the comparisons.
        QDate shown, first, last;
        script
            .dialog("fmVoirListeEntrees",
                [&c](QDialog& d) {
                    dateField(d, "mskDateDebut")->setText("10/02/26");
                    dateField(d, "mskDateFin")->setText("31/03/26");
                    // The calendar opens over the list dialog and is cancelled, so no date is
                    // picked and the list dialog can then be closed.
                    click(d, c.button);
                    click(d, "btnFermer");
                })
            .dialog("fmCalendrier", [&](QDialog& d) {
                auto* calendar = d.findChild<QCalendarWidget*>("Calend");
                shown = calendar->selectedDate();
                first = calendar->minimumDate();
                last = calendar->maximumDate();
                d.reject();
            });
        runMenuItem(QStringLiteral("mitVSEntrees"));
        EXPECT_TRUE(script.done());
        // Both buttons select 10 February, the typed start, even though the end field holds 31
        // March. Only the first day on offer differs: 1 January for the start, 10 February for the
        // end.
        EXPECT_EQ(shown, QDate(2026, 2, 10));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, QDate(2026, 4, 2)); // the latest entry
    }
}

TEST_F(EntriesDialogTest, TickingTheLocationBoxOffersTheLocationsWithNoneChosen)
{
    script
        .dialog("fmVoirListeEntrees",
            [](QDialog& d) {
                auto* box = d.findChild<QCheckBox*>("chkloc");
                auto* combo = d.findChild<QComboBox*>("cmbLocalisation");
                // isHidden() reads the combo's own state, whereas isVisible() would also depend on
                // its parents being shown.
                EXPECT_TRUE(combo->isHidden());
                box->click();
                EXPECT_FALSE(combo->isHidden());
                // The two entries are the empty one, selected at first, and RESERVE. A location
                // therefore has to be picked explicitly.
                EXPECT_EQ(combo->count(), 2);
                EXPECT_EQ(combo->currentText(), "");
                combo->setCurrentIndex(combo->findText("RESERVE"));
                dateField(d, "mskDateFin")->setText("31/03/26");
                click(d, "btnApercu");
                click(d, "btnFermer");
            })
        .dialog("PreviewDialog", [](QDialog& preview) { click(preview, "btnClose"); });
    runMenuItem(QStringLiteral("mitVSEntrees"));
    EXPECT_TRUE(script.done());
    // A preview closed without printing asks for no confirmation.
    EXPECT_EQ(lastList(), QDate());
}

} // namespace
