// The entries list and the entry dialog: an entry added, modified, viewed and removed with
// the article's exact figures; "OK + Suivant"; the price checks of a save; a stock lowered
// by another workstation between the dialog's check and OK; a date typed wrong; the
// order-line picker of a removal; the list's opening rule.
#include <QAction>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "platform/forms/Messages.h"
#include "platform/forms/testing/TabOrder.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementsMenu.h"
#include "purchasing/movements/tests/EntriesFixture.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/MenuDispatch.h"

using namespace entriestest;
using stock::TfmEntrees;

namespace
{

// One entry goes through creation, modification, view and removal against the same list, and each
// step's figures start from those the step before left in the database. The blocks must keep their
// order: the last average price, for instance, comes from the rounded 2.667 that the modification
// wrote.
TEST_F(EntriesTest, AnEntryIsAddedModifiedViewedAndRemovedWithItsExactEffects)
{
    TfmEntrees list(state, *dm);
    // The list decides in its constructor whether it may open, so the result is asserted before
    // any button is used. A list that refused would make the steps below fail for unrelated
    // reasons.
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    {
        forms::ModalScript script;
        // The script is filled before the click because the click opens a modal dialog and returns
        // only once that dialog has closed. Expectations on the dialog therefore live in the
        // lambda, and those on the database come after the click.
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une entrée"));
            describe(d, QStringLiteral("BEURRE"), QStringLiteral("10"), QStringLiteral("3"));
            // 10 at 3 with a VAT of 5.50 %: 30 + 1.65, the net price back at 3.
            EXPECT_EQ(child<QLabel>(d, "lblTotTTC2")->text(), QStringLiteral("31,650"));
            EXPECT_EQ(child<QLabel>(d, "lblNouvPUHT2")->text(), QStringLiteral("3,000"));
            EXPECT_EQ(child<QLabel>(d, "lblNouvStock2")->text(), QStringLiteral("20,000"));
            EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbLibelleFou")->currentText(),
                QStringLiteral("BIOCOOP"));
            click(d, QStringLiteral("btnOK"));
        });
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        // An empty list of texts proves that no message box appeared on the way. The texts are
        // streamed so that a failure shows which box it was.
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    // (10 × 2 + 30) / 20; the last price is the price typed.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 20);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_PMP"), 2.5);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_DP"), 3);
    // The establishment's total grows by the amount with VAT, 30 + 1.65, not by the net 30.
    EXPECT_DOUBLE_EQ(base.establishment("ETA_ENTREE_NED"), 31.65);
    // After the save the list stands on the entry just created, which is how its id is obtained.
    // The id is asserted to be non-zero because the rest of the test selects by it.
    const qint64 id = list.currentId();
    ASSERT_NE(id, 0);
    // The movement keeps the stock as it was before the entry, 10, while the article already shows
    // 20.
    EXPECT_EQ(base.movement(id, "MVT_STOCKINI").toDouble(), 10);

    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Modification d'une entrée"));
            EXPECT_FALSE(child<QWidget>(d, "btnSuivant")->isVisible());
            // Only the quantity changes, so the price stays at 3 and the new entry is worth 60
            // net.
            type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("20"));
            click(d, QStringLiteral("btnOK"));
        });
        select(list, id);
        list.btnModifier->click();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    // The old entry leaves (back to 2), the new one applies: (10 × 2 + 60) / 30.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 30);
    // 80 / 30 is stored rounded to three decimals, the precision of unit prices. The removal
    // further down starts from this rounded figure.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_PMP"), 2.667);
    // The 31.65 of the old entry is taken out before 20 × 3 × 1.055 = 63.3 goes in; adding without
    // taking out would give 94.95.
    EXPECT_DOUBLE_EQ(base.establishment("ETA_ENTREE_NED"), 63.3);
    EXPECT_EQ(movements(), 1);

    // Viewed: OK writes nothing. The view is offered for a printed entry.
    markPrinted(id);
    // The list is switched to the printed entries before the entry is selected, since `select`
    // fails when the movement is not among the rows shown.
    list.rdbEditees->click();
    // The snapshot is taken after the entry was marked as printed, so that the comparison covers
    // only what the view might write.
    const auto before = base.snapshot();
    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Visualisation d'une entrée"));
            EXPECT_FALSE(child<QWidget>(d, "tshtStock")->isEnabled());
            click(d, QStringLiteral("btnOK"));
        });
        select(list, id);
        // For a printed entry the view takes the place of the modification: one button is shown
        // and the other hidden.
        EXPECT_TRUE(list.btnVisualiser->isVisibleTo(&list));
        EXPECT_FALSE(list.btnModifier->isVisibleTo(&list));
        list.btnVisualiser->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(fixture::differences(before, base.snapshot()), "");

    // A printed entry cannot be removed; once back off the sheets it can.
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        select(list, id);
        list.btnSupprimer->click();
        // The only box is the refusal: no confirmation is asked before it, and the entry is still
        // there for the second attempt below.
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_001") });
    }
    // Both marks are cleared directly in the database, then the list is switched to all entries,
    // because the entry no longer belongs to the printed ones.
    base.exec(QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'N', MVT_EDFART = 'N'"));
    list.rdbToutes->click();
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        select(list, id);
        list.btnSupprimer->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_EQ(movements(), 0);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 10);
    // (30 × 2.667 − 60) / 10
    EXPECT_DOUBLE_EQ(article(beurre, "ART_PMP"), 2.001);
    // The total is built by adding and subtracting decimal amounts held as doubles, so a tiny
    // remainder is accepted instead of an exact zero.
    EXPECT_NEAR(base.establishment("ETA_ENTREE_NED"), 0, 1e-9);
    base.expectConsistentRunningStock(beurre);
}

