// The contract list and dialog: creation, the family's periods, renewal with its planned
// purchases, deletion.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "purchasing/contracts/ContractsMenu.h"
#include "purchasing/contracts/TfmMarches.h"
#include "purchasing/contracts/TfmModifierMarche.h"
#include "purchasing/testing/PurchasingTest.h"

using namespace stocktest;
using stock::TfmMarches;
using stock::TfmModifierMarche;

namespace
{

// Drives the contract list and its dialog against a seeded database. A test places the shared
// ibdsMarche cursor with listOn, queues its answers in a ModalScript before the click that opens a
// modal window, then checks the message texts, the MARCHE and PAA rows and sometimes the cursor.
// Some tests skip the list's buttons: they set the list's F fields by hand, build the dialog on
// that list and call btnOKClick directly.
class ContractsTest : public purchasingtest::PurchasingTest
{
protected:
    // Contract 1 plans apples, fully used (80 of 80). Contract 2 plans apples, used and with a
    // replacement supplier, and milk, unused. Contract 3 plans milk from July, right after
    // contract 2 ends. The generator is set to 3 because the rows bring their own ids, so the next
    // contract created gets id 4, which the tests rely on.
    void SetUp() override
    {
        // Suppliers 1 and 2 are used below without being inserted here, so the base set-up has to
        // run first.
        PurchasingTest::SetUp();
        // The FRU family: 2025 (printed), then the first half of 2026; LAI from July 2026.
        exec({
            article(1, "POM01", "Pommes"),
            article(2, "LAI01", "Lait"),
            QStringLiteral("INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                           "MAR_TYPE, MAR_ED) VALUES (1, 'FRU', 'FRUITS', '2025-01-01', "
                           "'2025-12-31', 'GC', 'O')"),
            QStringLiteral("INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                           "MAR_TYPE, MAR_ED) VALUES (2, 'FRU', 'FRUITS ET LEGUMES', "
                           "'2026-01-01', '2026-06-30', 'AM', 'N')"),
            QStringLiteral("INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, MAR_FIN, "
                           "MAR_TYPE, MAR_ED) VALUES (3, 'LAI', 'LAITAGES', '2026-07-01', "
                           "'2027-06-30', 'GC', 'N')"),
            QStringLiteral("SET GENERATOR GEN_MARCHE_ID TO 3"),
            QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_REFFOU, PAA_PAA, PAA_PU, "
                           "PAA_CUMULQTE, PAA_CUMULVAL, PAA_IDFOU2, PAA_DATEFOU2) VALUES "
                           "(2, 1, 1, 'R-POM', 100, 2.5, 30, 75, 2, '2026-03-01')"),
            QStringLiteral(
                "INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE) "
                "VALUES (2, 2, 1, 50, 1.2, 0)"),
            QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) "
                           "VALUES (3, 2, 2, 10, 0)"),
            QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_CUMULQTE) "
                           "VALUES (1, 1, 1, 80, 80)"),
        });
    }

    // The list's buttons act on the current row of dm->ibdsMarche, so the cursor is placed once
    // the list exists. Both checks are non-fatal: with an unknown id the test would carry on with
    // another row.
    std::unique_ptr<TfmMarches> listOn(qint64 marId)
    {
        auto list = std::make_unique<TfmMarches>(state, *dm);
        EXPECT_EQ(list->modalResult(), forms::mrOk);
        EXPECT_TRUE(dm->ibdsMarche.locate(QStringLiteral("MAR_ID"), db::Value(marId)));
        return list;
    }
    // A null libelle leaves the field as it is, while both dates are overwritten in every call.
    // setText puts the whole text in at once, without simulating keystrokes.
    static void fill(QDialog& d, const char* libelle, const char* debut, const char* fin)
    {
        if (libelle)
            child<QLineEdit>(d, "dbedtLibelle")->setText(QString::fromUtf8(libelle));
        child<QLineEdit>(d, "mskDateDebut")->setText(QString::fromLatin1(debut));
        child<QLineEdit>(d, "mskDateFin")->setText(QString::fromLatin1(fin));
    }
    // The contract's columns, "|" between them, dates as yyyy-mm-dd.
    QString contract(qint64 id)
    {
        QStringList values;
        // The order here is the order of the expected strings, for example
        // "VIA|VIANDES|AM|2026-01-01|2026-05-15|N". Adding a column changes every comparison made
        // with contract().
        for (const char* column :
            { "MAR_CODE", "MAR_LIBELLE", "MAR_TYPE", "MAR_DEBUT", "MAR_FIN", "MAR_ED" }) {
            const db::Value v = scalar(QStringLiteral("SELECT %1 FROM MARCHE WHERE MAR_ID = %2")
                                           .arg(QLatin1String(column))
                                           .arg(id));
            // A period may come back as a date or a timestamp depending on the column's type; both
            // are reduced to the day so that the expected text has no time part.
            values << (v.kind() == db::Value::Kind::Timestamp || v.kind() == db::Value::Kind::Date
                    ? v.toDate().toString(Qt::ISODate)
                    : v.toString());
        }
        return values.join(u'|');
    }
};

