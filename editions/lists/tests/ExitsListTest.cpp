// The exits lists of both domains: which exits each edition takes, the marks and remarks of
// a line, the totals, a page per nature, and the dialog's nature and confirmation.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TrbListeSorties.h"
#include "editions/lists/tests/ListsFixture.h"
#include "platform/forms/DateEdit.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stock;
using liststest::ListsTest;
using liststest::n;
using Domain = TrbListeSorties::Domain;

namespace
{

// The range covers the whole of March 2026, so the seeded movements of April, 8 and 10, fall
// outside it. The edition is a number whose meaning depends on the domain: 3 is the other exits
// for Food but one nature for Other.
DatedChoice march(int edition, const QString& nature = {})
{
    DatedChoice c;
    c.edition = edition;
    c.start = QDate(2026, 3, 1);
    c.end = QDate(2026, 3, 31);
    c.nature = nature;
    return c;
}

// Builds the expected lines in the "item: text" form that values() returns, in the order given, so
// a comparison checks the print order as well as the selection.
QStringList ids(std::initializer_list<int> list)
{
    QStringList out;
    for (int id : list)
        out << QStringLiteral("ppDBTxtMvtId: %1").arg(id);
    return out;
}

TEST_F(ListsTest, EachExitsEditionTakesItsExitsWithTheirTotals)
{
    // Rows are expected by date, 6, 11, 12, 9, 13 being 15 to 19 March, except in the edition by
    // number. Adjustment 9 is stored as 3 at 2.00 and adds 6 to the exits, while correction 12 has
    // a quantity of -1 and takes off 1.8. Food only therefore gives 9 - 1.8 + 6 = 13.2, tax 13.2 x
    // 0.055 = 0.726, total 13.926.
    struct Case {
        const char* name;
        Domain domain;
        int edition;
        const char* nature;
        QStringList rows;
        QStringList totals;
        const char* reportName;
    } cases[] = {
        // The food exits, their correction and every downward adjustment.
        { "food only", Domain::Food, 0, "", ids({ 6, 12, 9 }),
            { n("ppTotalht: 13,200"), n("ppTotaltaxe: 0,726"), n("pptotale: 13,926") },
            "ppReportListeSorties" },
        // 9 + 30 - 1.8 + 6 + 3.6; 9.495 + 31.65 - 1.899 + 6.33 + 3.798.
        { "all", Domain::Food, 1, "", ids({ 6, 11, 12, 9, 13 }),
            { n("ppTotalht: 46,800"), n("ppTotaltaxe: 2,574"), n("pptotale: 49,374") },
            "ppReportListeSorties" },
        { "by number", Domain::Food, 2, "", ids({ 6, 9, 11, 12, 13 }),
            { n("ppTotalht: 46,800"), n("ppTotaltaxe: 2,574"), n("pptotale: 49,374") },
            "ppReportListeSorties" },
        { "other exits", Domain::Food, 3, "", ids({ 11, 13 }),
            { n("ppTotalht: 33,600"), n("ppTotaltaxe: 1,848"), n("pptotale: 35,448") },
            "ppReportListeSorties" },
        { "per nature", Domain::Food, 4, "", ids({ 11, 13 }),
            { n("ppTotalht: 33,600"), n("ppTotaltaxe: 1,848"), n("pptotale: 35,448") },
            "ppReportListeSortiesAutres" },
        { "one nature", Domain::Food, 5, "Repas du personnel", ids({ 13 }),
            { n("ppTotalht: 3,600"), n("ppTotaltaxe: 0,198"), n("pptotale: 3,798") },
            "ppReportListeSortiesAutres" },
        // Outside the food domain: the exits and downward adjustments, no exit correction.
        { "other domain", Domain::Other, 0, "", ids({ 6, 11, 9, 13 }),
            { n("ppTotalht: 48,600"), n("ppTotaltaxe: 2,673"), n("pptotale: 51,273") },
            "ppReportListeSorties" },
        { "other domain, one nature", Domain::Other, 3, "Dégustation", ids({ 11 }),
            { n("ppTotalht: 30,000"), n("ppTotaltaxe: 1,650"), n("pptotale: 31,650") },
            "ppReportListeNaturesSorties" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrbListeSorties holder(state, *dm, march(c.edition, QString::fromUtf8(c.nature)), c.domain);
        // A failed ASSERT leaves the whole test, not just this case, so the later cases do not
        // run; the trace above names the one that stopped it.
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(holder.report().name(), c.reportName);
        // The number of the movement is drawn by ppDBTxtMvtId or ppDBTxtMvtId2. Both are asked for
        // and the second name is rewritten to the first, so one expected list serves every case.
        EXPECT_EQ(values(holder.report(), { "ppDBTxtMvtId", "ppDBTxtMvtId2" })
                      .replaceInStrings("ppDBTxtMvtId2", "ppDBTxtMvtId"),
            c.rows);
        EXPECT_EQ(values(holder.report(), { "ppTotalht", "ppTotaltaxe", "pptotale" }), c.totals);
        holder.annule();
    }
}

TEST_F(ListsTest, AllExitsMarkTheOtherExitsAndTheStockUnderItsMinimum)
{
    TrbListeSorties holder(state, *dm, march(1), Domain::Food);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("exits_all.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // 6, 11, 12, 9, 13: the other exits 11 and 13 marked (not the adjustment 9, which is no
    // other exit), the legend printed; 11 leaves 1
    // of a minimum of 2, 13 exactly its minimum of 5.
    EXPECT_EQ(values(holder.report(), { "ppLblAutre" }),
        (QStringList { "ppLblAutre: ", "ppLblAutre: (1)",
            "ppLblAutre: ", "ppLblAutre: ", "ppLblAutre: (1)" }));
    EXPECT_EQ(values(holder.report(), { "ppLblRemarque" }),
        (QStringList { "ppLblRemarque: ", "ppLblRemarque: Stk réel < mini",
            "ppLblRemarque: ", "ppLblRemarque: ", "ppLblRemarque: " }));
    // The star goes to both movements of type C, the exit correction 12 and the adjustment 9. An
    // unmarked line holds one space, not an empty text, hence the two spaces after the colon.
    EXPECT_EQ(values(holder.report(), { "ppLblCorrection" }),
        (QStringList { "ppLblCorrection:  ", "ppLblCorrection:  ", "ppLblCorrection: *",
            "ppLblCorrection: *", "ppLblCorrection:  " }));
    // 40 and 12 are the ACT_SORTIEALIM and ACT_SORTIEAUTRE seeded on activity 1, not sums of the
    // lines printed: the other exits listed come to 35.448.
    EXPECT_EQ(values(holder.report(), { "lblLegende", "ppSortieAlim", "ppSortieAutre" }),
        (QStringList { "lblLegende: (1) : indicateur pour une sortie autre.",
            n("ppSortieAlim: 40,000"), n("ppSortieAutre: 12,000") }));
    holder.annule();

    // The food exits alone mark nothing.
    TrbListeSorties food(state, *dm, march(0), Domain::Food);
    // values() reads drawn items, so an empty list means that the legend is not drawn at all,
    // rather than drawn blank.
    EXPECT_TRUE(values(food.report(), { "lblLegende" }).isEmpty());
    food.annule();
}

TEST_F(ListsTest, ThePerNatureListStartsEachNatureOnAPageWithItsTotal)
{
    TrbListeSorties holder(state, *dm, march(4), Domain::Food);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("exits_per_nature.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(holder.report().layout().pageCount(), 2);
    // The totals per nature include tax: 30 x 1.055 = 31.65 and 3.6 x 1.055 = 3.798. Together they
    // make the 35.448 expected as the total of this edition in the table of cases.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtNature", "ppTotalNature" }),
        (QStringList { "ppDBTxtNature: Dégustation", n("ppTotalNature: 31,650"),
            "ppDBTxtNature: Repas du personnel", n("ppTotalNature: 3,798") }));
    holder.annule();
}

// Goes through the menu item instead of building the holder directly: the script plays the user in
// the modal dialogs and the recording printer keeps the jobs for the checks.
class ExitsDialogTest : public ListsTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as it fills the database and opens the data module the menu
        // handlers work on.
        ListsTest::SetUp();
        registerListsMenuHandlers();
    }
    // Reads the date of the last exits list kept on the activity; a null column comes back as an
    // invalid date, equal to QDate().
    QDate lastList(int act)
    {
        return scalar(
            QStringLiteral("SELECT ACT_DATEEDSORTIE FROM ACTIVITE WHERE ACT_ID = %1").arg(act))
            .toDate();
    }
    forms::ModalScript script;
    report::RecordingPrinter printer;
    // Holds on to the printer declared just above, so the order of these two members matters: the
    // printer must be built first and destroyed last.
    report::UsePrinter usePrinter { printer };
};

// The row is the edition number. Callers check the controls right after, so they count on the
// dialog reacting within this call.
void select(QDialog& d, int row)
{
    d.findChild<QListWidget*>(QStringLiteral("lstListeeditions"))->setCurrentRow(row);
}

TEST_F(ExitsDialogTest, OneNatureIsOfferedFromTheNaturesAndRequiredBeforeThePrint)
{
    // Steps are queued in the order the windows open, not close: the message and the confirmation
    // both appear while the first callback is still running its clicks.
    script
        .dialog("fmVoirListeSorties",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Liste des Sorties");
                auto* nature = d.findChild<QComboBox*>("cmbNaturesortie");
                EXPECT_TRUE(nature->isHidden());
                select(d, 2);
                EXPECT_TRUE(d.findChild<QWidget*>("grpTri")->isHidden());
                select(d, 5);
                EXPECT_FALSE(nature->isHidden());
                // The two seeded natures, with Dégustation current although it was inserted
                // second.
                EXPECT_EQ(nature->count(), 2);
                EXPECT_EQ(nature->currentText(), "Dégustation");
                // With no nature chosen, the print click must raise the message answered below and
                // leave the dialog open for a second try.
                nature->setCurrentIndex(-1);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                nature->setCurrentIndex(1);
                // The period ends at the latest exit of the activity.
                EXPECT_EQ(d.findChild<forms::DateEdit*>("mskDateFin")->text(), "19/03/26");
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                // Closing ends the modal dialog, which lets runMenuItem return and the checks
                // after it run.
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok)
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& confirm = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(d.windowTitle(), "Edition de la liste des sorties");
            EXPECT_EQ(confirm.lblquestion->text(),
                "L'édition de la liste des sorties est-elle correcte ?");
            confirm.btnOK->click();
        });
    runMenuItem(QStringLiteral("mitVSSorties"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "La NATURE DE SORTIE doit être renseignée" });
    // Exactly one job shows that the refused click printed nothing; the ASSERT also guards the
    // index on the next line.
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("\"Repas du personnel\""));
    // The date kept is the end of the period, 19 March, not the working date of 15 April.
    EXPECT_EQ(lastList(1), QDate(2026, 3, 19));
}