// Each series saves two entries through "OK + Suivant" and abandons a third, once with the Annuler
// button and once with the window's close box. The database is not reset between the two, so the
// final figures cover both series.
TEST_F(EntriesTest, OkPlusSuivantOpensTheNextEntryUntilOneIsCancelledOrClosed)
{
    for (const bool closeBox : { false, true }) {
        SCOPED_TRACE(closeBox);
        TfmEntrees list(state, *dm);
        forms::ModalScript script;
        script
            .dialog([&](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("4"), QStringLiteral("2"));
                click(d, QStringLiteral("btnSuivant"));
            })
            .dialog([&](QDialog& d) {
                describe(d, QStringLiteral("CAROTTES"), QStringLiteral("6"), QStringLiteral("2"));
                click(d, QStringLiteral("btnSuivant"));
            })
            .dialog([&](QDialog& d) {
                // The third entry is filled in before it is abandoned, so that a wrong save would
                // show: CAROTTES would end above 22.
                describe(d, QStringLiteral("CAROTTES"), QStringLiteral("1"), QStringLiteral("2"));
                // The two ways out differ: closing the window asks whether to leave without
                // saving, and Yes is needed to go on, while Annuler leaves at once even with
                // fields filled in.
                if (closeBox)
                    d.close();
                else
                    click(d, QStringLiteral("btnAnnuler"));
            });
        if (closeBox)
            script.answer(QMessageBox::Yes);
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(),
            closeBox ? QStringList { forms::kCloseWithoutSavingQuestion } : QStringList {});
    }
    // Two entries of each series, nothing of the dialog left.
    EXPECT_EQ(movements(), 4);
    // 10 + 2 × 4 = 18 for BEURRE, and 10 + 2 × 6 = 22 for CAROTTES on the next line.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 18);
    EXPECT_DOUBLE_EQ(article(carottes, "ART_STOCKQTE"), 22);
    base.expectConsistentRunningStock(beurre);
    base.expectConsistentRunningStock(carottes);
}

// The tab order is checked separately with each page of the tab widget in front, because the
// fields that can be reached change with the page. Each walk starts from the date field, and the
// dialog is cancelled at the end without any box.
TEST_F(EntriesTest, TabFollowsTheScreenOnBothPages)
{
    TfmEntrees list(state, *dm);
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        describe(d, QStringLiteral("BEURRE"), QStringLiteral("4"), QStringLiteral("2"));
        auto* pages = child<QTabWidget>(d, "pcArticle");
        for (int page = 0; page < pages->count(); ++page) {
            SCOPED_TRACE(pages->tabText(page).toStdString());
            pages->setCurrentIndex(page);
            forms::expectTabFollowsTheScreen(child<QWidget>(d, "mskDate"));
        }
        click(d, QStringLiteral("btnAnnuler"));
    });
    list.btnAjouter->click();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
}

// The cases sit on both sides of two limits, three times and ten times the previous price of 2. At
// 6 nothing is asked, at 6.01 the question comes, 20 can still be confirmed and 20.01 is refused
// outright.
TEST_F(EntriesTest, APriceFarAboveThePreviousOneIsAskedOrRefused)
{
    // CAROTTES at a weighted average price of 2, without VAT: the net price is the price.
    const struct {
        const char* price;
        QMessageBox::StandardButton answer; // NoButton: no question
        const char* box; // "": none, "Q" the question, "R" the refusal
        bool saved;
    } cases[] = {
        { "6", QMessageBox::NoButton, "", true },
        { "6,01", QMessageBox::No, "Q", false },
        { "6,01", QMessageBox::Yes, "Q", true },
        { "20", QMessageBox::Yes, "Q", true },
        { "20,01", QMessageBox::NoButton, "R", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        // A saved case moves both prices of the article, and the limits would move with them. One
        // unit at 6 on a stock of 10 at 2 already gives 26 / 11, about 2.364. Both prices are put
        // back to 2 so that each case meets the same limits.
        base.exec(QStringLiteral("UPDATE ARTICLE SET ART_PMP = 2, ART_DP = 2 WHERE ART_ID = :A"),
            { { QStringLiteral("A"), carottes } });
        const qint64 before = movements();
        TfmEntrees list(state, *dm);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            describe(
                d, QStringLiteral("CAROTTES"), QStringLiteral("1"), QString::fromLatin1(c.price));
            click(d, QStringLiteral("btnOK"));
            // A refused save, or a question answered No, leaves the dialog open, so it has to be
            // cancelled for the click on the list to return.
            if (!c.saved)
                click(d, QStringLiteral("btnAnnuler"));
        });
        // The box opens while the dialog's lambda is still running, inside its click on OK. Its
        // answer is queued after the dialog because the script follows the order in which windows
        // open.
        if (*c.box == 'Q')
            script.answer(c.answer);
        else if (*c.box == 'R')
            script.answer(QMessageBox::Ok);
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        const QStringList expected = *c.box == 'Q' ? QStringList { purchasing::priceQuestion() }
            : *c.box == 'R'                        ? QStringList { purchasing::priceRefusal() }
                                                   : QStringList {};
        EXPECT_EQ(script.texts(), expected);
        // The count is relative to the start of the case, since entries saved by earlier cases
        // stay in the database.
        EXPECT_EQ(movements(), before + (c.saved ? 1 : 0));
    }
    base.expectConsistentRunningStock(carottes);
}

