// The purchases planned under a contract: one line per article, one contract per article on
// any day, the replacement supplier, and the incomplete or used lines.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/contracts/TfmLigneMarche.h"
#include "purchasing/contracts/TfmMarches.h"
#include "purchasing/contracts/TfmModifierLigneMarche.h"
#include "purchasing/testing/PurchasingTest.h"

using namespace stocktest;
using stock::ContractRow;
using stock::PlannedPurchase;
using stock::TfmLigneMarche;
using stock::TfmModifierLigneMarche;
using Mode = stock::TfmModifierLigneMarche::Mode;

namespace
{

// Must match the dialog's question to the letter, final line break included, since the tests
// compare whole texts.
const QString kIncomplete
    = QStringLiteral("ATTENTION : CET ENREGISTREMENT EST INCOMPLET ET SERA SUPPRIME ?\n");

// Covers the list of a contract's planned purchases and the dialog for one line. Most tests build
// a window directly on a ContractRow from contract(), fill it, call the button's handler and read
// the result back from PAA.
class PlannedPurchasesTest : public purchasingtest::PurchasingTest
{
protected:
    // The periods are chosen for their edges: contract 3 starts the day after contract 2 ends,
    // contract 4 shares 30 June with contract 2, and contract 5 ended in 2025. The apples of
    // contract 2 are used (5 of 10), while the milk of contract 3 has nothing planned and nothing
    // used. That makes three lines in PAA, the count expected wherever nothing may be written.
    void SetUp() override
    {
        PurchasingTest::SetUp();
        exec({
            article(1, "POM01", "Pommes"),
            article(2, "LAI01", "Lait"),
            article(3, "POI01", "Poires"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                "MAR_TYPE) VALUES (2, 'FRU', 'FRUITS', '2026-01-01', '2026-06-30', 'GC')"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                "MAR_TYPE) VALUES (3, 'LAI', 'LAITAGES', '2026-07-01', '2027-06-30', 'AM')"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                "MAR_TYPE) VALUES (4, 'VIA', 'VIANDES', '2026-06-30', '2026-12-31', 'GC')"),
            QStringLiteral(
                "INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                "MAR_TYPE) VALUES (5, 'OLD', 'ANCIEN', '2025-01-01', '2025-12-31', 'GC')"),
            QStringLiteral(
                "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE, "
                "PAA_CUMULVAL) VALUES (2, 1, 1, 10, 2.5, 5, 12.5)"),
            QStringLiteral(
                "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE, "
                "PAA_CUMULVAL) VALUES (3, 2, 2, 0, 1, 0, 0)"),
            QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) VALUES "
                           "(5, 3, 1, 4, 0)"),
        });
    }
    // Builds the row without reading the database, so the periods here must be kept equal to those
    // in SetUp. Only ids 2 to 5 work: the first two entries are empty and have no end to read. The
    // code is made up as well, C2 where the table has FRU.
    ContractRow contract(qint64 id)
    {
        const QStringList periods { {}, {}, QStringLiteral("2026-01-01|2026-06-30"),
            QStringLiteral("2026-07-01|2027-06-30"), QStringLiteral("2026-06-30|2026-12-31"),
            QStringLiteral("2025-01-01|2025-12-31") };
        const QStringList p = periods[int(id)].split(u'|');
        ContractRow c;
        c.id = id;
        c.code = QStringLiteral("C%1").arg(id);
        c.debut = QDate::fromString(p[0], Qt::ISODate);
        c.fin = QDate::fromString(p[1], Qt::ISODate);
        return c;
    }
    // Reads through the program's own readPlannedPurchases, in a fresh transaction, so a test sees
    // what was really saved. An article without a line gives a default PlannedPurchase, not a
    // failure.
    PlannedPurchase line(qint64 marId, qint64 artId)
    {
        db::Transaction t(*stock);
        t.start();
        for (const PlannedPurchase& p : stock::readPlannedPurchases(t, *stock, marId, false))
            if (p.artId == artId)
                return p;
        return {};
    }
    // A new line of `artId` from supplier 1 with `prevu` planned, OK clicked.
    void add(TfmModifierLigneMarche& d, const char* article, const char* prevu)
    {
        // This only fills the fields; each test calls btnOKClick itself, once it has added what
        // its case needs.
        pick(d.cmbLibelleArt, QString::fromUtf8(article));
        pick(d.cmbLibelleFou, QStringLiteral("PRIMEURS"));
        d.edtPrevision->setText(QString::fromLatin1(prevu));
        // The price is typed with a decimal comma and must be read back as 2.25.
        d.edtPU->setText(QStringLiteral("2,25"));
    }
};