TEST_F(ContractsTest, ANewContractIsSavedAndBecomesTheCurrentOne)
{
    auto list = listOn(1);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmModifierMarche"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'un nouveau marché"));
        // The button to the planned purchases is hidden while the contract has no row yet; a
        // modification shows it.
        EXPECT_FALSE(child(d, "btnPAA")->isVisible());
        EXPECT_EQ(child<QComboBox>(d, "cmbTypeMarche")->currentText(),
            QStringLiteral("GROUPEMENT DE COMMANDES"));
        // Code and label are typed in lower case on purpose: the saved row must hold VIA and
        // VIANDES.
        type(d, QStringLiteral("dbedtCode"), QStringLiteral("via"));
        type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("viandes"));
        pick(child<QComboBox>(d, "cmbTypeMarche"), QStringLiteral("AUTRE MARCHÉ"));
        // The end may be the working date itself.
        fill(d, nullptr, "01/01/26", "15/05/26");
        click(d, QStringLiteral("btnOK"));
    });
    list->btnAjouterClick();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // Id 4 follows from the generator left at 3. AM is the stored form of the type picked above,
    // and N shows that a new contract starts as not printed.
    EXPECT_EQ(contract(4), QStringLiteral("VIA|VIANDES|AM|2026-01-01|2026-05-15|N"));
    EXPECT_EQ(dm->ibdsMarche.value(QStringLiteral("MAR_ID")).toInt(), 4);
    // A successful save must leave this global empty; the failed renewal at the end of the file
    // checks the same.
    EXPECT_TRUE(globale::gSignet.empty());
}

// One refused OK. The mode goes into the list's FMode: A creates, M modifies, R renews. current is
// the contract selected in the list, a null code leaves the code field untouched, and message is
// the key of the single message expected.
struct Refused {
    const char* name;
    const char* mode;
    qint64 current;
    const char* code;
    const char* debut;
    const char* fin;
    const char* message;
};

TEST_F(ContractsTest, OKRefusesAndSavesNothing)
{
    // Each case sits on a limit. An end on 14/05/26 is one day before the working date, 15/05/26,
    // which the previous test accepts. An end equal to the start is refused. Periods include both
    // their days, so a start on 31/12/25 meets the last day of contract 1, and a renewal from
    // 30/06/26 meets the last day of contract 2.
    const Refused cases[] = {
        // A code is reached again only by renewal.
        { "a family's code", "A", 1, "FRU", "01/07/26", "31/12/26", "MAR_004" },
        { "expired at once", "A", 1, "VIA", "01/01/26", "14/05/26", "MAR_007" },
        { "end on the start", "A", 1, "VIA", "01/06/26", "01/06/26", "MAR_006" },
        { "moved back over the year before", "M", 2, nullptr, "31/12/25", "30/06/26", "MAR_008" },
        { "a renewal overlapping the newest", "R", 2, nullptr, "30/06/26", "31/12/26", "MAR_008" },
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = listOn(c.current);
        list->FMode = QString::fromLatin1(c.mode);
        // These fields describe contract 2, the newest of the FRU family, whose end on 30/06/2026
        // the renewal case overlaps. They are set before the dialog is built because it is
        // constructed on this list.
        list->FCodeReconduit = QStringLiteral("FRU");
        list->FLibelleReconduit = QStringLiteral("FRUITS ET LEGUMES");
        list->FFinReconduit = QStringLiteral("30/06/2026");
        list->FIdReconduit = 2;
        TfmModifierMarche dialog(*list, state, *dm);
        if (c.code)
            dialog.dbedtCode->setText(QString::fromLatin1(c.code));
        dialog.dbedtLibelle->setText(QStringLiteral("FRUITS"));
        dialog.mskDateDebut->setText(QString::fromLatin1(c.debut));
        dialog.mskDateFin->setText(QString::fromLatin1(c.fin));
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        dialog.btnOKClick();
        // Comparing the whole list proves that one message came up and no second check spoke after
        // it.
        EXPECT_EQ(script.texts(), QStringList { msg(c.message) });
        // The count catches an unwanted insert, and the content of contract 2 an unwanted update,
        // since the M case edits that very row.
        EXPECT_EQ(count(QStringLiteral("MARCHE")), 3);
        EXPECT_EQ(contract(2), QStringLiteral("FRU|FRUITS ET LEGUMES|AM|2026-01-01|2026-06-30|N"));
    }
}