// The same commands are run from buttons and pop-up items whose captions have been changed. The
// window title must still follow the command, so the mode cannot depend on comparing caption
// texts.
TEST_F(EntriesTest, TheDialogOpensInTheModeOfItsCommandWhateverTheCaption)
{
    const qint64 id = recordEntry(beurre, 10, 3);
    TfmEntrees list(state, *dm);
    // Captions as another accelerator or wording would have them.
    list.btnModifier->setText(QStringLiteral("Modi&fier"));
    list.Modifier->setText(QStringLiteral("Modifier"));
    list.btnVisualiser->setText(QStringLiteral("Voi&r"));
    list.Visualiser->setText(QStringLiteral("Voir"));
    const QString modification = QStringLiteral("Modification d'une entrée");
    const QString view = QStringLiteral("Visualisation d'une entrée");
    // The order of the cases matters: marking the entry as printed is not undone, and a printed
    // entry no longer offers the modification. The cases that modify must therefore come before
    // those that view.
    const struct {
        const char* what;
        bool printed; // the view is offered for a printed entry
        std::function<void()> open;
        QString title;
    } cases[] = {
        { "the button Modifier", false, [&] { list.btnModifier->click(); }, modification },
        { "the pop-up item Modifier", false, [&] { list.Modifier->trigger(); }, modification },
        { "the button Visualiser", true, [&] { list.btnVisualiser->click(); }, view },
        { "the pop-up item Visualiser", true, [&] { list.Visualiser->trigger(); }, view },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.printed) {
            markPrinted(id);
            list.rdbEditees->click();
        }
        // Taken after the marking, which is itself a write and would otherwise appear as a
        // difference.
        const auto before = base.snapshot();
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), c.title);
            click(d, QStringLiteral("btnAnnuler"));
        });
        select(list, id);
        c.open();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(fixture::differences(before, base.snapshot()), "");
    }
}

// The dialog checks the stock when the quantity is typed, and the save checks it again on current
// figures. With 5 left in stock, replacing the entry of 10 by one of 2 would give 5 − 10 + 2 = −3,
// so nothing may be written.
TEST_F(EntriesTest, AStockLoweredElsewhereBetweenTheCheckAndOkRefusesTheWholeSave)
{
    const qint64 id = recordEntry(beurre, 10, 3); // stock 20
    TfmEntrees list(state, *dm);
    std::map<QString, QString> before;
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            // 20 − 10 + 2 passes the dialog's check ...
            type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("2"));
            // ... then another workstation takes 15 of the 20.
            auto other = attached(base.name);
            testing_db::exec(*other,
                QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 5 WHERE ART_ID = :A"),
                { { QStringLiteral("A"), beurre } });
            // Taken after the other workstation's write and before OK, so that the comparison
            // isolates what the refused save left behind.
            before = base.snapshot();
            click(d, QStringLiteral("btnOK"));
            // The refusal keeps the dialog open with what was typed, and the user decides whether
            // to correct or cancel.
            EXPECT_TRUE(d.isVisible());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok);
    select(list, id);
    list.btnModifier->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { msg("MVT_009") });
    EXPECT_EQ(fixture::differences(before, base.snapshot()), "");
}