TEST_F(ExitsDialogTest, OutsideTheFoodDomainTheListDatesTheExitsListOfActivityOne)
{
    globale::gCodeDomaine = QStringLiteral("ECO");
    // Moves the establishment to activity 2 so that the two activities can be told apart: its
    // adjustment 10 is dated 10 April, while the latest exit of activity 1 is 19 March.
    exec({ "UPDATE ETABLISSEMENT SET ACT_ID = 2" });
    script
        .dialog("FmVoirSortiesAutreStock",
            [](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), "Liste des sorties");
                EXPECT_EQ(d.findChild<QListWidget*>("lstListeeditions")->count(), 4);
                // The latest exit of activity 1.
                EXPECT_EQ(d.findChild<forms::DateEdit*>("mskDateFin")->text(), "19/03/26");
                // Ticking the box chooses the first location.
                d.findChild<QAbstractButton*>("chkloc")->click();
                // CHAMBRE FROIDE has key 2 and RESERVE key 1, so the first location offered does
                // not follow the keys.
                EXPECT_EQ(
                    d.findChild<QComboBox*>("cmbLocalisation")->currentText(), "CHAMBRE FROIDE");
                // Unticks the box before printing: no seeded article is in CHAMBRE FROIDE, so a
                // list limited to it would have no seeded exit to show.
                d.findChild<QAbstractButton*>("chkloc")->click();
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .dialog("fmVoirListeEntrees2",
            [](QDialog& d) { static_cast<TfmVoirListeEntrees2&>(d).btnOK->click(); });
    runMenuItem(QStringLiteral("mitVSSorties"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(lastList(1), QDate(2026, 3, 19));
    // Activity 2 stays without a date even though the establishment now points to it.
    EXPECT_EQ(lastList(2), QDate());
}

} // namespace