TEST_F(ContractsTest, LeavingADateWarnsOfTheFamilysOtherPeriods)
{
    auto list = listOn(2);
    list->FMode = QStringLiteral("M");
    TfmModifierMarche dialog(*list, state, *dm);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modification d'un marché"));
    EXPECT_EQ(dialog.lblCode->text(), QStringLiteral("FRU"));
    // The type is read back from the row: AM is the second entry of the list, where GROUPEMENT DE
    // COMMANDES is the default for a new contract.
    EXPECT_EQ(dialog.cmbTypeMarche->currentIndex(), 1);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    dialog.mskDateDebut->setText(QStringLiteral("15/12/25"));
    // The dialog is never shown, so focus cannot leave a field and the exit handlers are called by
    // hand. 15/12/25 falls inside contract 1, which gives MAR_008; the end 01/12/25 then comes
    // before that start, which gives MAR_006.
    dialog.mskDateDebutExit();
    dialog.mskDateFin->setText(QStringLiteral("01/12/25"));
    dialog.mskDateFinExit();
    // Only warnings: the end before the start, the start inside 2025.
    EXPECT_EQ(script.texts(), (QStringList { msg("MAR_008"), msg("MAR_006") }));
    // An empty end says nothing.
    dialog.mskDateFin->setText(QString());
    // Both queued answers are used up by now, so a third message would have none waiting.
    dialog.mskDateFinExit();
}

TEST_F(ContractsTest, AModificationWritesThePeriodAndResetsThePrintedMark)
{
    // The seeded mark is already N. Setting it to O first is what makes the N expected after the
    // save prove a reset.
    exec({ QStringLiteral("UPDATE MARCHE SET MAR_ED = 'O' WHERE MAR_ID = 2") });
    auto list = listOn(2);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmModifierMarche"), [&](QDialog& d) {
        EXPECT_TRUE(child(d, "btnPAA")->isVisible());
        EXPECT_FALSE(child(d, "lblEchu")->isVisible());
        fill(d, "FRUITS FRAIS", "01/01/26", "31/05/26");
        click(d, QStringLiteral("btnOK"));
    });
    list->btnModifierClick();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(contract(2), QStringLiteral("FRU|FRUITS FRAIS|AM|2026-01-01|2026-05-31|N"));
    // The cursor must still be on the modified contract after the list has been refreshed by the
    // save.
    EXPECT_EQ(dm->ibdsMarche.value(QStringLiteral("MAR_ID")).toInt(), 2);
}

TEST_F(ContractsTest, AnExpiredContractShowsItAndKeepsOnlyOK)
{
    auto list = listOn(1);
    list->FMode = QStringLiteral("M");
    TfmModifierMarche dialog(*list, state, *dm);
    // isHidden is used because the dialog is never shown: isVisible would be false for the label
    // whatever its own state.
    EXPECT_FALSE(dialog.lblEchu->isHidden());
    EXPECT_FALSE(dialog.dbedtLibelle->isEnabled());
    EXPECT_FALSE(dialog.mskDateFin->isEnabled());
    EXPECT_FALSE(dialog.spdDateDebut->isEnabled());
    // OK stays enabled as the way out of a dialog whose fields are locked.
    EXPECT_TRUE(dialog.btnOK->isEnabled());
}