// Two kinds of wrong date are met in one dialog. 32/13/26 is not a date at all and is quoted back;
// 16/05/26 is a real date, but one day past the working date of 15/05/2026, and gets another
// message.
TEST_F(EntriesTest, ADateTypedWrongThenOkClickedSavesNothing)
{
    TfmEntrees list(state, *dm);
    forms::ModalScript script;
    // Both boxes open from within the single dialog step, so their two answers follow it in the
    // order of the two clicks on OK.
    script
        .dialog([&](QDialog& d) {
            describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("2"));
            type(d, QStringLiteral("mskDate"), QStringLiteral("321326"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            type(d, QStringLiteral("mskDate"), QStringLiteral("160526"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_TRUE(script.done());
    // Asserted rather than expected, because the next lines read positions 0 and 1 and a shorter
    // list would be read out of range.
    ASSERT_EQ(script.texts().size(), 2);
    EXPECT_EQ(script.texts().at(0), forms::notAValueText(QStringLiteral("32/13/26")));
    EXPECT_EQ(script.texts().at(1), QStringLiteral("date incorrecte"));
    EXPECT_EQ(movements(), 0);
}

TEST_F(EntriesTest, ARefusalNamesTheFieldByItsLabel)
{
    TfmEntrees list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("2"));
            // The text is set directly instead of being typed, so the character reaches the field
            // whatever the handling of keystrokes. The refusal then has to come from the save, and
            // it names the field by its caption, not by `dbedtObservation`.
            child<QLineEdit>(d, "dbedtObservation")->setText(QString::fromUtf8("frais ✓"));
            click(d, QStringLiteral("btnOK"));
            EXPECT_TRUE(d.isVisible());
            click(d, QStringLiteral("btnAnnuler"));
        })
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList { QString::fromUtf8(
            "Le caractère « ✓ » du champ « Observations » ne peut pas être enregistré.") });
    EXPECT_EQ(movements(), 0);
}

// The order has two lines for the same article, and the entry carries the order's number, so the
// user has to say which line a change applies to. The modification is put on the first line and
// the removal on the second, which shows that the choice made in the picker is followed.
TEST_F(EntriesTest, AnOrderedEntryModifiedThenRemovedRedeliversTheLinesChosenInThePicker)
{
    base.exec(QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                             "(202600001, :F, 'S', '2026-04-01')"),
        { { QStringLiteral("F"), supplier } });
    for (const char* day : { "2026-04-10", "2026-04-20" })
        base.exec(QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                                 "LIG_QTELIVREE, LIG_ETAT) VALUES (202600001, :A, '%1', 10, 10, "
                                 "'S')")
                      .arg(QLatin1String(day)),
            { { QStringLiteral("A"), beurre } });
    // The entry goes through the engine without touching the lines, which were inserted as already
    // delivered. The quantities expected below count on each line starting at 10.
    const qint64 id = base.inSave([&](purchasing::MovementEngine& e) {
        purchasing::Movement m = fixture::entry(beurre, supplier, 10, 3, 0, QDate(2026, 4, 20));
        m.orderId = 202600001;
        return e.addEntry(m);
    });
    TfmEntrees list(state, *dm);
    // Builds the step that answers the picker: it checks that both lines are offered, makes the
    // given row current and closes with Escape. The row that is current at that moment is the one
    // used, as the delivered quantities show.
    const auto choose = [](int row) {
        return [row](QDialog& d) {
            auto* grid = child<QTableWidget>(d, "tsDBgrdLignesCde");
            EXPECT_EQ(grid->rowCount(), 2);
            grid->setCurrentCell(row, 0);
            QTest::keyClick(&d, Qt::Key_Escape);
        };
    };
    // The date alone identifies a line here, since the two lines share their order and article.
    const auto delivered = [&](const char* day) {
        return base.number(
            QStringLiteral("SELECT LIG_QTELIVREE FROM LIGNECDE WHERE LIG_DATE = '%1'")
                .arg(QLatin1String(day)));
    };
    {
        // Modified from 10 to 8: both lines delivered 10 qualify; the first is chosen.
        forms::ModalScript script;
        script
            .dialog([&](QDialog& d) {
                // An entry made from an order cannot change its article, so the field is disabled
                // in the modification.
                EXPECT_FALSE(child<QWidget>(d, "rxdblkcmbLibelleArt")->isEnabled());
                type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("8"));
                click(d, QStringLiteral("btnOK"));
            })
            .dialog(choose(0));
        select(list, id);
        list.btnModifier->click();
        EXPECT_TRUE(script.done());
        // The chosen line gives back the old 10 and receives the new 8: 10 − 10 + 8 = 8. The other
        // line stays at 10.
        EXPECT_DOUBLE_EQ(delivered("2026-04-10"), 8);
        EXPECT_DOUBLE_EQ(delivered("2026-04-20"), 10);
    }
    {
        // Removed: the second line is chosen and gives back the 8.
        forms::ModalScript script;
        // The confirmation comes first and the picker opens only after Yes, hence this order in
        // the script.
        script.answer(QMessageBox::Yes).dialog(choose(1));
        select(list, id);
        list.btnSupprimer->click();
        EXPECT_TRUE(script.done());
    }
    EXPECT_DOUBLE_EQ(delivered("2026-04-10"), 8);
    // 10 − 8 = 2: the removal gives back the modified quantity, not the 10 first recorded.
    EXPECT_DOUBLE_EQ(delivered("2026-04-20"), 2);
    // With 8 and 2 delivered out of 10 ordered, neither line is complete any more. Both lines
    // return from state S to V, and the order with them.
    for (const char* day : { "2026-04-10", "2026-04-20" })
        EXPECT_EQ(base.value(QStringLiteral("SELECT LIG_ETAT FROM LIGNECDE WHERE LIG_DATE = '%1'")
                                 .arg(QLatin1String(day)))
                      .toString(),
            QStringLiteral("V"));
    EXPECT_EQ(base.value(QStringLiteral("SELECT CDE_ETAT FROM COMMANDE")).toString(),
        QStringLiteral("V"));
    EXPECT_EQ(movements(), 0);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 10);
}

