// The list of the milk-subsidy codes and its edit dialog, driven through their controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/forms/DBGrid.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/tests/Typing.h"
#include "stockcore/onilait/OnilaitMenu.h"
#include "stockcore/onilait/TfmModifierMontantOnilait.h"
#include "stockcore/onilait/TfmMontantsOnilait.h"
#include "stockcore/onilait/tests/OnilaitFixture.h"
#include "stockcore/ui/MenuDispatch.h"

using namespace stock;
using forms::ModalScript;

namespace
{

// Gives the field itself, so that a test can also compare it with the widget that has the focus.
QLineEdit* edit(QDialog& d, const char* name)
{
    return d.findChild<QLineEdit*>(QString::fromLatin1(name));
}
// Enters the text through key presses instead of setText, so the field's own handling of typed
// characters takes part, such as the change to capitals.
void type(QDialog& d, const char* name, const QString& text)
{
    QLineEdit* e = edit(d, name);
    e->setFocus();
    // Selecting the old content makes the first key replace it.
    e->selectAll();
    // Typing an empty text would press no key and leave the old content in place; Backspace
    // deletes the selection.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        typeText(e, text);
}
void click(QDialog& d, const char* name)
{
    d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

// Drives the list and its edit dialog through their controls, then compares two views: the ONILAIT
// table as stored, and the rows loaded in dm->ibdsOnilait that the list shows. The tests start
// from 19 stored codes.
class MontantsOnilaitTest : public onilaittest::OnilaitEditionsTest
{
protected:
    // Counts the stored rows; recordCount() on the dataset counts the loaded ones, and the two can
    // differ until the list is read again.
    int codes() { return scalar("SELECT COUNT(*) FROM ONILAIT").toInt(); }
    // The first argument goes into the SELECT as it is, so an expression such as COUNT(*) works as
    // well as a column name.
    db::Value column(const QString& column, const QString& code)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM ONILAIT WHERE LAI_CODE = '%2'").arg(column, code));
    }
    // Moves the current row of the shared dataset, which is the row btnModifier and btnSupprimer
    // act on. Callers assert the result, because after a failed search they would change another
    // code.
    bool locate(TfmMontantsOnilait&, const QString& code)
    {
        return dm->ibdsOnilait.locate(QStringLiteral("LAI_CODE"), code);
    }
    ModalScript script;
};

TEST_F(MontantsOnilaitTest, ANewCodeIsSavedWithItsCountersAtZeroAndTheListGoesToIt)
{
    // The list is built but not run as a modal window, so its buttons can be clicked directly from
    // the test.
    TfmMontantsOnilait list(state, *dm);
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    EXPECT_EQ(list.windowTitle(), "Montant de l'aide Onilait");
    // Queued before btnAjouter is clicked, since the edit dialog runs inside that click.
    script.dialog("fmModifierMontantOnilait", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Création d'un nouveau code Onilait");
        type(d, "dbedtCode", "zz");
        type(d, "dbedtUnite", "pot");
        type(d, "dbedtMontant", "1.5");
        // Checked before btnOK: the capitals appear in the field itself, not only in the saved
        // row.
        EXPECT_EQ(edit(d, "dbedtCode")->text(), "ZZ");
        EXPECT_EQ(edit(d, "dbedtUnite")->text(), "POT");
        click(d, "btnOK");
    });
    list.btnAjouter->click();
    EXPECT_TRUE(script.texts().isEmpty());

    // The 19 codes of the fixture plus the new one.
    EXPECT_EQ(codes(), 20);
    EXPECT_EQ(column("LAI_UNITE", "ZZ").toString(), "POT");
    EXPECT_DOUBLE_EQ(column("LAI_MONTANT", "ZZ").toDouble(), 1.5);
    // The dialog was given neither of these two columns, and they must stay null instead of
    // receiving an empty text.
    EXPECT_TRUE(column("LAI_LIBELLE", "ZZ").isNull());
    EXPECT_TRUE(column("LAI_REGL", "ZZ").isNull());
    EXPECT_EQ(scalar("SELECT LAI_QTETP1 + LAI_QTEBP1 + LAI_QTERP1 + LAI_QTETP2 + LAI_QTEBP2 + "
                     "LAI_QTERP2 + LAI_QTETP3 + LAI_QTEBP3 + LAI_QTERP3 FROM ONILAIT "
                     "WHERE LAI_CODE = 'ZZ'")
                  .toDouble(),
        0.0);
    // The list shows the saved row and the bookmark is released.
    EXPECT_EQ(dm->ibdsOnilait.value(QStringLiteral("LAI_CODE")).toString(), "ZZ");
    EXPECT_EQ(dm->ibdsOnilait.state(), db::DataSetState::Browse);
    EXPECT_TRUE(globale::gSignet.empty());
}