TEST_F(ContractsTest, ARenewalStartsAfterTheNewestAndCopiesTheFreePlannedPurchases)
{
    // The older contract of the family is selected: the newest is renewed.
    auto list = listOn(1);
    forms::ModalScript script;
    // The answers follow the order of events: the confirmation, the renewal dialog, then the
    // notice about lines that could not be copied.
    script.answer(QMessageBox::Yes)
        .dialog(QStringLiteral("fmModifierMarche"),
            [&](QDialog& d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("Reconduction d'un marché"));
                EXPECT_EQ(child<QLabel>(d, "lblCode")->text(), QStringLiteral("FRU"));
                EXPECT_EQ(child<QLineEdit>(d, "dbedtLibelle")->text(),
                    QStringLiteral("FRUITS ET LEGUMES"));
                // The start is the day after the newest contract's end: 30/06/26 gives 01/07/26.
                // Taken from the selected contract 1, it would have been 01/01/26.
                EXPECT_EQ(child<QLineEdit>(d, "mskDateDebut")->text(), QStringLiteral("01/07/26"));
                // Only the end is left to the user, so it has to be filled before OK.
                EXPECT_TRUE(child<forms::DateEdit>(d, "mskDateFin")->isBlank());
                child<QLineEdit>(d, "mskDateFin")->setText(QStringLiteral("31/12/26"));
                click(d, QStringLiteral("btnOK"));
            })
        .answer(QMessageBox::Ok);
    list->btnReconduireClick();
    EXPECT_TRUE(script.done());
    // Milk is planned in LAI from July: its line stays behind.
    EXPECT_EQ(script.texts(),
        (QStringList {
            QStringLiteral("Souhaitez-vous reconduire le marché existant sélectionné ?\n"),
            QStringLiteral("LA PAA DE: Lait, N'A PAS PU ETRE RECONDUITE CAR EXISTE DEJA DANS UN "
                           "AUTRE MARCHE! ") }));
    // Label and type come from contract 2; contract 1 would have given FRUITS and GC.
    EXPECT_EQ(contract(4), QStringLiteral("FRU|FRUITS ET LEGUMES|AM|2026-07-01|2026-12-31|N"));
    EXPECT_EQ(dm->ibdsMarche.value(QStringLiteral("MAR_ID")).toInt(), 4);
    // Of the two lines of contract 2 only the apples arrive. This check also makes the next query
    // safe to read as a single row.
    EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 4")), 1);
    // Supplier, planned quantity and price are carried over, while both running totals restart at
    // zero. The replacement supplier, its date and the supplier's reference are not copied: each
    // null becomes a dash, hence the three dashes at the end. The long decimals come from the
    // database turning numbers into text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FOU_ID || '|' || PAA_PAA || '|' || PAA_PU || '|' || "
                                    "PAA_CUMULQTE || '|' || PAA_CUMULVAL || '|' || "
                                    "COALESCE(PAA_IDFOU2, '-') || COALESCE(PAA_DATEFOU2, '-') || "
                                    "COALESCE(PAA_REFFOU, '-') FROM PAA WHERE MAR_ID = 4"))
                  .toString(),
        QStringLiteral("1|100.0000000000000|2.500000000000000|0.000000000000000|0."
                       "000000000000000|---"));
}

// The three blocks run on the same database, so their order counts: the first changes nothing, the
// second removes contract 1, and the third starts from the two contracts left.
TEST_F(ContractsTest, ADeletionTakesThePlannedPurchasesUnlessStillUsedThisYear)
{
    {
        // Contract 2 ends this year with planned quantities: refused.
        auto list = listOn(2);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        list->btnSupprimerClick();
        EXPECT_EQ(script.texts(), QStringList { msg("MAR_003") });
        EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 2")), 2);
    }
    {
        // Contract 1 ended last year: deleted with its used line, after the question; it was
        // printed, so no warning.
        auto list = listOn(1);
        forms::ModalScript script;
        // A single answer is enough, because contract 1 is marked O and the question is the only
        // message.
        script.answer(QMessageBox::Yes);
        list->btnSupprimerClick();
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("Voulez-vous vraiment supprimer ce marché ?\n") });
        EXPECT_EQ(count(QStringLiteral("MARCHE WHERE MAR_ID = 1")), 0);
        EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 1")), 0);
    }
    {
        // An expired contract whose list was not printed warns, then asks; its lines are free.
        exec({ QStringLiteral("UPDATE PAA SET PAA_PAA = 0 WHERE MAR_ID = 2"),
            QStringLiteral("UPDATE PAA SET PAA_CUMULQTE = 0 WHERE MAR_ID = 2") });
        // Contract 2 ends on 30/06/2026, so this working date makes it expired by one day. It is
        // set before the list is built.
        state.FDateTravail = QStringLiteral("01/07/2026");
        auto list = listOn(2);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok).answer(QMessageBox::No);
        list->btnSupprimerClick();
        EXPECT_EQ(script.texts(),
            (QStringList {
                msg("MAR_002"), QStringLiteral("Voulez-vous vraiment supprimer ce marché ?\n") }));
        // The answer was No, so contracts 2 and 3 are both still there after contract 1 went in
        // the previous block.
        EXPECT_EQ(count(QStringLiteral("MARCHE")), 2);
    }
}