// The list is opened through its menu handler, as the menu would do it. In domain GAL a value of
// "O" refuses the opening with a message; in GSA the same value does not matter.
TEST_F(EntriesTest, TheListOpensOnlyOnceTheWorkingDaysAreRecordedInTheFoodDomain)
{
    const struct {
        const char* domain;
        const char* debutAnnee;
        bool opens;
    } cases[] = { { "GAL", "N", true }, { "GAL", "O", false }, { "GSA", "O", true } };
    // The handlers have to be registered before the lookup below, which would otherwise find
    // nothing under the menu item's name.
    stock::registerMovementsMenuHandlers();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.domain) + c.debutAnnee);
        globale::gCodeDomaine = QString::fromLatin1(c.domain);
        // Only the table is changed, while the working state keeps the "N" given in SetUp. The
        // refusal of the second case thus shows that the rule reads the database and not the
        // state.
        base.exec(QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = :D"),
            { { QStringLiteral("D"), QString::fromLatin1(c.debutAnnee) } });
        forms::ModalScript script;
        if (c.opens)
            script.dialog([&](QDialog& d) {
                EXPECT_EQ(child<QWidget>(d, "grpOptions")->isVisibleTo(&d),
                    globale::domaineAlimentaire());
                click(d, QStringLiteral("btnFermer"));
            });
        else
            script.answer(QMessageBox::Ok);
        const stock::MenuHandler* handler = stock::menuHandler(QStringLiteral("mitGSEntrees"));
        ASSERT_NE(handler, nullptr);
        stock::MenuContext context { nullptr, state, *dm, {}, [] {} };
        (*handler)(context);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), c.opens ? QStringList {} : QStringList { msg("MVT_008") });
    }
}

} // namespace

namespace
{

// While the dialog is open, another connection deletes the article, deletes the supplier or holds
// the article's row. In all three cases OK must refuse the whole entry, keep the dialog open and
// leave the database as it was.
TEST_F(EntriesTest, WhatAnotherWorkstationDidMeanwhileRefusesTheWholeEntry)
{
    enum What { ArticleRemoved, SupplierRemoved, ArticleRowHeld };
    const struct {
        What what;
        const char* statement; // on another connection, committed unless the row is held
    } cases[] = {
        { ArticleRemoved, "DELETE FROM ARTICLE WHERE ART_ID = :A" },
        { SupplierRemoved, "DELETE FROM FOURNISSEUR WHERE FOU_ID = :F" },
        { ArticleRowHeld, "UPDATE ARTICLE SET ART_STOCKQTE = ART_STOCKQTE WHERE ART_ID = :A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        // Each case gets its own article and supplier under a distinct label, because the earlier
        // cases delete theirs. The article's supplier is the one the dialog proposes, so deleting
        // it affects the entry being typed.
        const QString label = QStringLiteral("POIREAUX %1").arg(int(c.what));
        const qint64 other = base.insertSupplier(label);
        const qint64 article = base.insertArticle(label, { 10, 2, 2, 0, 0, 0, 0, 0, other });
        // A deleted supplier is named by its number; the two cases on the article give the general
        // text for a save conflict.
        const QString expected = c.what == SupplierRemoved
            ? QStringLiteral("Le fournisseur n° %1 a été supprimé sur un autre poste.").arg(other)
            : forms::kSaveConflictText;
        auto connection = attached(base.name);
        db::Transaction elsewhere(*connection);
        TfmEntrees list(state, *dm);
        std::map<QString, QString> before;
        forms::ModalScript script;
        script
            .dialog([&](QDialog& d) {
                describe(d, label, QStringLiteral("5"), QStringLiteral("2"));
                // Each statement uses only one of the two parameters, so a value is bound only
                // where the query has a parameter of that name.
                db::Query q(elsewhere, QString::fromLatin1(c.statement));
                for (const auto& [name, value] :
                    { std::pair { "A", article }, std::pair { "F", other } })
                    if (q.hasParam(QString::fromLatin1(name)))
                        q.setParam(QString::fromLatin1(name), value);
                q.execute();
                // Without a commit the update keeps the row locked, and the save has to wait for
                // it. The lock timeout set in SetUp makes the wait end in a refusal.
                if (c.what != ArticleRowHeld)
                    elsewhere.commit();
                // The deletions are committed by now and belong to the starting point. The held
                // update assigns the stock to itself, so it changes no value either way.
                before = base.snapshot();
                click(d, QStringLiteral("btnOK"));
                EXPECT_TRUE(d.isVisible());
                // The row is released only after OK has been refused; releasing it sooner would
                // let the save through.
                if (c.what == ArticleRowHeld)
                    elsewhere.rollback();
                click(d, QStringLiteral("btnAnnuler"));
            })
            .answer(QMessageBox::Ok);
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), QStringList { expected });
        EXPECT_EQ(fixture::differences(before, base.snapshot()), "");
        EXPECT_EQ(movements(), 0);
    }
}

} // namespace