// One refused entry: what is typed, the message expected and the field that must have the focus
// afterwards.
struct Refusal {
    const char* name;
    const char* code;
    // Kept as text because it is typed into the field; an empty string clears it.
    const char* amount;
    const char* message;
    const char* focus;
};

class OnilaitRefusals : public MontantsOnilaitTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(OnilaitRefusals, AreShownBeforeAnyWriteAndTheDialogStaysOpen)
{
    const Refusal& r = GetParam();
    TfmMontantsOnilait list(state, *dm);
    // The message box opens while the dialog is still up, so its answer is queued after the
    // dialog's step.
    script
        .dialog("fmModifierMontantOnilait",
            [&r](QDialog& d) {
                type(d, "dbedtCode", QString::fromUtf8(r.code));
                type(d, "dbedtMontant", QString::fromUtf8(r.amount));
                click(d, "btnOK");
                EXPECT_TRUE(d.isVisible());
                // The focus goes to the field at fault, so the user can correct it at once.
                EXPECT_EQ(d.focusWidget(), edit(d, r.focus));
                // Annuler asks nothing even though something was typed: no further answer is
                // queued, and the message list below holds only the refusal. Closing the window,
                // by contrast, does ask.
                click(d, "btnAnnuler");
            })
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_EQ(script.texts(), QStringList { QString::fromUtf8(r.message) });
    // Nothing was stored, no change is left pending, and the row begun for the new code is gone
    // from the loaded ones.
    EXPECT_EQ(codes(), 19);
    EXPECT_FALSE(dm->ibdsOnilait.hasPendingChanges());
    EXPECT_EQ(dm->ibdsOnilait.recordCount(), 19);
}