TEST_F(ContractsTest, AFailedDeletionKeepsThePlannedPurchases)
{
    // Makes the database reject the deletion of the contract itself. The line counted at the end
    // shows that the planned purchases and the contract go together or not at all.
    refuse(QStringLiteral("MARCHE"), QStringLiteral("DELETE"));
    auto list = listOn(1);
    forms::ModalScript script;
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list->btnSupprimerClick();
    EXPECT_EQ(script.texts().last(), msg("G_003"));
    EXPECT_EQ(count(QStringLiteral("PAA WHERE MAR_ID = 1")), 1);
}

TEST_F(ContractsTest, AnInvalidDateTypedThenOKSavesNothing)
{
    auto list = listOn(1);
    forms::ModalScript script;
    script
        .dialog(QStringLiteral("fmModifierMarche"),
            [&](QDialog& d) {
                type(d, QStringLiteral("dbedtCode"), QStringLiteral("VIA"));
                type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("VIANDES"));
                // The 31st of February does not exist, so the text has the right shape but gives
                // no date.
                fill(d, nullptr, "01/01/26", "31/02/26");
                click(d, QStringLiteral("btnOK"));
                // The refused OK leaves the dialog open; cancelling is what lets btnAjouterClick
                // return.
                click(d, QStringLiteral("btnAnnuler"));
            })
        .answer(QMessageBox::Ok);
    list->btnAjouterClick();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_EQ(count(QStringLiteral("MARCHE")), 3);
}

TEST_F(ContractsTest, TheMenuItemOpensTheListSortedByCode)
{
    // The handlers must be registered before runMenuItem, which otherwise has nothing to open.
    stock::registerContractsMenuHandlers();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmMarches"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des marchés"));
        // In code order both FRU contracts come before LAI: the list opens on contract 1 and its
        // last row is LAI.
        EXPECT_EQ(dm->ibdsMarche.value(QStringLiteral("MAR_ID")).toInt(), 1);
        dm->ibdsMarche.last();
        EXPECT_EQ(
            dm->ibdsMarche.value(QStringLiteral("MAR_CODE")).toString(), QStringLiteral("LAI"));
        click(d, QStringLiteral("btnFermer"));
    });
    runMenuItem(QStringLiteral("mitGAMarches"));
    EXPECT_TRUE(script.done());
}

} // namespace

namespace
{

TEST_F(ContractsTest, ARenewalWhoseLinesCannotBeCopiedLeavesNoContract)
{
    // The new contract is accepted but the copy of its lines fails, so the contract count at the
    // end shows whether the whole renewal was undone.
    refuse(QStringLiteral("PAA"), QStringLiteral("INSERT"));
    auto list = listOn(2);
    // The fields a renewal needs are filled by hand here, without going through
    // btnReconduireClick. The start is not typed below: it comes from the end given here,
    // 30/06/2026.
    list->FMode = QStringLiteral("R");
    list->FCodeReconduit = QStringLiteral("FRU");
    list->FLibelleReconduit = QStringLiteral("FRUITS ET LEGUMES");
    list->FTypeReconduit = QStringLiteral("AM");
    list->FFinReconduit = QStringLiteral("30/06/2026");
    list->FIdReconduit = 2;
    TfmModifierMarche dialog(*list, state, *dm);
    dialog.mskDateFin->setText(QStringLiteral("31/12/26"));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_EQ(count(QStringLiteral("MARCHE")), 3);
    EXPECT_TRUE(globale::gSignet.empty());
}

} // namespace