namespace
{

// Each case fills the dialog so that one check, or a known sequence of two, stops the save. The
// refused cases come first, so the stock is still 10 when the limit is tried, and the two saved
// ones bring it to 12.
TEST_F(EntriesTest, TheChecksOfTheEntryRefuseInTheirOrder)
{
    // A daily sheet dated 10/05: an entry dated 09/05 is refused, one dated 10/05 passes.
    base.exec(QStringLiteral("INSERT INTO FCJ (FCJ_ID, FCJ_DATE) VALUES (1, '2026-05-10')"));
    const struct {
        const char* what;
        std::function<void(QDialog&)> fill;
        QStringList texts;
        bool saved;
    } cases[] = {
        { "no article",
            [](QDialog& d) { type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("1")); },
            { msg("ART_007") }, false },
        { "no quantity",
            [](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("0"), QStringLiteral("2"));
            },
            { msg("MVT_007") }, false },
        { "before the last daily sheet",
            [](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("2"));
                type(d, QStringLiteral("mskDate"), QStringLiteral("090526"));
            },
            { msg("MVT_006") }, false },
        { "no supplier, price asked first",
            [](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("0"));
                // Cleared after `describe`, because choosing the article also fills in its
                // supplier.
                child<QComboBox>(d, "rxdblkcmbLibelleFou")->setCurrentIndex(-1);
            },
            { purchasing::priceNilQuestion(), msg("FOU_001") }, false },
        { "a stock of a million, typed then OK clicked",
            [](QDialog& d) {
                // 10 in stock + 999990 makes exactly 1000000, the first total that is refused.
                describe(
                    d, QStringLiteral("BEURRE"), QStringLiteral("999990"), QStringLiteral("2"));
            },
            { msg("MVT_003") }, false },
        { "on the day of the last daily sheet",
            [](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("2"));
                type(d, QStringLiteral("mskDate"), QStringLiteral("100526"));
            },
            {}, true },
        { "free, at no price",
            [](QDialog& d) {
                describe(d, QStringLiteral("BEURRE"), QStringLiteral("1"), QStringLiteral("2"));
                // Ticking the box sets the price to zero by itself. The empty list of texts shows
                // that a free entry skips the question asked for a price of zero in the earlier
                // case.
                child<QCheckBox>(d, "chkGratuit")->setChecked(true);
                EXPECT_EQ(child<QLineEdit>(d, "dbedtPU")->text(), QStringLiteral("0,000"));
            },
            {}, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 before = movements();
        TfmEntrees list(state, *dm);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            c.fill(d);
            click(d, QStringLiteral("btnOK"));
            if (!c.saved)
                click(d, QStringLiteral("btnAnnuler"));
        });
        for (const QString& text : c.texts)
            script.answer(text.endsWith(u'\n') ? QMessageBox::Yes : QMessageBox::Ok);
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), c.texts);
        EXPECT_EQ(movements(), before + (c.saved ? 1 : 0));
    }
    // The free entry left the weighted average price and the last price as they were.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_DP"), 2);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 12);
}