TEST_F(PlannedPurchasesTest, ALineWithAReplacementSupplierFromADateInsideTheContract)
{
    TfmModifierLigneMarche d(state, *dm, contract(3), Mode::Creation, {});
    add(d, "Pommes", "120");
    EXPECT_TRUE(d.grpRemplacement->isHidden());
    // The replacement fields are hidden until the box is ticked, and the supplier and date are
    // filled only after that.
    d.chkRemplacement->setChecked(true);
    EXPECT_FALSE(d.grpRemplacement->isHidden());
    // The line's own supplier is never offered as its replacement.
    EXPECT_EQ(d.cmbLibelleFou2->findText(QStringLiteral("PRIMEURS")), -1);
    pick(d.cmbLibelleFou2, QStringLiteral("LAITERIE"));
    d.mskDateFou2->setText(QStringLiteral("01/09/26"));
    // Created before the click so that an unexpected message is caught and shown in the failure
    // text.
    forms::ModalScript script;
    d.btnOKClick();
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    const PlannedPurchase saved = line(3, 1);
    EXPECT_EQ(saved.fouId, 1);
    EXPECT_EQ(saved.prevu, 120);
    EXPECT_EQ(saved.prix, 2.25);
    // LAITERIE is supplier 2, and 1 September 2026 lies strictly inside contract 3, which runs
    // from 1 July 2026 to 30 June 2027.
    EXPECT_EQ(saved.fou2, 2);
    EXPECT_EQ(saved.dateFou2, QDate(2026, 9, 1));
    EXPECT_EQ(saved.cumulQte, 0);
}

// One refused line. An empty date is not the same as a null one: it ticks the replacement and
// picks its supplier but leaves the date blank, which is the MAR_026 case.
struct Refusal {
    const char* name;
    qint64 marId;
    const char* article;
    const char* date; // the replacement date; nullptr: no replacement
    const char* code;
};

TEST_F(PlannedPurchasesTest, OKRefusesAndSavesNothing)
{
    // Contract 3 already plans milk, hence the first refusal. The last two cases take its limits,
    // 01/07/26 and 30/06/27: a replacement can start on neither the first day nor the last.
    const Refusal cases[] = {
        { "an article twice in a contract", 3, "Lait", nullptr, "MAR_018" },
        // Contract 4 shares the 30th of June with contract 2, which plans apples.
        { "an article in a contract sharing a day", 4, "Pommes", nullptr, "MAR_013" },
        { "a replacement without its date", 3, "Poires", "", "MAR_026" },
        { "a replacement on the first day", 3, "Poires", "01/07/26", "MAR_019" },
        { "a replacement on the last day", 3, "Poires", "30/06/27", "MAR_020" },
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        TfmModifierLigneMarche d(state, *dm, contract(c.marId), Mode::Creation, {});
        add(d, c.article, "5");
        if (c.date) {
            d.chkRemplacement->setChecked(true);
            pick(d.cmbLibelleFou2, QStringLiteral("LAITERIE"));
            d.mskDateFou2->setText(QString::fromLatin1(c.date));
        }
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        d.btnOKClick();
        EXPECT_EQ(script.texts(), QStringList { msg(c.code) });
        // The three seeded lines and no more. Each case depends on the one before having written
        // nothing.
        EXPECT_EQ(count(QStringLiteral("PAA")), 3);
    }
    // A contract that starts the day after another ends may plan the same article.
    TfmModifierLigneMarche d(state, *dm, contract(3), Mode::Creation, {});
    // Contract 2 plans apples up to 30 June and contract 3 starts on 1 July, so no day is shared
    // and the line is saved without a message.
    add(d, "Pommes", "5");
    forms::ModalScript script;
    d.btnOKClick();
    EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 3 AND ART_ID = 1")), 1);
}