// Each case has a single fault, so its message can come from one check only: the duplicates carry
// a valid amount, and NoCode has an amount too. IA is a regulated code and FB a user code; both
// count as existing.
INSTANTIATE_TEST_SUITE_P(Cases, OnilaitRefusals,
    ::testing::Values(Refusal { "NoCode", "", "1", "CODE ONILAIT OBLIGATOIRE.", "dbedtCode" },
        Refusal { "NoAmount", "ZZ", "", "MONTANT ONILAIT OBLIGATOIRE.", "dbedtMontant" },
        Refusal { "ExistingCode", "IA", "0.2", "CODE ONILAIT DEJA EXISTANT.", "dbedtCode" },
        Refusal { "ExistingUserCode", "FB", "0.2", "CODE ONILAIT DEJA EXISTANT.", "dbedtCode" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MontantsOnilaitTest, ACodeAnotherWorkstationAddedSinceTheListWasReadIsRefused)
{
    // The order matters: the list is read before ZY is inserted, so its loaded rows do not know
    // the code. Only a look at the stored codes during the save can refuse it.
    TfmMontantsOnilait list(state, *dm);
    elsewhere({ "INSERT INTO ONILAIT (LAI_CODE, LAI_MONTANT) VALUES ('ZY', 1)" });
    script
        .dialog("fmModifierMontantOnilait",
            [](QDialog& d) {
                type(d, "dbedtCode", "ZY");
                type(d, "dbedtMontant", "3");
                click(d, "btnOK");
                EXPECT_TRUE(d.isVisible());
                click(d, "btnAnnuler");
            })
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_EQ(script.texts(), QStringList { "CODE ONILAIT DEJA EXISTANT." });
    // Still the other workstation's amount, not the 3 typed here.
    EXPECT_DOUBLE_EQ(column("LAI_MONTANT", "ZY").toDouble(), 1.0);
    // Annuler read the codes again: the other workstation's code shows.
    EXPECT_EQ(dm->ibdsOnilait.recordCount(), 20);
}

TEST_F(MontantsOnilaitTest, AFailedSaveWritesNothingAndSaysSo)
{
    // The trigger makes the server reject the insert after the dialog's own checks have passed.
    // The exception is created first because the trigger refers to it.
    elsewhere({ "CREATE EXCEPTION E_REFUS 'refus'",
        "CREATE TRIGGER ONILAIT_REFUS FOR ONILAIT BEFORE INSERT POSITION 5 AS "
        "BEGIN EXCEPTION E_REFUS; END" });
    TfmMontantsOnilait list(state, *dm);
    script
        .dialog("fmModifierMontantOnilait",
            [](QDialog& d) {
                type(d, "dbedtCode", "ZZ");
                type(d, "dbedtMontant", "2");
                // No btnAnnuler follows, unlike in the refusals, where the dialog stays open to be
                // corrected.
                click(d, "btnOK");
            })
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_EQ(script.texts(), QStringList { "Problème lors de la MAJ de la base de données" });
    // The failed row must be gone from the loaded rows as well as the table, with nothing pending
    // that a later save could send.
    EXPECT_EQ(codes(), 19);
    EXPECT_EQ(dm->ibdsOnilait.recordCount(), 19);
    EXPECT_FALSE(dm->ibdsOnilait.hasPendingChanges());
    EXPECT_TRUE(globale::gSignet.empty());
}

TEST_F(MontantsOnilaitTest, CodesThatCannotBeReadInTheSaveAreToldOnceItHasEnded)
{
    // Read while the table is still intact, so the list opens normally and the fault only meets
    // the reading done by the save.
    TfmMontantsOnilait list(state, *dm);
    script
        .dialog("fmModifierMontantOnilait",
            [this](QDialog& d) {
                type(d, "dbedtCode", "ZZ");
                type(d, "dbedtMontant", "2");
                // The stored codes can no longer be read.
                elsewhere({ "ALTER TABLE ONILAIT ADD LAI_FAUTE COMPUTED BY (1 / 0)" });
                click(d, "btnOK");
                // A save that could not check the codes leaves the dialog open, like a refusal.
                EXPECT_TRUE(d.isVisible());
                // Removed before btnAnnuler, because cancelling reads the codes again and would
                // meet the same error.
                elsewhere({ "ALTER TABLE ONILAIT DROP LAI_FAUTE" });
                click(d, "btnAnnuler");
            })
        .answer(QMessageBox::Ok);
    list.btnAjouter->click();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(
        script.texts(), QStringList { "Problème lors de l'ouverture de la query ibqryOnilaitMax" });
    EXPECT_EQ(codes(), 19);
    EXPECT_EQ(dm->ibdsOnilait.recordCount(), 19);
}

TEST_F(MontantsOnilaitTest, ACodeChangedElsewhereMeanwhileIsNotOverwritten)
{
    // The loaded row holds the unit as it was before the change made elsewhere, so the save starts
    // from old values.
    TfmMontantsOnilait list(state, *dm);
    ASSERT_TRUE(locate(list, "FB"));
    elsewhere({ "UPDATE ONILAIT SET LAI_UNITE = 'SEAU' WHERE LAI_CODE = 'FB'" });
    script
        .dialog("fmModifierMontantOnilait",
            [](QDialog& d) {
                type(d, "dbedtUnite", "barq");
                click(d, "btnOK");
            })
        .answer(QMessageBox::Ok);
    list.btnModifier->click();
    // A conflict has its own text, distinct from the one for a failed write.
    EXPECT_EQ(script.texts(), QStringList { forms::kSaveConflictText });
    // The first writer wins: "SEAU" stays and the "BARQ" typed here is dropped.
    EXPECT_EQ(column("LAI_UNITE", "FB").toString(), "SEAU");
    // The list reads the codes again: the other workstation's change shows.
    ASSERT_TRUE(locate(list, "FB"));
    EXPECT_EQ(dm->ibdsOnilait.value(QStringLiteral("LAI_UNITE")).toString(), "SEAU");
}

// For a regulated code such as IA, the code and the unit are locked and the amount alone can be
// changed.
TEST_F(MontantsOnilaitTest, ARegulatedCodeOffersOnlyItsAmount)
{
    TfmMontantsOnilait list(state, *dm);
    ASSERT_TRUE(locate(list, "IA"));
    script.dialog("fmModifierMontantOnilait", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Modification d'un montant Onilait");
        EXPECT_FALSE(edit(d, "dbedtCode")->isEnabled());
        EXPECT_FALSE(edit(d, "dbedtUnite")->isEnabled());
        EXPECT_TRUE(edit(d, "dbedtMontant")->isEnabled());
        // Shown with a decimal comma and five decimals, although the next entry is typed with a
        // point.
        EXPECT_EQ(edit(d, "dbedtMontant")->text(), "0,18150");
        type(d, "dbedtMontant", "0.2");
        click(d, "btnOK");
    });
    list.btnModifier->click();
    EXPECT_DOUBLE_EQ(column("LAI_MONTANT", "IA").toDouble(), 0.2);
    // The unit keeps its mixed case. A unit that is typed gets capitals, so "LITRE" here would
    // mean the save had rewritten a locked field.
    EXPECT_EQ(column("LAI_UNITE", "IA").toString(), "Litre");
    EXPECT_EQ(dm->ibdsOnilait.value(QStringLiteral("LAI_CODE")).toString(), "IA");
}

// The search for duplicates must leave out the code being edited: FB may be saved as FB, while IA
// belongs to another row.
TEST_F(MontantsOnilaitTest, AUserCodeMayKeepItsCodeButNotTakeAnother)
{
    TfmMontantsOnilait list(state, *dm);
    ASSERT_TRUE(locate(list, "FB"));
    script
        .dialog("fmModifierMontantOnilait",
            [](QDialog& d) {
                EXPECT_TRUE(edit(d, "dbedtCode")->isEnabled());
                EXPECT_TRUE(edit(d, "dbedtUnite")->isEnabled());
                type(d, "dbedtCode", "IA");
                // Refused; the same dialog then goes on with the corrected entry.
                click(d, "btnOK");
                EXPECT_TRUE(d.isVisible());
                type(d, "dbedtCode", "FB");
                type(d, "dbedtUnite", "Barq");
                // Accepted this time, so the message list below holds just the one refusal.
                click(d, "btnOK");
            })
        .answer(QMessageBox::Ok);
    list.btnModifier->click();
    EXPECT_EQ(script.texts(), QStringList { "CODE ONILAIT DEJA EXISTANT." });
    EXPECT_EQ(column("LAI_UNITE", "FB").toString(), "BARQ");
    // The save changed the existing row and did not add a second one.
    EXPECT_EQ(codes(), 19);
}

// One click on btnSupprimer for a given code, with the message boxes it must raise and the
// outcome.
struct Deletion {
    const char* name;
    const char* code;
    // One answer for each message box, in the order they appear; a refusal takes Ok, the question
    // Yes or No.
    std::vector<QMessageBox::StandardButton> answers;
    QStringList messages;
    bool deleted;
};

class OnilaitDeletions : public MontantsOnilaitTest, public ::testing::WithParamInterface<Deletion>
{
};

TEST_P(OnilaitDeletions, RefusedForARegulatedCodeOrACodeInUseAndAskedOtherwise)
{
    const Deletion& c = GetParam();
    // Added before the list is built so that it is among the loaded rows, 20 in all. ZZ is a code
    // that may be deleted: not regulated and used by no article.
    elsewhere({ "INSERT INTO ONILAIT (LAI_CODE, LAI_MONTANT) VALUES ('ZZ', 1)" });
    TfmMontantsOnilait list(state, *dm);
    ASSERT_TRUE(locate(list, QString::fromUtf8(c.code)));
    for (auto a : c.answers)
        script.answer(a);
    list.btnSupprimer->click();
    EXPECT_EQ(script.texts(), c.messages);
    // COUNT(*) in place of a column gives 1 while the code is stored and 0 once it is gone.
    EXPECT_EQ(column("COUNT(*)", QString::fromUtf8(c.code)).toInt(), c.deleted ? 0 : 1);
    EXPECT_EQ(dm->ibdsOnilait.recordCount(), c.deleted ? 19 : 20);
}

// In the two refusals the question is not asked at all. FB is not regulated, so its refusal must
// come from the article that uses it.
INSTANTIATE_TEST_SUITE_P(Cases, OnilaitDeletions,
    ::testing::Values(
        // IAZ is regulated and no article uses it.
        Deletion { "Regulated", "IAZ", { QMessageBox::Ok },
            { "IL EST IMPOSSIBLE DE SUPPRIMER CE CODE ONILAIT." }, false },
        Deletion { "UsedByAnArticle", "FB", { QMessageBox::Ok },
            { "SUPPRESSION IMPOSSIBLE : UN ARTICLE UTILISE CE CODE ONILAIT." }, false },
        Deletion { "AnsweredNo", "ZZ", { QMessageBox::No },
            { "Voulez-vous supprimer ce code Onilait ?\r\n" }, false },
        Deletion { "AnsweredYes", "ZZ", { QMessageBox::Yes },
            { "Voulez-vous supprimer ce code Onilait ?\r\n" }, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MontantsOnilaitTest, AnEmptyListOffersNeitherModifyNorDeleteUntilACodeIsAdded)
{
    elsewhere({ "DELETE FROM ONILAIT" });
    TfmMontantsOnilait list(state, *dm);
    ASSERT_EQ(list.modalResult(), forms::mrOk);
    // With no current row there is nothing to modify or delete. The buttons and the menu entries
    // must agree, and adding stays possible.
    EXPECT_FALSE(list.btnModifier->isEnabled());
    EXPECT_FALSE(list.btnSupprimer->isEnabled());
    EXPECT_FALSE(list.mnuModifier->isEnabled());
    EXPECT_FALSE(list.mnuSupprimer->isEnabled());
    EXPECT_TRUE(list.mnuAjouter->isEnabled());
    // Only the code and the amount are typed: the unit may be left empty.
    script.dialog("fmModifierMontantOnilait", [](QDialog& d) {
        type(d, "dbedtCode", "ZZ");
        type(d, "dbedtMontant", "2");
        click(d, "btnOK");
    });
    list.mnuAjouter->trigger();
    // The controls are brought up to date after the save, without opening the list again.
    EXPECT_TRUE(list.btnModifier->isEnabled());
    EXPECT_TRUE(list.mnuSupprimer->isEnabled());
}

// Four digits before the separator and five after: a longer amount is kept as typed, to be
// refused whole.
TEST_F(MontantsOnilaitTest, TheAmountTakesFourDigitsBeforeTheSeparatorAndFiveAfter)
{
    TfmMontantsOnilait list(state, *dm);
    script.dialog("fmModifierMontantOnilait", [](QDialog& d) {
        QLineEdit* amount = edit(d, "dbedtMontant");
        // The first has six digits after the separator, the second five before it: one over the
        // limit in each case.
        for (const char* tooLong : { "12,345678", "12345" }) {
            // Typed with a point and shown with a comma, so the loop also checks that the
            // separator is converted.
            type(d, "dbedtMontant", QString::fromLatin1(tooLong).replace(u',', u'.'));
            EXPECT_EQ(amount->text(), tooLong);
            EXPECT_EQ(forms::fieldProblem(amount), forms::notAValueText(tooLong));
        }
        // The letter is dropped, the comma is kept as the separator and the point after it is
        // ignored, which leaves "1,23".
        type(d, "dbedtMontant", "1a,2.3");
        EXPECT_EQ(amount->text(), "1,23");
        EXPECT_EQ(forms::fieldProblem(amount), std::nullopt);
        click(d, "btnAnnuler");
    });
    list.btnAjouter->click();
    EXPECT_EQ(codes(), 19);
}

TEST_F(MontantsOnilaitTest, ClosingWithChangesAsksAndYesDropsThem)
{
    TfmMontantsOnilait list(state, *dm);
    ASSERT_TRUE(locate(list, "FB"));
    // Both answers are used inside the one dialog: the first close() gets No and returns with the
    // window open, the second gets Yes and drops the change.
    script
        .dialog("fmModifierMontantOnilait",
            [](QDialog& d) {
                type(d, "dbedtUnite", "seau");
                d.close();
                EXPECT_TRUE(d.isVisible()); // No: the dialog stays open
                d.close();
            })
        .answer(QMessageBox::No)
        .answer(QMessageBox::Yes);
    list.btnModifier->click();
    EXPECT_EQ(script.texts(),
        (QStringList { "Voulez-vous fermer cette fenêtre sans enregistrer vos modifications ?",
            "Voulez-vous fermer cette fenêtre sans enregistrer vos modifications ?" }));
    // The unit is the one stored before the edit; neither the table nor the loaded row keeps
    // "SEAU".
    EXPECT_EQ(column("LAI_UNITE", "FB").toString(), "POT");
    EXPECT_EQ(dm->ibdsOnilait.state(), db::DataSetState::Browse);
    EXPECT_FALSE(dm->ibdsOnilait.hasPendingChanges());
}

TEST_F(MontantsOnilaitTest, TheMenuItemOpensTheListAndEscapeClosesItEndingItsReading)
{
    // Registered here because this fixture does not do it; the other tests build the list
    // themselves.
    registerOnilaitMenuHandlers();
    script.dialog("fmMontantsOnilait", [](QDialog& d) {
        auto& list = static_cast<TfmMontantsOnilait&>(d);
        EXPECT_EQ(list.RxdbgrdOnilait->model()->rowCount(), 19);
        // Sections count from 0, so this is the third column.
        EXPECT_EQ(list.RxdbgrdOnilait->model()->headerData(2, Qt::Horizontal).toString(),
            "MONTANT DE L'AIDE");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    runMenuItem(QStringLiteral("mitPMontantsaideOnilait"));
    EXPECT_TRUE(script.done());
    // Closing must end the transaction and close the dataset, otherwise the reading would stay
    // open after the window is gone.
    EXPECT_FALSE(dm->ibtOnilait.active());
    EXPECT_FALSE(dm->ibdsOnilait.active());
}

} // namespace