// Each case types into one field, leaves it and compares the text shown and the message raised. A
// decimal point is turned into a comma, and a refused number stays in the field, while a quantity
// that breaks the stock limit is reset to 0.
TEST_F(EntriesTest, TheFieldsOfAnEntryTakeOnlyWhatTheirFiltersAndExitsAllow)
{
    // A number longer than its field takes is kept as typed and refused whole, quoted, alone:
    // the field's own rules (stock limit, price warning, rate) never read it.
    const struct {
        int nbDecimales;
        const char* field;
        const char* typed;
        const char* shown; // after the exit
        const char* message; // "": none; a code of the catalogue, or "refused": the number
    } cases[] = {
        { 2, "dbedtQuantite", "12.34567", "12,34567", "refused" },
        // BEURRE at a weighted average price of 2: warned outside 1.4 to 2.6.
        { 2, "dbedtPU", "1.23456", "1,23456", "refused" },
        { 2, "dbedtPU", "1.234", "1,234", "MVT_005" },
        { 2, "dbedtPU", "2.6", "2,6", "" },
        { 0, "dbedtPU", "1.5", "15", "MVT_005" },
        { 2, "dbedtRRR", "123", "123", "refused" },
        { 2, "dbedtRRR", "99.999", "99,999", "refused" },
        { 2, "dbedtRRR", "99.99", "99,99", "" },
        { 2, "dbedtESC", "", "0,00", "" },
        { 2, "dbedtQuantite", "999990", "0", "MVT_003" },
        { 2, "dbedtQuantite", "999989.999", "999989,999", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        // The number of decimals is set before the list and its dialog are created. With 0
        // decimals the price field drops the separator, so "1.5" becomes 15 and falls outside the
        // range of 1.4 to 2.6.
        state.setNbDecimales(c.nbDecimales);
        TfmEntrees list(state, *dm);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            pick(child<QComboBox>(d, "rxdblkcmbLibelleArt"), QStringLiteral("BEURRE"));
            auto* field = child<QLineEdit>(d, c.field);
            type(d, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
            // The rules under test run when the field loses the focus, so the focus is moved to a
            // neighbouring field before the text is read.
            leave(field, child<QWidget>(d, "dbedtObservation"));
            EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
            click(d, QStringLiteral("btnAnnuler"));
        });
        if (*c.message)
            script.answer(QMessageBox::Ok);
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        // The refusal quotes the number as the field shows it, with the comma, so the expected
        // text is built from `shown` and not from `typed`.
        const QString message = qstrcmp(c.message, "refused") == 0
            ? forms::notAValueText(QString::fromLatin1(c.shown))
            : msg(c.message);
        EXPECT_EQ(script.texts(), *c.message ? QStringList { message } : QStringList {});
    }
}

} // namespace

namespace
{

// The window that opens a delivery passes its own writes, which run in the same save as the entry.
// The first delivery is saved; in the second these writes refuse, and the entry that went with
// them must disappear as well.
TEST_F(EntriesTest, ADeliveryIsRecordedWithItsOpenersWritesInTheSameSave)
{
    base.exec(QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                             "(202600002, :F, 'V', '2026-04-01')"),
        { { QStringLiteral("F"), supplier } });
    base.exec(QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, "
                             "LIG_QTELIVREE, LIG_ETAT, LIG_REFFOU) VALUES (202600002, :A, "
                             "'2026-05-12', 10, 0, 'V', 'REF-77')"),
        { { QStringLiteral("A"), beurre } });
    stock::DeliveredLine line { 202600002, beurre, supplier, 6, 2.5, QStringLiteral("REF-77"),
        QDate(2026, 6, 1) };
    // The deliveries window's writes: the line, then a refusal for the second delivery.
    int runs = 0;
    const purchasing::EntryExtraWrites writes
        = [&](db::Save& save, purchasing::MovementEngine&, qint64 entryId) {
              // The entry already has its id when these writes run, so they can refer to it.
              EXPECT_NE(entryId, 0);
              if (++runs == 2)
                  throw forms::SaveRefused(QStringLiteral("LIVRAISON REFUSEE"));
              db::Query q(save.transaction(),
                  QStringLiteral("UPDATE LIGNECDE SET LIG_QTELIVREE = LIG_QTELIVREE + 6 "
                                 "WHERE CDE_ID = 202600002"));
              q.execute();
          };
    TfmEntrees list(state, *dm);
    // The list stays hidden: a delivery opens the entry dialog without showing the list behind it.
    list.hide();
    for (int delivery = 1; delivery <= 2; ++delivery) {
        SCOPED_TRACE(delivery);
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            EXPECT_FALSE(child<QWidget>(d, "grpLivraison")->isHidden());
            EXPECT_EQ(child<QLineEdit>(d, "dbedtQuantite")->text(), QStringLiteral("6,000"));
            EXPECT_EQ(child<QLineEdit>(d, "mskLivraison")->text(), QStringLiteral("01/06/26"));
            // Unlike an entry added from the list, "OK + Suivant" opens no further dialog here. It
            // is reported in `outcome.suivant`, and the caller decides what comes next.
            click(d, QStringLiteral("btnSuivant"));
            if (delivery == 2)
                click(d, QStringLiteral("btnAnnuler"));
        });
        if (delivery == 2)
            script.answer(QMessageBox::Ok);
        const TfmEntrees::DeliveryOutcome outcome = list.ajouterLivraison(line, writes);
        EXPECT_TRUE(script.done());
        EXPECT_EQ(outcome.saved, delivery == 1);
        // A refused save also clears the wish for a next delivery, even though the same button was
        // clicked.
        EXPECT_EQ(outcome.suivant, delivery == 1);
        EXPECT_EQ(script.texts(),
            delivery == 1 ? QStringList {} : QStringList { QStringLiteral("LIVRAISON REFUSEE") });
    }
    // One entry, on the order, with the line delivered once.
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(base.value(QStringLiteral("SELECT CDE_ID FROM MOUVEMENT")).toInt64(), 202600002);
    EXPECT_DOUBLE_EQ(
        base.number(QStringLiteral("SELECT LIG_QTELIVREE FROM LIGNECDE WHERE CDE_ID = 202600002")),
        6);
    // 10 + 6: only the first delivery counts. Had the second entry outlived its refusal, the stock
    // would be 22.
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 16);
    // The save also copies the supplier's reference from the delivered line to the article.
    EXPECT_EQ(base.value(QStringLiteral("SELECT ART_REFFOU FROM ARTICLE WHERE ART_ID = :A"),
                      { { QStringLiteral("A"), beurre } })
                  .toString(),
        QStringLiteral("REF-77"));
}

} // namespace