TEST_F(PlannedPurchasesTest, AnUntickedReplacementSavesNone)
{
    // The seeded line plans 0 and would be taken as incomplete, so it gets a quantity of 8. Its
    // own supplier is 2, which leaves supplier 1 as the replacement.
    exec({ QStringLiteral("UPDATE PAA SET PAA_PAA = 8, PAA_IDFOU2 = 1, PAA_DATEFOU2 = "
                          "'2026-09-01' WHERE MAR_ID = 3") });
    TfmModifierLigneMarche d(state, *dm, contract(3), Mode::Modification, line(3, 2));
    EXPECT_TRUE(d.chkRemplacement->isChecked());
    d.chkRemplacement->setChecked(false);
    forms::ModalScript script;
    d.btnOKClick();
    const PlannedPurchase saved = line(3, 2);
    // No replacement reads back as supplier 0 and an invalid date, so both columns must have been
    // cleared, not just the supplier.
    EXPECT_EQ(saved.fou2, 0);
    EXPECT_FALSE(saved.dateFou2.isValid());
}

TEST_F(PlannedPurchasesTest, AnIncompleteLineGoesUnlessItWasUsed)
{
    {
        // A new line: nothing written.
        TfmModifierLigneMarche d(state, *dm, contract(3), Mode::Creation, {});
        // A planned quantity of 0 is what makes the line incomplete, even with article, supplier
        // and price filled.
        add(d, "Pommes", "0");
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        d.btnOKClick();
        EXPECT_EQ(script.texts(), QStringList { kIncomplete });
        EXPECT_EQ(count(QStringLiteral("PAA")), 3);
    }
    {
        // An existing line without purchases: deleted.
        TfmModifierLigneMarche d(state, *dm, contract(3), Mode::Modification, line(3, 2));
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        d.btnOKClick();
        EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 3")), 0);
    }
    {
        // A used line: refused, and its article and supplier cannot change.
        TfmModifierLigneMarche d(state, *dm, contract(2), Mode::Modification, line(2, 1));
        EXPECT_FALSE(d.cmbLibelleArt->isEnabled());
        EXPECT_FALSE(d.cmbLibelleFou->isEnabled());
        // 5 used out of 10 planned gives 50,00.
        EXPECT_EQ(d.lblPourcentage->text(), QStringLiteral("50,00"));
        d.edtPrevision->setText(QStringLiteral("0"));
        // Called by hand since the dialog is not shown. With 0 planned there is no share to
        // compute, so the label is emptied.
        d.edtPrevisionExit();
        EXPECT_TRUE(d.lblPourcentage->text().isEmpty());
        forms::ModalScript script;
        // Yes accepts the removal, but the line has purchases, so a second message refuses it and
        // the row stays.
        script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        d.btnOKClick();
        EXPECT_EQ(script.texts(), (QStringList { kIncomplete, msg("MAR_011") }));
        EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 2")), 1);
    }
}