namespace
{

// A milk entry is saved and counted under its article's code, then the article loses that code.
// From then on the entry can be neither modified nor removed, each with its own message, and the
// litres already counted stay as they are.
TEST_F(EntriesTest, AMilkEntryCountsItsKindAndIsRefusedOnceItsArticleLostItsCode)
{
    const qint64 code = base.insertMilkCode(QStringLiteral("LAITX"), 0.3);
    const qint64 lait
        = base.insertArticle(QStringLiteral("LAIT"), { 0, 1, 1, 1, 0, 0, code, 1, supplier });
    TfmEntrees list(state, *dm);
    {
        forms::ModalScript script;
        script.dialog([&](QDialog& d) {
            describe(d, QStringLiteral("LAIT"), QStringLiteral("10"), QStringLiteral("1"));
            // Choosing an article that has a milk code enables and ticks the box and shows the
            // code's name, without any action by the user.
            auto* milk = child<QCheckBox>(d, "chkOnilait");
            EXPECT_TRUE(milk->isEnabled());
            EXPECT_TRUE(milk->isChecked());
            EXPECT_EQ(child<QLabel>(d, "lblCategorie2")->text(), QStringLiteral("LAITX"));
            // The kind chosen here is what the movement stores, as the letter B checked below.
            child<QRadioButton>(d, "rbBeneficiaire")->setChecked(true);
            click(d, QStringLiteral("btnOK"));
        });
        list.btnAjouter->click();
        EXPECT_TRUE(script.done());
        EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    }
    const qint64 id = list.currentId();
    EXPECT_EQ(base.movement(id, "MVT_ONILAIT").toString(), QStringLiteral("B"));
    // Bought 1.055 a litre with its VAT, above the subsidy of 0.30: the 10 litres are claimed,
    // in the first period (May).
    EXPECT_DOUBLE_EQ(base.milk(code, "LAI_QTEBP1"), 10);
    EXPECT_DOUBLE_EQ(article(lait, "ART_QTELAIT"), 10);

    base.exec(QStringLiteral("UPDATE ARTICLE SET LAI_ID = 0 WHERE ART_ID = :A"),
        { { QStringLiteral("A"), lait } });
    // Taken once the code is gone, so that one comparison at the end covers both refused commands.
    const auto before = base.snapshot();
    {
        forms::ModalScript script;
        script
            .dialog([&](QDialog& d) {
                type(d, QStringLiteral("dbedtQuantite"), QStringLiteral("12"));
                click(d, QStringLiteral("btnOK"));
                click(d, QStringLiteral("btnAnnuler"));
            })
            .answer(QMessageBox::Ok);
        select(list, id);
        list.btnModifier->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_012") });
    }
    {
        forms::ModalScript script;
        // The refusal takes the place of the usual confirmation: a single Ok is scripted, and no
        // Yes is asked for first.
        script.answer(QMessageBox::Ok);
        select(list, id);
        list.btnSupprimer->click();
        EXPECT_TRUE(script.done());
        EXPECT_EQ(script.texts(), QStringList { msg("MVT_013") });
    }
    EXPECT_EQ(fixture::differences(before, base.snapshot()), "");
}

} // namespace

namespace
{

// The entry is saved before the exit dialog opens, and the two are independent: cancelling the
// exit leaves the entry in place, with a stock of 10 + 4 = 14.
TEST_F(EntriesTest, AnEntryAskingForItsExitOpensTheExitOfItsArticleAndQuantity)
{
    TfmEntrees list(state, *dm);
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            describe(d, QStringLiteral("BEURRE"), QStringLiteral("4"), QStringLiteral("2"));
            child<QCheckBox>(d, "chkSortie")->setChecked(true);
            click(d, QStringLiteral("btnOK"));
        })
        .dialog([&](QDialog& d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("fmModifierSortie"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'une sortie"));
            EXPECT_FALSE(child<QWidget>(d, "btnSuivant")->isVisible());
            EXPECT_EQ(child<QComboBox>(d, "rxdblkcmbLibelleArt")->currentText(),
                QStringLiteral("BEURRE"));
            // The exit starts with the entry's own quantity, so the stock it announces is 14 − 4 =
            // 10. This also shows that it reads the stock with the entry already included.
            EXPECT_EQ(child<QLabel>(d, "lblNouvStock2")->text(), QStringLiteral("10,000"));
            click(d, QStringLiteral("btnAnnuler"));
        });
    list.btnAjouter->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(movements(), 1);
    EXPECT_DOUBLE_EQ(article(beurre, "ART_STOCKQTE"), 14);
}

} // namespace