TEST_F(PlannedPurchasesTest, AnIncompleteLineWhoseDeletionFailsKeepsTheDialogOpen)
{
    // The deletion fails in the database this time, not on a rule of the dialog. The dialog is
    // opened through the list so that it is really shown and can be checked as still open.
    refuse(QStringLiteral("PAA"), QStringLiteral("DELETE"));
    TfmLigneMarche list(state, *dm, contract(3));
    list.grdPaa->selectRow(0);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmModifierLigneMarche"), [&](QDialog& d) {
        child<QLineEdit>(d, "edtPrevision")->setText(QStringLiteral("0"));
        click(d, QStringLiteral("btnOK"));
        EXPECT_TRUE(d.isVisible());
        // Closes the dialog that the failed deletion kept open, so that btnModifierClick can
        // return.
        click(d, QStringLiteral("btnAnnuler"));
    });
    // Queued after the dialog, yet both answers are used while its handler runs, when OK is
    // clicked.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list.btnModifierClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), (QStringList { kIncomplete, msg("G_003") }));
    EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 3")), 1);
}

TEST_F(PlannedPurchasesTest, TheListDeletesOnlyAFreeLine)
{
    TfmLigneMarche list(state, *dm, contract(2));
    ASSERT_EQ(list.grdPaa->rowCount(), 1);
    list.grdPaa->selectRow(0);
    {
        // The inner block ends this script before the next one is created, so each deletion has
        // its own answers and texts.
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        list.btnSupprimerClick();
        // A used line is refused at once, without asking for confirmation first.
        EXPECT_EQ(script.texts(), QStringList { msg("MAR_011") });
    }
    TfmLigneMarche other(state, *dm, contract(3));
    other.grdPaa->selectRow(0);
    forms::ModalScript script;
    script.answer(QMessageBox::Yes);
    other.btnSupprimerClick();
    EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 3")), 0);
    EXPECT_EQ(other.grdPaa->rowCount(), 0);
    // With the last row gone nothing is selected, so there is nothing left to modify.
    EXPECT_FALSE(other.btnModifier->isEnabled());
}

TEST_F(PlannedPurchasesTest, AnExpiredContractIsOnlyViewed)
{
    TfmLigneMarche list(state, *dm, contract(5));
    // The list is never shown, so isVisible would be false for every button; isVisibleTo tells
    // whether each would appear if it were.
    EXPECT_TRUE(list.lblEchu->isVisibleTo(&list));
    EXPECT_FALSE(list.btnAjouter->isVisibleTo(&list));
    EXPECT_TRUE(list.btnVisualiser->isVisibleTo(&list));
    list.grdPaa->selectRow(0);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmModifierLigneMarche"), [&](QDialog& d) {
        EXPECT_FALSE(child(d, "edtPrevision")->isEnabled());
        // In a view the line is locked and OK is hidden, so the dialog is left through btnFermer.
        EXPECT_FALSE(child(d, "btnOK")->isVisible());
        click(d, QStringLiteral("btnFermer"));
    });
    list.btnVisualiserClick();
    EXPECT_TRUE(script.done());
}

TEST_F(PlannedPurchasesTest, TheContractDialogOpensItsPlannedPurchases)
{
    stock::TfmMarches contracts(state, *dm);
    // btnModifierClick opens the current row, so the cursor is moved to contract 3 once the list
    // exists.
    ASSERT_TRUE(dm->ibdsMarche.locate(QStringLiteral("MAR_ID"), db::Value(qint64(3))));
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmModifierMarche"),
            [&](QDialog& d) {
                // This click returns only when the planned purchases have been closed again. The
                // second scripted dialog therefore runs inside the first one's handler, before the
                // cancel below.
                click(d, QStringLiteral("btnPAA"));
                click(d, QStringLiteral("btnAnnuler"));
            })
        .dialog(QStringLiteral("fmLigneMarche"), [&](QDialog& d) {
            EXPECT_EQ(child<QTableWidget>(d, "grdPaa")->rowCount(), 1);
            EXPECT_EQ(child<QTableWidget>(d, "grdPaa")->item(0, 0)->text(), QStringLiteral("Lait"));
            click(d, QStringLiteral("btnFermer"));
        });
    contracts.btnModifierClick();
    EXPECT_TRUE(script.done());
}

} // namespace
